/*
 * Keeps integer preferences in memory and mirrors them to a text file. Loading goes through
 * readCapped for the bytes and parse for the values and a list of problems, which load then merges
 * and reports. A set or delete that changes something, or finds the file out of step, makes save
 * rewrite the whole file. Flags link the two sides: fileMatches_ lets a needless write be skipped,
 * unread_ makes save load again first, and keepCopyOnSave_ makes it put the old file aside before
 * replacing it.
 */
#include "engine/prefs/pref_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace eng {
namespace {

constexpr std::string_view kHeader = "# sweetsteps prefs 1";
constexpr std::string_view kHeaderStart = "# sweetsteps prefs ";
constexpr size_t kMaxFileBytes = 1 << 20;  // a preferences file is a few hundred bytes; more is damage
constexpr size_t kMaxKeyLength = 64;
constexpr int kMaxDamagedCopies = 9;
constexpr size_t kProblemsShown = 3;

std::string errnoText(int e) { return std::generic_category().message(e); }

// Excluding '=' and line breaks is what lets a stored line be split at its first '=' without any
// escaping.
bool validKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxKeyLength) return false;
  for (char c : key) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
              c == '-';
    if (!ok) return false;
  }
  return true;
}

// A caller's key may hold any bytes; the log gets a short, printable form of it.
std::string printable(std::string_view s) {
  std::string out;
  // The limit counts input bytes, and an escaped byte takes four characters, so the result can
  // reach 320 characters plus the dots.
  for (size_t i = 0; i < s.size() && i < 80; ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  if (s.size() > 80) out += "...";
  return out;
}

std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  // Examples: "prefs.txt" gives ".", "/prefs.txt" gives "/", and "a/b/prefs.txt" gives "a/b".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

struct FileRead {
  enum Status { Missing, Failed, Read } status = Missing;
  std::string bytes;
  std::string problem;  // why it failed
  bool capped = false;  // larger than kMaxFileBytes: `bytes` holds the first kMaxFileBytes
  long long size = 0;
};

FileRead readCapped(const std::string& path) {
  FileRead r;
  // O_NONBLOCK: a FIFO put in place of the file must not hang the game at start-up.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    int e = errno;
    if (e == ENOENT) return r;
    r.status = FileRead::Failed;
    r.problem = "cannot open it: " + errnoText(e);
    return r;
  }
  struct stat st {};
  // Failed is assumed up front, so the branches that reject the file only have to fill in the
  // reason.
  r.status = FileRead::Failed;
  if (::fstat(fd, &st) != 0) {
    r.problem = "cannot inspect it: " + errnoText(errno);
  } else if (S_ISDIR(st.st_mode)) {
    r.problem = "it is a folder, not a file";
  } else if (!S_ISREG(st.st_mode)) {
    r.problem = "it is not a regular file";
  } else {
    r.status = FileRead::Read;
    r.size = st.st_size;
    char buf[64 * 1024];
    // The loop goes on at exactly the cap, so one more read tells a file of 1048576 bytes, which
    // then hits end of file, from a larger one, which is marked capped and trimmed.
    while (r.bytes.size() <= kMaxFileBytes) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        r.status = FileRead::Failed;
        r.problem = "cannot read it: " + errnoText(errno);
        break;
      }
      if (n == 0) break;
      r.bytes.append(buf, static_cast<size_t>(n));
    }
    if (r.status == FileRead::Read && r.bytes.size() > kMaxFileBytes) {
      r.capped = true;
      r.bytes.resize(kMaxFileBytes);
    }
  }
  ::close(fd);
  return r;
}

struct Parsed {
  std::map<std::string, int, std::less<>> values;
  std::vector<std::string> problems;
};

