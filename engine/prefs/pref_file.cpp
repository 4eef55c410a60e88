#include "engine/prefs/pref_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace eng {
namespace {

constexpr size_t kProblemsKept = 3;

std::string errnoText(int e) { return std::generic_category().message(e); }

// Turns the file's bytes, fed in pieces, into lines and each line into a key; it holds at most one line
// (a longer one is only noted), so no file can make it grow.
class LineReader {
 public:
  explicit LineReader(PrefFile& out) : out_(out) {}

  void feed(const char* data, size_t n) {
    while (n > 0 && encoding_ == Encoding::Unknown) {
      start_ += *data++;
      --n;
      if (start_.size() == 3) settleEncoding();
    }
    if (encoding_ == Encoding::Utf8)
      feedUtf8(data, n);
    else
      for (size_t i = 0; i < n; ++i) feedUtf16(static_cast<unsigned char>(data[i]));
  }

  // A hole in a sparse file reads as zero bytes; it is never part of a key, so it only spoils its line.
  void feedZeros(size_t n) {
    if (n == 0) return;
    if (encoding_ == Encoding::Unknown) settleEncoding();
    if (line_.size() + n > PrefFile::kMaxLineBytes)
      tooLong_ = true;
    else
      line_.append(encoding_ == Encoding::Utf8 ? n : (n + 1) / 2, '\0');
    sawBytes_ = true;
    offset_ += n;
  }

  // `searchStopped`: the end was not reached (too much to search); that is reported by the caller.
  void finish(bool searchStopped) {
    if (encoding_ == Encoding::Unknown) settleEncoding();
    if (half_ >= 0) addChar('\xff');
    if (!sawBytes_) {
      problem("the file is empty");
    } else if ((!line_.empty() || tooLong_) && !searchStopped) {
      problem(place() + "cut off (no end of line), not used");
    }
  }

 private:
  enum class Encoding { Unknown, Utf8, Utf16Le, Utf16Be };

  // The first bytes tell whether a byte-order mark leads the file; it is not part of the first line.
  void settleEncoding() {
    std::string first;
    first.swap(start_);
    std::string_view s = first;
    if (s.substr(0, 3) == "\xEF\xBB\xBF") {
      encoding_ = Encoding::Utf8;
      s.remove_prefix(3);
    } else if (s.substr(0, 2) == "\xFF\xFE" || s.substr(0, 2) == "\xFE\xFF") {
      encoding_ = s[0] == '\xFF' ? Encoding::Utf16Le : Encoding::Utf16Be;
      s.remove_prefix(2);
    } else {
      encoding_ = Encoding::Utf8;
    }
    feed(s.data(), s.size());
  }

  void feedUtf8(const char* data, size_t n) {
    if (n) sawBytes_ = true;
    while (n > 0) {
      const char* nl = static_cast<const char*>(std::memchr(data, '\n', n));
      size_t take = nl ? static_cast<size_t>(nl - data) : n;
      append(data, take);
      offset_ += take;
      if (!nl) return;
      ++offset_;
      endLine();
      data += take + 1;
      n -= take + 1;
    }
  }

  // Keys are plain ASCII: any other character becomes a byte no key or number holds.
  void feedUtf16(unsigned char b) {
    sawBytes_ = true;
    ++offset_;
    if (half_ < 0) {
      half_ = b;
      return;
    }
    unsigned unit = encoding_ == Encoding::Utf16Le ? (b << 8 | static_cast<unsigned>(half_))
                                                   : (static_cast<unsigned>(half_) << 8 | b);
    half_ = -1;
    addChar(unit < 0x80 ? static_cast<char>(unit) : '\xff');
  }

  void addChar(char c) {
    if (c == '\n')
      endLine();
    else
      append(&c, 1);
  }

  void append(const char* data, size_t n) {
    if (tooLong_) return;
    if (line_.size() + n > PrefFile::kMaxLineBytes)
      tooLong_ = true;
    else
      line_.append(data, n);
  }

  std::string place() const { return "line " + std::to_string(lineNo_) + ": "; }

  void problem(std::string text) {
    if (out_.problems.size() < kProblemsKept)
      out_.problems.push_back(std::move(text));
    else
      ++out_.moreProblems;
  }

  void endLine() {
    std::string_view line = line_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNo_ == 1 && !tooLong_ && line == PrefFile::kHeader) {
      // the header
    } else if (lineNo_ == 1 && !tooLong_ && line.substr(0, PrefFile::kHeaderStart.size()) == PrefFile::kHeaderStart) {
      problem(place() + "unknown format version");
    } else {
      if (lineNo_ == 1) problem(place() + "the header \"" + std::string(PrefFile::kHeader) + "\" is missing");
      if (tooLong_)
        problem(place() + "longer than any key=value line, not used");
      else
        keyLine(line);
    }
    line_.clear();
    tooLong_ = false;
    ++lineNo_;
  }

