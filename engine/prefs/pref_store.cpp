#include "engine/prefs/pref_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/prefs/pref_file.h"
#include "engine/prefs/prefs_folder.h"

namespace eng {
namespace {

constexpr int kMaxDamagedCopies = 9;
constexpr int kTemporaryNameTries = 20;

std::string errnoText(int e) { return std::generic_category().message(e); }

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

std::string nameOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process that made a temporary of ours ("<file>.tmp.<pid>.<n>"); 0 for any other name.
long temporaryOwner(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) != prefix) return 0;
  name.remove_prefix(prefix.size());
  auto digits = [](std::string_view s) {
    return !s.empty() && s.size() <= 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  auto dot = name.find('.');
  if (dot == std::string_view::npos || !digits(name.substr(0, dot)) || !digits(name.substr(dot + 1))) return 0;
  long pid = 0;
  std::from_chars(name.data(), name.data() + dot, pid);
  return pid;
}

bool olderThan(const struct stat& a, const struct stat& b) {
  if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec < b.st_mtim.tv_sec;
  return a.st_mtim.tv_nsec < b.st_mtim.tv_nsec;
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

// Copies a regular file to a name made new, synced; on failure nothing is left at `to`.
bool copyFile(const std::string& from, const std::string& to, std::string* why) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  struct stat st {};
  if (in < 0 || ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = "cannot copy it either";
    if (in >= 0) ::close(in);
    return false;
  }
  if (static_cast<unsigned long long>(st.st_size) > PrefFile::kMaxScanBytes) {
    *why = "too large to copy";
    ::close(in);
    return false;
  }
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  bool ok = out >= 0;
  std::vector<char> buf(64 * 1024);
  while (ok) {
    ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = writeAll(out, {buf.data(), static_cast<size_t>(n)});
  }
  ok = ok && ::fsync(out) == 0;
  if (out >= 0) ok = ::close(out) == 0 && ok;
  ::close(in);
  if (!ok) {
    *why = "cannot copy it either: " + errnoText(errno);
    if (out >= 0) ::unlink(to.c_str());
  }
  return ok;
}

}  // namespace

// Held for one write; closing the file lets the lock go (the kernel does it too if the game dies).
struct PrefStore::WriteLock {
  int fd = -1;
  bool busy = false;  // another copy holds it
  WriteLock() = default;
  WriteLock(int f, bool b) : fd(f), busy(b) {}
  WriteLock(WriteLock&& o) noexcept : fd(o.fd), busy(o.busy) { o.fd = -1; }
  WriteLock& operator=(WriteLock&&) = delete;
  ~WriteLock() {
    if (fd >= 0) ::close(fd);
  }
};

PrefStore::PrefStore(std::string filePath) : path_(std::move(filePath)), folder_(folderOf(path_)) { refresh(); }

PrefStore::~PrefStore() {
  if (pending_.empty() && !mustWrite_) return;
  // The log may already be gone when a store held for the whole process ends.
  quiet_ = true;
  // A copy holding the lock lets it go after each write: wait for it, but never for long.
  for (int tries = 0; tries < 200; ++tries) {
    if (save() || !lastFailureBusy_) return;
    ::usleep(10000);
  }
}

void PrefStore::report(const std::string& text) {
  if (!quiet_ && reported_.insert(text).second) Log::error(text);
}

void PrefStore::reportOnce(const std::string& text) {
  if (!quiet_ && reportedOnce_.insert(text).second) Log::error(text);
}

// Reads the file and folds it into `values_`: a key changed in this run and not written yet keeps its new
// value; every other key takes the file's value (a key another copy removed is removed here too). A damaged
// file's unreadable lines may have held keys, and a missing or unreadable file says nothing of them: then the
// keys known in memory are kept.
void PrefStore::refresh() {
  PrefFile r = readPrefFile(path_);
  unreadableFile_ = r.status == PrefFile::Failed && r.regular;
  keepCopyOnSave_ = false;
  fileMatches_ = false;
  if (r.status == PrefFile::Missing) {
    fileMatches_ = values_.empty();
    return;
  }
  if (r.status == PrefFile::Failed) {
    report("prefs file " + path_ + " could not be read (" + r.failure + "); starting from the values in memory" +
           (r.regular ? "; the file is left as it is and this run's changes are kept in memory only" : ""));
    return;
  }
  std::map<std::string, int, std::less<>> merged;
  if (r.clean()) {
    merged = r.values;
  } else {
    merged = values_;
    for (auto& [key, value] : r.values) merged.insert_or_assign(key, value);
  }
  for (auto& [key, value] : pending_) {
    if (value)
      merged.insert_or_assign(key, *value);
    else
      merged.erase(key);
  }
  fileMatches_ = r.clean() && merged == r.values;
  keepCopyOnSave_ = !r.clean();
  values_ = std::move(merged);
  if (!r.clean())
    report("prefs file " + path_ + " is damaged: " + r.describeProblems() + "; kept " +
           std::to_string(r.values.size()) + (r.values.size() == 1 ? " readable key" : " readable keys"));
}