// Reads every well-formed line; each bad line is noted with its number and skipped.
Parsed parse(std::string_view text, bool capped) {
  Parsed p;
  // An empty file counts as damage because save writes at least the header line, even with no
  // keys.
  if (text.empty()) p.problems.push_back("the file is empty");
  size_t pos = 0;
  for (size_t lineNo = 1; pos < text.size(); ++lineNo) {
    std::string at = "line " + std::to_string(lineNo) + ": ";
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) {
      // A capped file is cut at the cap, which is already reported.
      if (!capped) p.problems.push_back(at + "cut off (no end of line), not used");
      break;
    }
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Without a header the first line falls through and is parsed like the others: a file starting
    // with "Music=80" keeps that value and also reports the missing header.
    if (lineNo == 1) {
      if (line == kHeader) continue;
      if (line.substr(0, kHeaderStart.size()) == kHeaderStart) {
        p.problems.push_back(at + "unknown format version");
        continue;
      }
      p.problems.push_back(at + "the header \"" + std::string(kHeader) + "\" is missing");
    }
    if (line.empty()) continue;
    auto eq = line.find('=');
    if (eq == std::string_view::npos) {
      p.problems.push_back(at + "not a key=value line");
      continue;
    }
    std::string_view key = line.substr(0, eq), number = line.substr(eq + 1);
    if (!validKey(key)) {
      p.problems.push_back(at + "the key is not valid");
      continue;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
      p.problems.push_back(at + "the value of " + std::string(key) + " is out of range");
      continue;
    }
    // from_chars stops at the first character it cannot use, so "80x" yields 80 with `end` at the
    // 'x'. Requiring `end` at the end of the text rejects it.
    if (ec != std::errc() || end != number.data() + number.size()) {
      p.problems.push_back(at + "the value of " + std::string(key) + " is not a whole number");
      continue;
    }
    // Insertion happens either way; `added` is false when an earlier line had the key, whose value
    // has now been replaced.
    auto [it, added] = p.values.insert_or_assign(std::string(key), value);
    if (!added) p.problems.push_back(at + std::string(key) + " appears again (this later value is used)");
  }
  return p;
}

