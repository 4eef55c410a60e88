#pragma once
// Reads the stored preferences file defensively (the format is described in pref_store.h).
//
// The file is read as a stream of lines, so its size never sets the memory used: every well-formed key is
// kept wherever it stands, within the first kMaxScanBytes of the file (past the first kMaxFileBytes, new keys
// only while fewer than kMaxKeys are held). A byte-order mark
// before the first line (UTF-8, or UTF-16 as some editors save) is read past. A FIFO or device in place of
// the file is never read (it could block or never end), and holes in a sparse file are stepped over.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct PrefFile {
  static constexpr std::string_view kHeader = "# sweetsteps prefs 1";
  static constexpr std::string_view kHeaderStart = "# sweetsteps prefs ";
  static constexpr size_t kMaxFileBytes = 1 << 20;    // a preferences file is a few hundred bytes; more is damage
  static constexpr size_t kMaxScanBytes = 256 << 20;  // how much of an oversized file is searched for keys
  static constexpr size_t kMaxKeys = 10000;           // ...held before a key past kMaxFileBytes is dropped
  static constexpr size_t kMaxLineBytes = 64 << 10;   // a value may carry many leading zeros; this is past reason

  enum Status { Missing, Failed, Read } status = Missing;
  bool regular = false;  // the name holds a regular file (even if it could not be read)
  std::string failure;   // why it could not be read (Failed)
  std::map<std::string, int, std::less<>> values;
  // Each problem names its place ("line 3: ..."); only the first few are kept, the rest are counted.
  std::vector<std::string> problems;
  size_t moreProblems = 0;

  bool clean() const { return status == Read && problems.empty() && moreProblems == 0; }
  std::string describeProblems() const;
};

// A missing file, or a path through something that is not a folder, is Missing (nothing is logged here).
PrefFile readPrefFile(const std::string& path);
bool validPrefKey(std::string_view key);

}  // namespace eng