int PrefStore::getInt(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool PrefStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool PrefStore::setInt(std::string_view key, int value) {
  if (!checkKey(key, "set")) return false;
  auto it = values_.find(key);
  if (it == values_.end() || it->second != value || !fileMatches_)
    Trace::global().event("pref", {{"key", std::string(key)}, {"value", value}});
  values_.insert_or_assign(std::string(key), value);
  pending_.insert_or_assign(std::string(key), value);
  return save();
}

bool PrefStore::deleteKey(std::string_view key) {
  if (!checkKey(key, "delete")) return false;
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  pending_.insert_or_assign(std::string(key), std::nullopt);
  return save();
}

bool PrefStore::deleteKeysStartingWith(std::string_view prefix, size_t* removed) {
  refresh();  // the keys the file holds now, not only those this copy knew
  if (removed) *removed = 0;
  for (auto it = values_.begin(); it != values_.end();) {
    if (std::string_view(it->first).substr(0, prefix.size()) == prefix) {
      pending_.insert_or_assign(it->first, std::nullopt);
      it = values_.erase(it);
      if (removed) ++*removed;
    } else {
      ++it;
    }
  }
  return save();
}

const std::string& PrefStore::path() const { return path_; }
const std::map<std::string, int, std::less<>>& PrefStore::all() const { return values_; }

bool PrefStore::checkKey(std::string_view key, const char* action) {
  if (validPrefKey(key)) return true;
  if (badKeysReported_.emplace(key).second)
    Log::error(std::string("prefs: cannot ") + action + " \"" + printable(key) +
               "\": a key is 1 to 64 letters, digits, '_', '.' or '-'");
  return false;
}

bool PrefStore::saveFailed(const std::string& problem) {
  report("prefs: could not save " + path_ + ": " + problem + "; the values are kept for this run");
  return false;
}

// One write at a time on a file: each write locks "<file>.lock". A lock file that is not a plain file (a
// folder, a link, a FIFO) could be bypassed, or could lead a write elsewhere: it is never followed, it is
// reported, and the folder itself is locked instead, which every copy meeting the same lock file does too.
PrefStore::WriteLock PrefStore::lockForWrite() {
  std::string name = path_ + ".lock";
  const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | flags, 0644);
  // A lock needs no write permission: a lock file made read-only still locks.
  if (fd < 0 && errno == EACCES) fd = ::open(name.c_str(), O_RDONLY | flags);
  std::string problem;
  if (fd < 0) {
    int e = errno;
    struct stat ls {};
    if (::lstat(name.c_str(), &ls) != 0) return {};  // it cannot be made here: the write fails and says why
    problem = S_ISLNK(ls.st_mode)    ? "is a link, not a plain file"
              : S_ISDIR(ls.st_mode)  ? "is a folder, not a plain file"
              : !S_ISREG(ls.st_mode) ? "is not a plain file"
                                     : "cannot be opened (" + errnoText(e) + ")";
  } else if (struct stat st{}; ::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    problem = "is not a plain file";
    ::close(fd);
    fd = -1;
  }
  if (!problem.empty()) {
    fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    reportOnce("prefs: the lock file " + name + " " + problem +
               ", so it cannot keep two copies of the game from writing at once; " +
               (fd >= 0 ? "the folder " + folder_ + " is locked instead"
                        : std::string("each write reads the file again first")) +
               " (move it away to use it again)");
    if (fd < 0) return {};
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return {-1, true};
    reportOnce("prefs: " + name + " cannot be locked (" + errnoText(e) +
               "), so two copies of the game on this folder could write at once; each write reads the file "
               "again first");
    return {};
  }
  clearStaleTemporaries();
  return {fd, false};
}

