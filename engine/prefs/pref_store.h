#pragma once
// Stored preferences: a small integer key-value store kept in one text file in the per-user preference folder.
//
// File format (written by us, read defensively by pref_file.h):
//   # sweetsteps prefs 1
//   LockCake1=1
//   Music=80
// Keys are 1..64 characters of [A-Za-z0-9_.-]; values are 32-bit signed decimal; every line ends with '\n'
// (a '\r' before it, and a byte-order mark before the first line, are tolerated). Blank lines are ignored.
// Anything else is damage: a last line without its '\n' is not trusted (its value may be cut short), and a
// file of more than 1 MiB is damaged too, though every well-formed key in it is still read.
//
// Every write is durable before it returns: a temporary file beside the real one is written and synced, then
// renamed over it, then the folder is synced. A crash at any moment leaves either the old or the new file.
//
// Several copies of the game may share one folder. Each write takes a lock on "<file>.lock" for as long as
// it lasts, reads the file again and merges: a key this copy changed and has not written yet takes this
// copy's value, every other key keeps what the file holds, so a copy never undoes (or repeats) what another
// stored since it started, and an unlock stays unless a copy removes it on purpose. A write that finds the
// lock taken (another copy is writing at that moment) keeps its change for the next write, or for the end of
// the store. A lock file that is not a plain file (a folder, a link) is reported and the folder is locked
// instead.
//
// A damaged or unreadable file never stops the game: it is reported once in the log, every readable key is
// kept, and the first successful write replaces it with a clean file. Before that write the damaged file is
// kept as "<file>.damaged" (a hard link, or a copy where no link can be made, so the real file is never
// absent; ".damaged.2" ... ".damaged.9" when that name already holds an older one; when all nine are taken,
// the one changed longest ago makes way).
// A file that exists but cannot be read (permissions, I/O error) is never replaced: this run's changes stay
// in memory. A missing folder is not created here (the platform makes it): writes fail, values stay in memory.
// Each write's temporary file has a name of its own, is made new (never through a link) and is cleared
// once its copy has died; no other name beside the file is ever removed.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace eng {

class PrefStore {
 public:
  // Loads `filePath` now. A missing file is an empty store (no log). A damaged or unreadable file is reported
  // once with Log::error naming the file and the problem, and every readable key is kept. Never throws.
  explicit PrefStore(std::string filePath);
  // Writes, without a word in the log, what an earlier write could not.
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  int getInt(std::string_view key) const;  // 0 for a key never written
  bool hasKey(std::string_view key) const;

  // Stores the value and writes the file before returning. Returns false (with an error logged once per
  // distinct failure) when the key is not valid or the file could not be written; a valid key keeps its new
  // value in memory for this run either way, and later writes try again.
  bool setInt(std::string_view key, int value);
  // Removes the key and writes the file; same failure rules as setInt.
  bool deleteKey(std::string_view key);
  // Removes every key that starts with `prefix`, as the file holds them now (also those another copy of
  // the game stored since this one started), in one write; same failure rules as setInt. `removed`, when
  // given, receives how many there were.
  bool deleteKeysStartingWith(std::string_view prefix, size_t* removed = nullptr);

  const std::string& path() const;
  const std::map<std::string, int, std::less<>>& all() const;

 private:
  struct WriteLock;
  void refresh();
  bool checkKey(std::string_view key, const char* action);
  bool save();
  bool saveFailed(const std::string& problem);
  void report(const std::string& text);
  void reportOnce(const std::string& text);
  bool keepDamagedCopy();
  WriteLock lockForWrite();
  void clearStaleTemporaries();

  std::string path_;
  std::string folder_;
  std::map<std::string, int, std::less<>> values_;
  // Changes made in this run and not yet written: a value, or nullopt for a removed key.
  std::map<std::string, std::optional<int>, std::less<>> pending_;
  bool fileMatches_ = false;     // the last read found a clean file holding exactly `values_`
  bool keepCopyOnSave_ = false;  // the file last read was damaged: keep it aside before overwriting it
  bool unreadableFile_ = false;  // the file is there but could not be read: it is never overwritten
  bool mustWrite_ = false;       // a write's folder sync failed: write again even if the file matches
  bool quiet_ = false;           // nothing is logged (the store is ending)
  bool temporariesCleared_ = false;
  bool lastFailureBusy_ = false;
  unsigned tmpSerial_ = 0;
  std::set<std::string> reported_;      // read/write failures already logged; cleared by a successful write
  std::set<std::string> reportedOnce_;  // lock problems: logged once for the store's life
  std::set<std::string, std::less<>> badKeysReported_;  // invalid keys already logged
};

}  // namespace eng