std::string describe(const std::vector<std::string>& problems) {
  std::string s;
  // With five problems, the first three are joined by "; " and followed by "(and 2 more
  // problems)".
  for (size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) s += (i ? "; " : "") + problems[i];
  if (problems.size() > kProblemsShown)
    s += " (and " + std::to_string(problems.size() - kProblemsShown) + " more problems)";
  return s;
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    // write may accept only part of the text, so the loop drops what was taken and continues with
    // the rest.
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero return does not set errno, and the caller builds its message from errno, so a stale
      // code would be reported without this.
      if (n == 0) errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

PrefStore::PrefStore(std::string filePath) : path_(std::move(filePath)) { load(); }

// Also run before the first write after a failed read: keys changed in this run keep their new values, and a
// problem already reported is not reported again.
void PrefStore::load() {
  auto report = [this](const std::string& text) {
    if (reported_.insert(text).second) Log::error(text);
  };
  FileRead r = readCapped(path_);
  // Recomputed on every load, so once a re-read succeeds, later saves stop loading again.
  unread_ = r.status == FileRead::Failed;
  keepCopyOnSave_ = false;
  if (r.status == FileRead::Missing) return;
  if (r.status == FileRead::Failed) {
    fileMatches_ = false;
    keepCopyOnSave_ = true;  // if it is a file, keep it: it may hold every unlock
    report("prefs file " + path_ + " could not be read (" + r.problem + "); starting from the values in memory");
    return;
  }
  Parsed p = parse(r.bytes, r.capped);
  if (r.capped)
    p.problems.insert(p.problems.begin(), "it is " + std::to_string(r.size) + " bytes, only the first " +
                                              std::to_string(kMaxFileBytes) + " were read");
  // touched_ also holds deleted keys, so a re-read neither reverts a value set in this run nor
  // brings back a key deleted in it.
  for (auto& [key, value] : p.values)
    if (!touched_.count(key)) values_[key] = value;
  if (p.problems.empty()) return;
  fileMatches_ = false;
  keepCopyOnSave_ = true;
  report("prefs file " + path_ + " is damaged: " + describe(p.problems) + "; kept " +
         std::to_string(p.values.size()) + (p.values.size() == 1 ? " readable key" : " readable keys"));
}

int PrefStore::getInt(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool PrefStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool PrefStore::setInt(std::string_view key, int value) {
  if (!checkKey(key, "set")) return false;
  auto it = values_.find(key);
  // An equal value alone is not enough to skip the write: after a failed save fileMatches_ is
  // false, so setting the same value again retries it.
  if (it != values_.end() && it->second == value && fileMatches_) return true;
  touched_.emplace(key);
  if (it == values_.end())
    values_.emplace(std::string(key), value);
  else
    it->second = value;
  fileMatches_ = false;
  Trace::global().event("pref", {{"key", std::string(key)}, {"value", value}});
  return save();
}

bool PrefStore::deleteKey(std::string_view key) {
  if (!checkKey(key, "delete")) return false;
  // Recorded before save, which may load the file again and would otherwise restore the key from
  // disk.
  touched_.emplace(key);
  auto it = values_.find(key);
  if (it == values_.end() && fileMatches_) return true;
  if (it != values_.end()) values_.erase(it);
  fileMatches_ = false;
  return save();
}

const std::string& PrefStore::path() const { return path_; }
const std::map<std::string, int, std::less<>>& PrefStore::all() const { return values_; }

bool PrefStore::checkKey(std::string_view key, const char* action) {
  if (validKey(key)) return true;
  if (badKeysReported_.emplace(key).second)
    Log::error(std::string("prefs: cannot ") + action + " \"" + printable(key) +
               "\": a key is 1 to 64 letters, digits, '_', '.' or '-'");
  return false;
}

// Returns false in every case so that save can report and fail in one statement; a repeated
// problem stays quiet until a successful write clears reported_.
bool PrefStore::saveFailed(const std::string& problem) {
  if (reported_.insert(problem).second)
    Log::error("prefs: could not save " + path_ + ": " + problem + "; the values are kept for this run");
  return false;
}

// Hard-links the damaged file aside so the real name never goes missing; the rename that follows replaces
// only the name, and the folder sync after it makes both durable.
void PrefStore::keepDamagedCopy() {
  struct stat cur {};
  // lstat does not follow a symbolic link, so a link at this path is not a regular file here and
  // no copy is made.
  if (::lstat(path_.c_str(), &cur) != 0 || !S_ISREG(cur.st_mode)) return;  // nothing here to lose
  for (int i = 1; i <= kMaxDamagedCopies; ++i) {
    std::string name = path_ + ".damaged" + (i == 1 ? "" : "." + std::to_string(i));
    // link fails with EEXIST instead of replacing an existing name, so older copies survive and
    // the loop moves on to the next number.
    if (::link(path_.c_str(), name.c_str()) == 0) {
      Log::info("prefs: kept the damaged file as " + name);
      return;
    }
    int e = errno;
    struct stat old {};
    // The same device and inode mean this name is already a hard link to the current file.
    if (e == EEXIST && ::lstat(name.c_str(), &old) == 0 && old.st_dev == cur.st_dev && old.st_ino == cur.st_ino)
      return;  // kept already, by a run that stopped before its write finished
    if (e != EEXIST) {
      // Losing the damaged bytes beats losing this run's progress: report it and go on writing.
      saveFailed("could not keep the damaged file as " + name + " (" + errnoText(e) + ")");
      return;
    }
  }
  saveFailed("could not keep the damaged file: " + path_ + ".damaged to .damaged." +
             std::to_string(kMaxDamagedCopies) + " are all taken");
}

bool PrefStore::save() {
  // This must come before the text is built, so that keys recovered from disk are written back,
  // and before the next line, because load sets keepCopyOnSave_ again. If the read fails once
  // more, saving goes on with the values in memory.
  if (unread_) load();
  if (keepCopyOnSave_) keepDamagedCopy();

  std::string text(kHeader);
  text += '\n';
  for (auto& [key, value] : values_) text += key + '=' + std::to_string(value) + '\n';

  std::string folder = folderOf(path_);
  std::string tmp = path_ + ".tmp";
  // The temporary file shares the folder of the real one, because rename cannot cross file
  // systems. O_TRUNC discards leftovers of an interrupted run.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    int e = errno;
    struct stat st {};
    if (e == ENOENT && ::stat(folder.c_str(), &st) != 0) return saveFailed("the folder " + folder + " does not exist");
    return saveFailed("cannot create " + tmp + ": " + errnoText(e));
  }
  std::string step;
  if (!writeAll(fd, text))
    step = "cannot write ";
  else if (::fsync(fd) != 0)
    step = "cannot sync ";
  // Saved at once, since the close below may overwrite errno. The value matters only when `step`
  // is set.
  int e = errno;
  if (::close(fd) != 0 && step.empty()) {
    step = "cannot close ";
    e = errno;
  }
  // Reached with an empty `step` only after the data was written, synced and closed, so the real
  // name never points at a half-written file.
  if (step.empty() && ::rename(tmp.c_str(), path_.c_str()) != 0) {
    step = "cannot rename over it from ";
    e = errno;
  }
  // On failure the real file is still untouched. The message uses `e`, because unlink may change
  // errno.
  if (!step.empty()) {
    ::unlink(tmp.c_str());
    return saveFailed(step + tmp + ": " + errnoText(e));
  }

  // The new file is in place; the damaged one (if any) is gone from this name.
  keepCopyOnSave_ = false;
  // The rename is an entry in the folder, so the folder needs its own sync to make it durable. If
  // that fails, fileMatches_ stays false even though the new file is in place.
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0 || ::fsync(dfd) != 0) {
    e = errno;
    if (dfd >= 0) ::close(dfd);
    return saveFailed("cannot sync the folder " + folder + ": " + errnoText(e));  // next write tries again
  }
  ::close(dfd);
  fileMatches_ = true;
  // Forgetting past reports lets a failure that returns after this success be logged again.
  reported_.clear();
  return true;
}

}  // namespace eng