  void keyLine(std::string_view line) {
    if (line.empty()) return;
    auto eq = line.find('=');
    if (eq == std::string_view::npos) return problem(place() + "not a key=value line");
    std::string_view key = line.substr(0, eq), number = line.substr(eq + 1);
    if (!validPrefKey(key)) return problem(place() + "the key is not valid");
    int value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range)
      return problem(place() + "the value of " + std::string(key) + " is out of range");
    if (ec != std::errc() || end != number.data() + number.size())
      return problem(place() + "the value of " + std::string(key) + " is not a whole number");
    auto it = out_.values.find(key);
    if (it != out_.values.end()) {
      it->second = value;
      return problem(place() + std::string(key) + " appears again (this later value is used)");
    }
    // Past the size a preferences file may have, keys are kept only up to a bound: the rest of such a file
    // may be anything, and must not take the memory.
    if (offset_ > PrefFile::kMaxFileBytes && out_.values.size() >= PrefFile::kMaxKeys)
      return problem(place() + "more than " + std::to_string(PrefFile::kMaxKeys) + " keys, " + std::string(key) +
                     " is not kept");
    out_.values.emplace(std::string(key), value);
  }

  PrefFile& out_;
  Encoding encoding_ = Encoding::Unknown;
  std::string start_;  // the first bytes, until the encoding is known
  int half_ = -1;      // the first byte of a UTF-16 unit
  std::string line_;
  bool tooLong_ = false;
  bool sawBytes_ = false;
  size_t lineNo_ = 1;
  size_t offset_ = 0;  // bytes of the file read so far (after any byte-order mark)
};

}  // namespace

bool validPrefKey(std::string_view key) {
  if (key.empty() || key.size() > 64) return false;
  for (char c : key) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string PrefFile::describeProblems() const {
  std::string s;
  for (size_t i = 0; i < problems.size(); ++i) s += (i ? "; " : "") + problems[i];
  if (moreProblems) s += " (and " + std::to_string(moreProblems) + " more problems)";
  return s;
}

PrefFile readPrefFile(const std::string& path) {
  PrefFile r;
  // O_NONBLOCK: a FIFO put in place of the file must not hang the game at start-up.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    int e = errno;
    if (e == ENOENT || e == ENOTDIR) return r;  // no file (or no folder) yet
    struct stat ls {};
    r.regular = ::lstat(path.c_str(), &ls) == 0 && S_ISREG(ls.st_mode);
    r.status = PrefFile::Failed;
    r.failure = "cannot open it: " + errnoText(e);
    return r;
  }
  struct stat st {};
  r.status = PrefFile::Failed;
  if (::fstat(fd, &st) != 0) {
    r.failure = "cannot inspect it: " + errnoText(errno);
  } else if (S_ISDIR(st.st_mode)) {
    r.failure = "it is a folder, not a file";
  } else if (!S_ISREG(st.st_mode)) {
    r.failure = "it is not a regular file";
  } else {
    r.regular = true;
    r.status = PrefFile::Read;
  }
  if (r.status != PrefFile::Read) {
    ::close(fd);
    return r;
  }

  LineReader lines(r);
  std::vector<char> buf(64 * 1024);  // off the stack: a browser build's stack is small
  off_t pos = 0;
  size_t searched = 0;
#ifdef SEEK_DATA
  bool skipHoles = true;  // where holes cannot be asked for, every byte is read
#endif
  bool stopped = false;
  for (;;) {
    if (searched >= PrefFile::kMaxScanBytes) {
      stopped = true;
      break;
    }
#ifdef SEEK_DATA
    if (skipHoles) {
      off_t data = ::lseek(fd, pos, SEEK_DATA);
      if (data < 0 && errno == ENXIO) {  // only a hole (or nothing) is left
        if (pos < st.st_size) lines.feedZeros(static_cast<size_t>(st.st_size - pos));
        break;
      }
      if (data < 0) skipHoles = false;  // a file system that cannot tell: read every byte
      if (data > pos) {
        lines.feedZeros(static_cast<size_t>(data - pos));
        pos = data;
      }
    }
#endif
    size_t want = std::min(buf.size(), PrefFile::kMaxScanBytes - searched);
    ssize_t n = ::pread(fd, buf.data(), want, pos);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.status = PrefFile::Failed;
      r.failure = "cannot read it: " + errnoText(errno);
      r.values.clear();
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    lines.feed(buf.data(), static_cast<size_t>(n));
    pos += n;
    searched += static_cast<size_t>(n);
  }
  ::close(fd);
  lines.finish(stopped);
  long long size = std::max<long long>(st.st_size, pos);
  if (size > static_cast<long long>(PrefFile::kMaxFileBytes)) {
    std::string text =
        "it is " + std::to_string(size) + " bytes, far more than a preferences file holds (" +
        std::to_string(PrefFile::kMaxFileBytes) + " at most); " +
        (stopped ? "only its first " + std::to_string(PrefFile::kMaxScanBytes) + " bytes were searched for keys"
                 : std::string("every well-formed key in it is kept"));
    r.problems.insert(r.problems.begin(), std::move(text));
    if (r.problems.size() > kProblemsKept) {
      r.problems.pop_back();
      ++r.moreProblems;
    }
  }
  return r;
}

}  // namespace eng
