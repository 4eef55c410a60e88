#pragma once
// Stored preferences: a small integer key-value store kept in one text file in the per-user preference folder.
//
// File format (written by us, read defensively):
//   # sweetsteps prefs 1
//   LockCake1=1
//   Music=80
// Keys are 1..64 characters of [A-Za-z0-9_.-]; values are 32-bit signed decimal; every line ends with '\n'
// (a '\r' before it is tolerated). Blank lines are ignored. Anything else is damage: a last line without its
// '\n' is not trusted (its value may be cut short), and only the first 1 MiB of a larger file is read.
//
// Every write is durable before it returns: a temporary file beside the real one is written and synced, then
// renamed over it, then the folder is synced. A crash at any moment leaves either the old or the new file.
//
// A damaged or unreadable file never stops the game: it is reported once in the log, every readable key is
// kept, and the first successful write replaces it with a clean file. Before that write the damaged file is
// kept as "<file>.damaged" (a hard link, so the real file is never absent; ".damaged.2" ... ".damaged.9" when
// that name already holds an older one), so nothing is lost for good. A file that could not be read at all
// (permissions, I/O error) is read again before that first write, and keys not changed in this run are kept.
// A missing folder is not created here (the platform makes it): writes fail, values stay in memory.
//
// One copy of the game writes a preferences file at a time: the first write takes a lock on "<file>.lock",
// and a second copy on the same folder keeps its changes in memory and says so. Each write's temporary
// file has a name of its own, is made new (never through a link) and is cleared if a copy died mid-write.
// A file that exists but cannot be read is never replaced; nor is a damaged one that cannot be kept aside.
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace eng {

class PrefStore {
 public:
  // Loads `filePath` now. A missing file is an empty store (no log). A damaged or unreadable file is reported
  // once with Log::error naming the file and the problem, and every readable key is kept. Never throws.
  explicit PrefStore(std::string filePath);
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  int getInt(std::string_view key) const;  // 0 for a key never written
  bool hasKey(std::string_view key) const;

  // Stores the value and writes the file before returning. Returns false (with an error logged once per
  // distinct failure) when the key is not valid or the file could not be written; a valid key keeps its new
  // value in memory for this run either way.
  bool setInt(std::string_view key, int value);
  // Removes the key and writes the file; same failure rules as setInt.
  bool deleteKey(std::string_view key);

  const std::string& path() const;
  const std::map<std::string, int, std::less<>>& all() const;

 private:
  void load();
  bool checkKey(std::string_view key, const char* action);
  bool save();
  bool saveFailed(const std::string& problem);
  bool keepDamagedCopy();
  bool takeWriteLock();
  void clearStaleTemporaries();

  std::string path_;
  std::map<std::string, int, std::less<>> values_;
  bool fileMatches_ = true;      // the file on disk holds exactly `values_`
  bool keepCopyOnSave_ = false;  // the loaded file was damaged: keep it aside before overwriting it
  bool unread_ = false;          // the file exists but could not be read: try again before overwriting it
  bool unreadableFile_ = false;  // ...and it is a regular file: it is never overwritten
  int lockFd_ = -1;              // the write lock, once taken
  unsigned tmpSerial_ = 0;
  std::set<std::string, std::less<>> touched_;  // keys set or deleted in this run (they win over a re-read)
  std::set<std::string> reported_;              // read/write failures already logged; cleared by a successful write
  std::set<std::string, std::less<>> badKeysReported_;  // invalid keys already logged
};

}  // namespace eng
