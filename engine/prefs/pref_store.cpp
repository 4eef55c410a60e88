#include "engine/prefs/pref_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

bool validKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxKeyLength) return false;
  for (char c : key) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// A caller's key may hold any bytes; the log gets a short, printable form of it.
std::string printable(std::string_view s) {
  std::string out;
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
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

struct FileRead {
  enum Status { Missing, Failed, Read } status = Missing;
  bool regular = false;  // the name holds a regular file (even if it could not be read)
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
    struct stat ls {};
    r.regular = ::lstat(path.c_str(), &ls) == 0 && S_ISREG(ls.st_mode);
    r.status = FileRead::Failed;
    r.problem = "cannot open it: " + errnoText(e);
    return r;
  }
  struct stat st {};
  r.status = FileRead::Failed;
  if (::fstat(fd, &st) != 0) {
    r.problem = "cannot inspect it: " + errnoText(errno);
  } else if (S_ISDIR(st.st_mode)) {
    r.problem = "it is a folder, not a file";
  } else if (!S_ISREG(st.st_mode)) {
    r.problem = "it is not a regular file";
  } else {
    r.regular = true;
    r.status = FileRead::Read;
    r.size = st.st_size;
    char buf[64 * 1024];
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
    if (ec != std::errc() || end != number.data() + number.size()) {
      p.problems.push_back(at + "the value of " + std::string(key) + " is not a whole number");
      continue;
    }
    auto [it, added] = p.values.insert_or_assign(std::string(key), value);
    if (!added) p.problems.push_back(at + std::string(key) + " appears again (this later value is used)");
  }
  return p;
}

std::string describe(const std::vector<std::string>& problems) {
  std::string s;
  for (size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) s += (i ? "; " : "") + problems[i];
  if (problems.size() > kProblemsShown)
    s += " (and " + std::to_string(problems.size() - kProblemsShown) + " more problems)";
  return s;
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

PrefStore::PrefStore(std::string filePath) : path_(std::move(filePath)) { load(); }

PrefStore::~PrefStore() {
  if (lockFd_ >= 0) ::close(lockFd_);  // closing the lock file releases the lock
}

// One writer per file: the first write takes an exclusive lock on "<file>.lock" and keeps it for the
// store's life (the kernel lets it go if the game dies). A second copy of the game on the same folder
// reads the file but never writes it, so the two cannot overwrite each other's unlocks.
bool PrefStore::takeWriteLock() {
  if (lockFd_ >= 0) return true;
  std::string name = path_ + ".lock";
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return true;  // a folder we cannot write in: the write itself fails and says why
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) {
      saveFailed("another copy of the game is using this preferences file, so this copy does not write it");
      return false;
    }
    return true;  // a file system without locks: go on as a single copy would
  }
  lockFd_ = fd;
  clearStaleTemporaries();
  return true;
}

// Temporaries left by a copy that died mid-write ("<file>.tmp.<pid>.<n>"). Only the lock holder clears
// them; unlink never follows a link, and folders are left alone.
void PrefStore::clearStaleTemporaries() {
  std::string folder = folderOf(path_);
  std::string prefix = path_.substr(path_.rfind('/') == std::string::npos ? 0 : path_.rfind('/') + 1) + ".tmp";
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name.rfind(prefix, 0) != 0) continue;
    std::string full = folder + "/" + name;
    struct stat st {};
    if (::lstat(full.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) ::unlink(full.c_str());
  }
  ::closedir(d);
}

// Also run before the first write after a failed read: keys changed in this run keep their new values, and a
// problem already reported is not reported again.
void PrefStore::load() {
  auto report = [this](const std::string& text) {
    if (reported_.insert(text).second) Log::error(text);
  };
  FileRead r = readCapped(path_);
  unread_ = r.status == FileRead::Failed;
  unreadableFile_ = unread_ && r.regular;
  keepCopyOnSave_ = false;
  if (r.status == FileRead::Missing) return;
  if (r.status == FileRead::Failed) {
    fileMatches_ = false;
    keepCopyOnSave_ = true;  // if it is a file, keep it: it may hold every unlock
    report("prefs file " + path_ + " could not be read (" + r.problem + "); starting from the values in memory" +
           (r.regular ? "; the file is left as it is and this run's changes are kept in memory only" : ""));
    return;
  }
  Parsed p = parse(r.bytes, r.capped);
  if (r.capped)
    p.problems.insert(p.problems.begin(), "it is " + std::to_string(r.size) + " bytes, only the first " +
                                              std::to_string(kMaxFileBytes) + " were read");
  for (auto& [key, value] : p.values)
    if (!touched_.count(key)) values_[key] = value;
  if (p.problems.empty()) return;
  fileMatches_ = false;
  keepCopyOnSave_ = true;
  report("prefs file " + path_ + " is damaged: " + describe(p.problems) + "; kept " + std::to_string(p.values.size()) +
         (p.values.size() == 1 ? " readable key" : " readable keys"));
}