// Temporaries left by a copy that died mid-write. Only this store's own names ("<file>.tmp.<pid>.<n>") are
// touched, only when that copy is gone, and only files or links (unlink never follows a link).
void PrefStore::clearStaleTemporaries() {
  if (temporariesCleared_) return;
  temporariesCleared_ = true;
  std::string prefix = nameOf(path_) + ".tmp.";
  DIR* d = ::opendir(folder_.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    long pid = temporaryOwner(name, prefix);
    if (pid <= 0) continue;
    // A copy that could not lock (no locks here) may be writing it still.
    if (pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
    std::string full = folder_ + "/" + name;
    struct stat st {};
    if (::lstat(full.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) ::unlink(full.c_str());
  }
  ::closedir(d);
}

// Hard-links the damaged file aside so the real name never goes missing; the rename that follows replaces
// only the name, and the folder sync after it makes both durable. When every spare name is taken, the copy
// changed longest ago makes way (only files or links at those names; a folder there is not ours).
// False when the damaged file could not be kept: then it is not replaced either.
bool PrefStore::keepDamagedCopy() {
  struct stat cur {};
  if (::lstat(path_.c_str(), &cur) != 0 || !S_ISREG(cur.st_mode)) return true;  // nothing here to lose
  std::string freeName, oldestName;
  struct stat oldest {};
  for (int i = 1; i <= kMaxDamagedCopies; ++i) {
    std::string name = path_ + ".damaged" + (i == 1 ? "" : "." + std::to_string(i));
    struct stat old {};
    if (::lstat(name.c_str(), &old) != 0) {
      if (errno == ENOENT && freeName.empty()) freeName = name;
      continue;
    }
    if (old.st_dev == cur.st_dev && old.st_ino == cur.st_ino) return true;  // kept already, by a run cut short
    bool ours = S_ISREG(old.st_mode) || S_ISLNK(old.st_mode);
    if (ours && (oldestName.empty() || olderThan(old, oldest))) {
      oldestName = name;
      oldest = old;
    }
  }
  if (freeName.empty()) {
    if (oldestName.empty())
      return saveFailed("the damaged file is left as it is: " + path_ + ".damaged to .damaged." +
                        std::to_string(kMaxDamagedCopies) + " are all taken by folders (move them away to save again)");
    if (::unlink(oldestName.c_str()) != 0)
      return saveFailed("the damaged file is left as it is: the oldest kept copy, " + oldestName +
                        ", could not make way (" + errnoText(errno) + ")");
    if (!quiet_) Log::info("prefs: removed the oldest kept damaged file, " + oldestName + ", to make room");
    freeName = oldestName;
  }
  if (::link(path_.c_str(), freeName.c_str()) != 0) {
    int e = errno;
    std::string why;
    // Some file systems have no hard links, and another user's file may not be linked (protected hard
    // links): then its bytes are copied.
    if (e == EEXIST || !copyFile(path_, freeName, &why))
      return saveFailed("could not keep the damaged file as " + freeName + " (" + errnoText(e) +
                        (why.empty() ? "" : "; " + why) + "), so it is left as it is");
  }
  if (!quiet_) Log::info("prefs: kept the damaged file as " + freeName);
  return true;
}

bool PrefStore::save() {
  lastFailureBusy_ = false;
  WriteLock lock = lockForWrite();
  if (lock.busy) {
    lastFailureBusy_ = true;
    return saveFailed(
        "another copy of the game is writing this preferences file just now; the change is written "
        "with the next one");
  }
  refresh();  // under the lock: what other copies stored since this one last looked
  // A file that is there but cannot be read may hold every unlock: it is never replaced.
  if (unreadableFile_) return saveFailed("it could not be read, so it is left as it is");
  if (fileMatches_ && !mustWrite_) {
    pending_.clear();
    reported_.clear();
    return true;
  }
  if (keepCopyOnSave_ && !keepDamagedCopy()) return false;

  std::string text(PrefFile::kHeader);
  text += '\n';
  for (auto& [key, value] : values_) text += key + '=' + std::to_string(value) + '\n';

  // A name of this write's own, made new (never through a link, never over another file).
  std::string tmp;
  int fd = -1;
  for (int tries = 0; tries < kTemporaryNameTries && fd < 0; ++tries) {
    tmp = path_ + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++tmpSerial_);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    int e = errno;
    if (std::string problem = folderProblem(folder_); !problem.empty())
      return saveFailed("the folder " + folder_ + " " + problem);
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
  fileMatches_ = true;
  pending_.clear();
  int dfd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0 || ::fsync(dfd) != 0) {
    e = errno;
    if (dfd >= 0) ::close(dfd);
    mustWrite_ = true;  // the next write (or the store's end) writes it again
    return saveFailed("cannot sync the folder " + folder_ + ": " + errnoText(e));
  }
  ::close(dfd);
  mustWrite_ = false;
  reported_.clear();
  return true;
}

}  // namespace eng