int PrefStore::getInt(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool PrefStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool PrefStore::setInt(std::string_view key, int value) {
  if (!checkKey(key, "set")) return false;
  auto it = values_.find(key);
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

bool PrefStore::saveFailed(const std::string& problem) {
  if (reported_.insert(problem).second)
    Log::error("prefs: could not save " + path_ + ": " + problem + "; the values are kept for this run");
  return false;
}

// Hard-links the damaged file aside so the real name never goes missing; the rename that follows replaces
// only the name, and the folder sync after it makes both durable.
// False when the damaged file could not be kept: then it is not replaced either.
bool PrefStore::keepDamagedCopy() {
  struct stat cur {};
  if (::lstat(path_.c_str(), &cur) != 0 || !S_ISREG(cur.st_mode)) return true;  // nothing here to lose
  for (int i = 1; i <= kMaxDamagedCopies; ++i) {
    std::string name = path_ + ".damaged" + (i == 1 ? "" : "." + std::to_string(i));
    if (::link(path_.c_str(), name.c_str()) == 0) {
      Log::info("prefs: kept the damaged file as " + name);
      return true;
    }
    int e = errno;
    struct stat old {};
    if (e == EEXIST && ::lstat(name.c_str(), &old) == 0 && old.st_dev == cur.st_dev && old.st_ino == cur.st_ino)
      return true;  // kept already, by a run that stopped before its write finished
    if (e != EEXIST) {
      saveFailed("could not keep the damaged file as " + name + " (" + errnoText(e) + "), so it is left as it is");
      return false;
    }
  }
  saveFailed("the damaged file is left as it is: " + path_ + ".damaged to .damaged." +
             std::to_string(kMaxDamagedCopies) + " are all taken (move them away to save again)");
  return false;
}

bool PrefStore::save() {
  if (unread_) load();
  // A file that is there but cannot be read may hold every unlock: it is never replaced.
  if (unreadableFile_) return saveFailed("it could not be read, so it is left as it is");
  if (!takeWriteLock()) return false;
  if (keepCopyOnSave_ && !keepDamagedCopy()) return false;

  std::string text(kHeader);
  text += '\n';
  for (auto& [key, value] : values_) text += key + '=' + std::to_string(value) + '\n';

  std::string folder = folderOf(path_);
  // A name of this write's own, made new (never through a link, never over another file).
  std::string tmp = path_ + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++tmpSerial_);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    int e = errno;
    struct stat st {};
    if (e == ENOENT && ::stat(folder.c_str(), &st) != 0) return saveFailed("the folder " + folder + " does not exist");
    return saveFailed("cannot create a temporary file beside it: " + errnoText(e));
  }
  std::string step;
  if (!writeAll(fd, text))
    step = "cannot write ";
  else if (::fsync(fd) != 0)
    step = "cannot sync ";
  int e = errno;
  if (::close(fd) != 0 && step.empty()) {
    step = "cannot close ";
    e = errno;
  }
  if (step.empty() && ::rename(tmp.c_str(), path_.c_str()) != 0) {
    step = "cannot rename over it ";
    e = errno;
  }
  if (!step.empty()) {
    ::unlink(tmp.c_str());
    return saveFailed(step + "its temporary file: " + errnoText(e));
  }

  // The new file is in place; the damaged one (if any) is gone from this name.
  keepCopyOnSave_ = false;
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0 || ::fsync(dfd) != 0) {
    e = errno;
    if (dfd >= 0) ::close(dfd);
    return saveFailed("cannot sync the folder " + folder + ": " + errnoText(e));  // next write tries again
  }
  ::close(dfd);
  fileMatches_ = true;
  reported_.clear();
  return true;
}

}  // namespace eng
