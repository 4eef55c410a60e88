// Stored preferences: round trip, damaged files, bad keys and folders that cannot be written.
#include "engine/prefs/pref_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>

#include "engine/core/log.h"

using eng::LogCapture;
using eng::LogLevel;
using eng::PrefStore;
namespace fs = std::filesystem;

namespace {

using Values = std::map<std::string, int, std::less<>>;
const std::string kHeader = "# sweetsteps prefs 1\n";

// Binary mode keeps carriage returns and NUL bytes as they are. A file that cannot be opened reads
// as an empty string, so tests that care whether a file is there ask fs::exists instead.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and a
// PrefStore opened on the next line sees all the bytes.
void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds the exact text a clean save must have. Values is an ordered map, so the lines come out
// sorted by key: {B: 2, A: 1} gives the header, then A=1, then B=2.
std::string cleanText(const Values& v) {
  std::string s = kHeader;
  for (auto& [k, n] : v) s += k + "=" + std::to_string(n) + "\n";
  return s;
}

// One plain folder name per test ("Suite/Test/param" would nest folders and leave the outer ones behind).
std::string testName() {
  // This pointer is null when no test is running. The fixture's member initialisers may use it
  // because googletest constructs the fixture inside the running test.
  auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

// Runs `body` as a user other than root (root reads, writes and links any file): in a child that has given
// up root when the tests run as root. Returns what `body` returned, or 100 + why the child failed.
int withoutRoot(const std::function<int()>& body) {
  if (::geteuid() != 0) return body();
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(::setgid(65534) == 0 && ::setuid(65534) == 0 ? body() : 2);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return 101;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
}

class PrefStoreTest : public ::testing::Test {
 protected:
  // The process id and the test name together keep parallel runs out of each other's folder. This
  // member must stay declared before file, whose initialiser reads it.
  fs::path dir = fs::temp_directory_path() / ("sweet_prefs_" + std::to_string(::getpid()) + "_" + testName());
  fs::path file = dir / "prefs.txt";
  void SetUp() override {
    // These tests provoke errors on purpose, so the console stays quiet until TearDown switches it
    // back on. LogCapture still sees the lines.
    eng::Log::setConsole(false);
    // Clears what a killed run with the same process id may have left behind, since such a run
    // never reached TearDown.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    eng::Log::setConsole(true);
  }
};

TEST_F(PrefStoreTest, ValuesSurviveReopeningInTheDocumentedFormat) {
  LogCapture log;
  {
    PrefStore s(file.string());
    EXPECT_FALSE(fs::exists(file));  // loading alone writes nothing
    EXPECT_TRUE(s.setInt("Music", 80));
    EXPECT_TRUE(s.setInt("LockCake1", 1));
    EXPECT_TRUE(s.setInt("Min", INT_MIN));
    EXPECT_TRUE(s.setInt("Max", INT_MAX));
    EXPECT_TRUE(s.setInt("Gone", 5));
    EXPECT_TRUE(s.deleteKey("Gone"));
    EXPECT_TRUE(s.setInt("Music", -3));
  }
  Values want{{"LockCake1", 1}, {"Max", INT_MAX}, {"Min", INT_MIN}, {"Music", -3}};
  EXPECT_EQ(readFile(file), cleanText(want));
  for (auto& e : fs::directory_iterator(file.parent_path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  PrefStore again(file.string());
  EXPECT_EQ(again.all(), want);
  EXPECT_FALSE(again.hasKey("Gone"));
  EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(PrefStoreTest, KeyNeverWrittenReadsZeroAndMissingFileIsQuiet) {
  LogCapture log;
  PrefStore s(file.string());
  EXPECT_EQ(s.getInt("LockDonut"), 0);
  EXPECT_FALSE(s.hasKey("LockDonut"));
  // Deleting a key that is not there counts as success and, as the last check shows, logs nothing.
  EXPECT_TRUE(s.deleteKey("LockDonut"));
  EXPECT_TRUE(s.setInt("Zero", 0));
  EXPECT_TRUE(s.hasKey("Zero"));  // written as 0 is not the same as never written
  EXPECT_TRUE(log.lines.empty());
}

// An editor may put a byte-order mark before the first line, and save as UTF-16.
TEST_F(PrefStoreTest, ByteOrderMarksAreReadPast) {
  auto utf16 = [](std::string_view text, bool littleEndian) {
    std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : text) out += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
    return out;
  };
  const std::string text = kHeader + "LockCake0=1\r\nSound=1\n";
  for (const std::string& bytes : {"\xEF\xBB\xBF" + text, utf16(text, true), utf16(text, false)}) {
    SCOPED_TRACE(bytes.substr(0, 3));
    writeFile(file, bytes);
    LogCapture log;
    PrefStore s(file.string());
    EXPECT_EQ(s.all(), (Values{{"LockCake0", 1}, {"Sound", 1}}));
    EXPECT_TRUE(s.setInt("Music", 2));
    EXPECT_EQ(readFile(file), cleanText({{"LockCake0", 1}, {"Music", 2}, {"Sound", 1}}));
    EXPECT_EQ(log.count(LogLevel::Error), 0) << log.lines.front().text;
  }
}

TEST_F(PrefStoreTest, TolerableVariationsReadWithoutComplaint) {
  LogCapture log;
  writeFile(file, "# sweetsteps prefs 1\r\nA=1\r\n\nB=-0\n\r\nC=007\nD=" + std::string(5000, '0') + "1\n");
  PrefStore s(file.string());
  EXPECT_EQ(s.all(), (Values{{"A", 1}, {"B", 0}, {"C", 7}, {"D", 1}}));
  EXPECT_EQ(log.count(LogLevel::Error), 0);
}

struct Damaged {
  const char* name;
  friend void PrintTo(const Damaged& c, std::ostream* os) { *os << c.name; }
  std::string bytes;
  Values kept;
  const char* problem;  // part of the one log line
};

std::vector<Damaged> damagedCases() {
  std::string huge = kHeader + "A=1\n" + std::string(2 << 20, 'x') + "\nB=2\n";
  // Past the first MiB in short lines, so no single line is suspect.
  std::string grown = kHeader + "Sound=1\n";
  while (grown.size() < (3 << 19)) grown += "noise\n";
  grown += "LockCake7=1\nLockShake12=1\n";
  return {
      {"empty", "", {}, "the file is empty"},
      {"header_cut", "# sweetsteps pr", {}, "line 1: cut off"},
      {"last_line_cut", kHeader + "A=1\nB=2", {{"A", 1}}, "line 3: cut off"},
      {"missing_header", "A=1\nB=2\n", {{"A", 1}, {"B", 2}}, "line 1: the header"},
      {"newer_version", "# sweetsteps prefs 2\nA=1\n", {{"A", 1}}, "line 1: unknown format version"},
      {"garbage_bytes",
       kHeader + "A=1\n" + std::string("\xff\xfe\x00=\x01\n", 6) + "B=2\n",
       {{"A", 1}, {"B", 2}},
       "line 3: the key is not valid"},
      {"binary_file", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), {}, "line 1: the header"},
      {"nul_in_value",
       kHeader + std::string("A=1\0\n", 5) + "B=2\n",
       {{"B", 2}},
       "line 2: the value of A is not a whole number"},
      {"wrong_types",
       kHeader + "A=abc\nB=99999999999\nC=\nD=1.5\nE= 3\nF=+4\nOK=-2147483648\n",
       {{"OK", INT_MIN}},
       "line 3: the value of B is out of range"},
      {"many_problems_counted", kHeader + "A=abc\nB=abc\nC=abc\nD=abc\nE=abc\n", {}, "(and 2 more problems)"},
      {"bad_keys",
       kHeader + "bad key=1\n" + std::string(65, 'k') + "=1\nno_equals\nok=1\n",
       {{"ok", 1}},
       "line 4: not a key=value line"},
      {"repeated_key", kHeader + "A=1\nA=2\n", {{"A", 2}}, "line 3: A appears again"},
      {"huge", huge, {{"A", 1}, {"B", 2}}, "far more than a preferences file holds"},
      {"grown_past_a_mebibyte",
       grown,
       {{"Sound", 1}, {"LockCake7", 1}, {"LockShake12", 1}},
       "every well-formed key in it is kept"},
      {"mark_before_first_key", "\xEF\xBB\xBFLockCake0=1\nB=2\n", {{"LockCake0", 1}, {"B", 2}}, "line 1: the header"},
      {"utf16_cut_unit", std::string("\xFF\xFE#\0", 4) + "\n", {}, "line 1: cut off"},
  };
}

class DamagedFile : public PrefStoreTest, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedFile, IsReportedOnceKeepsReadableKeysAndIsReplacedCleanly) {
  const Damaged& c = GetParam();
  writeFile(file, c.bytes);
  // Created before the store, because the error is logged while the store loads in its
  // constructor.
  LogCapture log;
  PrefStore s(file.string());
  EXPECT_EQ(s.all(), c.kept);
  // Must be an ASSERT: the failure message below calls lines.front(), which needs at least one
  // captured line.
  ASSERT_EQ(log.count(LogLevel::Error), 1);
  EXPECT_TRUE(log.contains(file.string()));
  EXPECT_TRUE(log.contains(c.problem)) << log.lines.front().text;

  // The first write keeps the damaged file aside and leaves a clean one.
  EXPECT_TRUE(s.setInt("New", 7));
  // A second write, so that the checks below also prove that the damaged file is set aside once
  // and not on each write.
  EXPECT_TRUE(s.setInt("New", 8));
  Values want = c.kept;
  want["New"] = 8;
  EXPECT_EQ(readFile(file), cleanText(want));
  EXPECT_EQ(readFile(file.string() + ".damaged"), c.bytes);
  EXPECT_FALSE(fs::exists(file.string() + ".damaged.2"));
  EXPECT_EQ(log.count(LogLevel::Error), 1);

  LogCapture reload;
  EXPECT_EQ(PrefStore(file.string()).all(), want);
  EXPECT_EQ(reload.count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DamagedFile, ::testing::ValuesIn(damagedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreTest, EarlierDamagedCopyIsNotOverwritten) {
  // The name for the set-aside copy is already taken, so the store has to move on to the ".2"
  // suffix and leave the older bytes alone.
  writeFile(file.string() + ".damaged", "older damage");
  writeFile(file, "newer damage");
  LogCapture log;
  PrefStore s(file.string());
  EXPECT_TRUE(s.setInt("A", 1));
  EXPECT_EQ(readFile(file.string() + ".damaged"), "older damage");
  EXPECT_EQ(readFile(file.string() + ".damaged.2"), "newer damage");
}

TEST_F(PrefStoreTest, InvalidKeysAreRejectedAndReportedOnce) {
  const std::string longest(64, 'k');
  for (std::string key : {std::string(), longest + "k", std::string("a b"), std::string("a=b"), std::string("a\nb"),
                          std::string("caf\xc3\xa9"), std::string("a\0b", 3)}) {
    SCOPED_TRACE(key);
    LogCapture log;
    PrefStore s(file.string());
    EXPECT_FALSE(s.setInt(key, 1));
    EXPECT_FALSE(s.setInt(key, 2));
    EXPECT_FALSE(s.deleteKey(key));
    EXPECT_FALSE(s.hasKey(key));
    EXPECT_EQ(s.getInt(key), 0);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_FALSE(fs::exists(file));
  }
  PrefStore s(file.string());
  EXPECT_TRUE(s.setInt(longest, 1));
  EXPECT_TRUE(s.setInt("Aa0_.-", 2));
  EXPECT_EQ(PrefStore(file.string()).all(), (Values{{longest, 1}, {"Aa0_.-", 2}}));
}

TEST_F(PrefStoreTest, MissingFolderIsReportedAndValuesStayInMemory) {
  fs::path folder = dir / "not_made_yet";
  std::string path = (folder / "prefs.txt").string();
  LogCapture log;
  PrefStore s(path);
  EXPECT_TRUE(log.lines.empty());
  // Both writes fail but only the first is logged. The values are kept in memory all the same,
  // which is what getInt reads back.
  EXPECT_FALSE(s.setInt("A", 1));
  EXPECT_FALSE(s.setInt("B", 2));
  EXPECT_EQ(s.getInt("A"), 1);
  ASSERT_EQ(log.count(LogLevel::Error), 1);
  EXPECT_TRUE(log.contains(folder.string() + " does not exist"));
  EXPECT_FALSE(fs::exists(folder));  // making it is the platform's job

  fs::create_directories(folder);
  // The first write that succeeds saves everything held in memory, so A and B from the failed
  // writes reach the file along with C.
  EXPECT_TRUE(s.setInt("C", 3));
  EXPECT_EQ(PrefStore(path).all(), (Values{{"A", 1}, {"B", 2}, {"C", 3}}));
}

TEST_F(PrefStoreTest, FileThatIsAFolderIsReportedAndNeverStopsTheGame) {
  // Makes prefs.txt itself a folder with something in it. The store must neither replace it nor
  // remove its content.
  fs::create_directories(file / "inside");
  LogCapture log;
  PrefStore s(file.string());
  ASSERT_EQ(log.count(LogLevel::Error), 1);
  EXPECT_TRUE(log.contains(file.string()));
  EXPECT_TRUE(log.contains("it is a folder"));
  EXPECT_FALSE(s.setInt("A", 1));
  EXPECT_FALSE(s.setInt("A", 2));
  EXPECT_EQ(s.getInt("A"), 2);
  EXPECT_EQ(log.count(LogLevel::Error), 2);  // the load, then the write failure once
  EXPECT_TRUE(fs::exists(file / "inside"));
}

TEST_F(PrefStoreTest, FifoInPlaceOfTheFileDoesNotHang) {
  // Opening a FIFO for reading blocks until something opens it for writing, and nothing here does.
  // The store therefore has to look at the file type before it opens the path.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  LogCapture log;
  PrefStore s(file.string());
  EXPECT_TRUE(log.contains("not a regular file"));
  EXPECT_TRUE(s.setInt("A", 1));
  EXPECT_EQ(PrefStore(file.string()).getInt("A"), 1);
}

// A name that cannot be opened (a link to itself fails for every user, root included) is reported once;
// it holds no bytes to keep, and the first write takes the name.
TEST_F(PrefStoreTest, FileThatCannotBeOpenedIsReportedOnceAndReplacedByTheFirstWrite) {
  fs::create_symlink(file.filename(), file);
  LogCapture log;
  PrefStore s(file.string());
  ASSERT_EQ(log.count(LogLevel::Error), 1);
  EXPECT_TRUE(log.contains("could not be read"));
  EXPECT_TRUE(s.setInt("Music", 80));
  EXPECT_EQ(log.count(LogLevel::Error), 1);
  EXPECT_EQ(PrefStore(file.string()).all(), (Values{{"Music", 80}}));
}

// A file that is there but cannot be read (permissions) may hold every unlock: the run keeps its changes
// in memory, says so once, and never replaces it. Root reads every file, so as root the store runs in a
// child that has given up root.
TEST_F(PrefStoreTest, UnreadableFileIsNeverReplaced) {
  writeFile(file, cleanText({{"LockCake1", 1}, {"Sound", 1}}));
  fs::permissions(file, fs::perms::none);
  auto run = [&] {
    LogCapture log;
    PrefStore s(file.string());
    bool wrote = s.setInt("Music", 2) || s.setInt("Sound", 2);
    bool kept = s.getInt("Music") == 2;
    return !wrote && kept && log.count(LogLevel::Error) == 2 && log.contains("left as it is") ? 0 : 1;
  };
  EXPECT_EQ(withoutRoot(run), 0);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readFile(file), cleanText({{"LockCake1", 1}, {"Sound", 1}}));
}

// The damaged file is kept aside before it is replaced; when every spare name is taken, the copy changed
// longest ago (whatever its number) makes way, so saving never stops. A folder at one of the names is not
// the game's and is never removed.
TEST_F(PrefStoreTest, DamagedFileWithEverySpareNameTakenReplacesTheOldestCopy) {
  auto spare = [&](int i) { return file.string() + ".damaged" + (i == 1 ? "" : "." + std::to_string(i)); };
  auto age = [&](const std::string& name, int hoursAgo) {
    fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
  };
  fs::create_directories(spare(6));
  age(spare(6), 100);
  for (int i = 1; i <= 9; ++i) {
    if (i == 6) continue;
    writeFile(spare(i), "old " + std::to_string(i) + "\n");
    age(spare(i), i == 4 ? 50 : i == 2 ? 40 : 10);  // copy 4 is the oldest file, then copy 2
  }
  for (const char* damage : {"garbage\n", "more garbage\n"}) {
    SCOPED_TRACE(damage);
    writeFile(file, std::string(damage) + "LockCake1=1\n");
    LogCapture log;
    PrefStore s(file.string());
    EXPECT_TRUE(s.setInt("Sound", 1));
    EXPECT_EQ(readFile(file), cleanText({{"LockCake1", 1}, {"Sound", 1}}));
    EXPECT_TRUE(log.contains("removed the oldest kept damaged file"));
  }
  EXPECT_EQ(readFile(spare(4)), "garbage\nLockCake1=1\n");
  EXPECT_EQ(readFile(spare(2)), "more garbage\nLockCake1=1\n");
  EXPECT_TRUE(fs::is_directory(spare(6)));
  for (int i : {1, 3, 5, 7, 8, 9}) EXPECT_EQ(readFile(spare(i)), "old " + std::to_string(i) + "\n");

  // Nine folders: nothing of the game's own can make way, and the message says what to do.
  for (int i = 1; i <= 9; ++i) {
    fs::remove(spare(i));
    fs::create_directories(spare(i));
  }
  writeFile(file, "garbage\n");
  LogCapture log;
  PrefStore s(file.string());
  EXPECT_FALSE(s.setInt("LockCake1", 1));
  EXPECT_EQ(s.getInt("LockCake1"), 1);
  EXPECT_TRUE(log.contains("all taken by folders (move them away")) << log.lines.back().text;
  EXPECT_EQ(readFile(file), "garbage\n");
}

// Another user's damaged file may not be hard-linked (protected hard links), as on file systems without
// links: it is copied aside instead, and saving goes on. Root may link any file, so the store runs in a
// child that has given up root.
TEST_F(PrefStoreTest, DamagedFileThatCannotBeLinkedIsCopiedAside) {
  const std::string damaged = "garbage\nLockCake1=1\n";
  writeFile(file, damaged);
  fs::permissions(dir, fs::perms::all);
  auto run = [&] {
    LogCapture log;
    PrefStore s(file.string());
    return s.setInt("Sound", 1) && log.contains("kept the damaged file as") ? 0 : 1;
  };
  EXPECT_EQ(withoutRoot(run), 0);
  EXPECT_EQ(readFile(file), cleanText({{"LockCake1", 1}, {"Sound", 1}}));
  EXPECT_EQ(readFile(file.string() + ".damaged"), damaged);
}

// Temporaries are made new: a link planted at a temporary's name is never written through, and stale
// temporaries (a file, a link, even a folder) never stop a save.
TEST_F(PrefStoreTest, TemporariesAreNeverFollowedAndStaleOnesDoNotBlock) {
  fs::path target = file.parent_path() / "elsewhere.txt";
  writeFile(target, "keep me\n");
  fs::create_symlink(target, file.string() + ".tmp");
  fs::create_directories(file.string() + ".tmp.1.1");
  writeFile(file.string() + ".tmp.999999.1", "stale\n");
  for (int n = 1; n <= 3; ++n)  // folders at the very names this write tries first
    fs::create_directories(file.string() + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(n));
  PrefStore s(file.string());
  EXPECT_TRUE(s.setInt("A", 1));
  EXPECT_EQ(readFile(target), "keep me\n");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(PrefStore(file.string()).getInt("A"), 1);
  EXPECT_FALSE(fs::exists(file.string() + ".tmp.999999.1"));
}

TEST_F(PrefStoreTest, FileUnreadableAtStartIsReadAgainBeforeItIsReplaced) {
  fs::create_directories(file);  // cannot be read as a file at start-up...
  LogCapture log;
  PrefStore s(file.string());
  // fs::remove deletes a folder only when it is empty, which is why this test puts nothing inside
  // it.
  fs::remove(file);
  writeFile(file, cleanText({{"A", 1}, {"B", 2}, {"C", 3}}));  // ...but can be by the first write
  // This first write has to pick up A, B and C from disk before it applies the deletion. Saving
  // only what was loaded at start-up would lose A.
  EXPECT_TRUE(s.deleteKey("C"));
  EXPECT_TRUE(s.setInt("B", 5));
  EXPECT_EQ(PrefStore(file.string()).all(), (Values{{"A", 1}, {"B", 5}}));
  EXPECT_EQ(log.count(LogLevel::Error), 1);
}

// Two copies of the game on one folder: the first store opens before the other copy writes, so its view
// is out of date when it writes in turn. Keys it changed take its values; every other key keeps what the
// other copy stored, a removal included.
struct TwoCopies {
  const char* name;
  friend void PrintTo(const TwoCopies& c, std::ostream* os) { *os << c.name; }
  Values before;
  std::function<void(PrefStore&)> other;  // the other copy, opened after this one, then ended
  std::function<void(PrefStore&)> self;   // this copy, afterwards
  Values after;
};

std::vector<TwoCopies> twoCopiesCases() {
  auto set = [](std::string key, int value) { return [=](PrefStore& s) { EXPECT_TRUE(s.setInt(key, value)); }; };
  auto startAgain = [](PrefStore& s) { EXPECT_TRUE(s.deleteKeysStartingWith("Lock")); };
  return {
      {"UnlockOfTheOtherSurvivesASwitch",
       {{"Sound", 2}},
       set("LockCake0", 1),
       set("Sound", 1),
       {{"LockCake0", 1}, {"Sound", 1}}},
      {"UntouchedSwitchKeepsTheOthersValue",
       {{"Music", 2}, {"Sound", 2}},
       set("Music", 1),
       set("Sound", 1),
       {{"Music", 1}, {"Sound", 1}}},
      {"LastWriterWinsOnTheSameKey", {{"TapToMove", 0}}, set("TapToMove", 1), set("TapToMove", 0), {{"TapToMove", 0}}},
      {"SameValueWrittenAgainStillWins",
       {{"LockCake2", 1}},
       [](PrefStore& s) { EXPECT_TRUE(s.deleteKey("LockCake2")); },
       set("LockCake2", 1),
       {{"LockCake2", 1}}},
      {"StartAgainOfTheOtherIsKept",
       {{"LockCake0", 1}, {"LockDonut3", 1}, {"Sound", 1}},
       startAgain,
       set("Music", 2),
       {{"Music", 2}, {"Sound", 1}}},
      {"StartAgainForgetsTheOthersUnlocks",
       {{"LockCake0", 1}, {"Sound", 1}},
       set("LockShake4", 1),
       startAgain,
       {{"Sound", 1}}},
      {"RemovalOfAKeyTheOtherStored",
       {},
       set("LockCake1", 1),
       [](PrefStore& s) { EXPECT_TRUE(s.deleteKey("LockCake1")); },
       {}},
  };
}

class TwoCopiesOnOneFolder : public PrefStoreTest, public ::testing::WithParamInterface<TwoCopies> {};

TEST_P(TwoCopiesOnOneFolder, WritesMergeWithWhatTheOtherStored) {
  const TwoCopies& c = GetParam();
  if (!c.before.empty()) writeFile(file, cleanText(c.before));
  LogCapture log;
  PrefStore self(file.string());
  {
    PrefStore other(file.string());
    c.other(other);
  }
  c.self(self);
  EXPECT_EQ(self.all(), c.after);
  EXPECT_EQ(readFile(file), cleanText(c.after));
  EXPECT_EQ(log.count(LogLevel::Error), 0) << log.lines.front().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoCopiesOnOneFolder, ::testing::ValuesIn(twoCopiesCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Another copy in the middle of its write (it holds the lock): this copy's change is not lost, it goes with
// the next write, or when the store ends.
TEST_F(PrefStoreTest, ChangeMadeWhileAnotherCopyWritesIsWrittenLater) {
  std::string lock = file.string() + ".lock";
  for (bool laterWrite : {true, false}) {
    SCOPED_TRACE(laterWrite ? "the next write" : "the end of the store");
    fs::remove(file);
    LogCapture log;
    {
      PrefStore s(file.string());
      int held = ::open(lock.c_str(), O_RDWR | O_CREAT, 0644);
      ASSERT_EQ(::flock(held, LOCK_EX), 0);
      EXPECT_FALSE(s.setInt("LockCake3", 1));
      EXPECT_TRUE(log.contains("another copy of the game is writing this preferences file"));
      EXPECT_EQ(s.getInt("LockCake3"), 1);
      ::close(held);
      if (laterWrite) {
        EXPECT_TRUE(s.setInt("Sound", 1));
      }
    }
    Values want{{"LockCake3", 1}};
    if (laterWrite) want["Sound"] = 1;
    EXPECT_EQ(PrefStore(file.string()).all(), want);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
  }
}

// A lock file that is not a plain file must not turn the lock off in silence, nor lead a write through a
// link: it is reported once, and the folder is locked instead, which still keeps two writers apart.
TEST_F(PrefStoreTest, LockFileThatIsNotAPlainFileIsReportedAndTheFolderIsLocked) {
  std::string lock = file.string() + ".lock";
  fs::path elsewhere = dir / "elsewhere.txt";
  struct Odd {
    const char* name;
    std::function<void()> make;
    const char* said;
  };
  std::vector<Odd> odd = {
      {"folder", [&] { fs::create_directories(fs::path(lock) / "inside"); }, "is a folder"},
      {"link", [&] { fs::create_symlink(elsewhere, lock); }, "is a link"},
      {"dangling link", [&] { fs::create_symlink(dir / "nowhere", lock); }, "is a link"},
      {"fifo", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, "is not a plain file"},
      {"socket",
       [&] {
         // Made at a short name (a socket's name has a small limit), then moved into place.
         std::string shortName = "/tmp/sweet_sock_" + std::to_string(::getpid());
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         shortName.copy(addr.sun_path, shortName.size());
         int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
         ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
         ::close(sock);
         fs::rename(shortName, lock);
       },
       "is not a plain file"},
  };
  for (const Odd& o : odd) {
    SCOPED_TRACE(o.name);
    fs::remove_all(lock);
    fs::remove(file);
    writeFile(elsewhere, "keep me\n");
    o.make();
    LogCapture log;
    PrefStore s(file.string());
    EXPECT_TRUE(s.setInt("LockCake0", 1));
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(lock + " " + o.said)) << log.lines.front().text;
    EXPECT_TRUE(log.contains("the folder " + dir.string() + " is locked instead"));

    int held = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);  // another copy writing
    EXPECT_FALSE(s.setInt("Sound", 1));
    ::close(held);
    EXPECT_TRUE(s.setInt("Music", 1));
    EXPECT_EQ(readFile(file), cleanText({{"LockCake0", 1}, {"Music", 1}, {"Sound", 1}}));
    EXPECT_EQ(readFile(elsewhere), "keep me\n");
    EXPECT_EQ(log.countContaining("lock file"), 1);
  }
}

// A lock file that cannot be written (another user's, or made read-only) still locks: it is opened for
// reading. Root may write any file, so the store runs in a child that has given up root.
TEST_F(PrefStoreTest, ReadOnlyLockFileStillKeepsTwoWritersApart) {
  std::string lock = file.string() + ".lock";
  writeFile(lock, "");
  fs::permissions(lock, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir, fs::perms::all);
  auto run = [&] {
    int held = ::open(lock.c_str(), O_RDONLY);
    if (::flock(held, LOCK_EX) != 0) return 3;  // another copy writing
    LogCapture log;
    PrefStore s(file.string());
    bool refused = !s.setInt("LockCake8", 1) && log.contains("another copy of the game is writing");
    ::close(held);
    bool written = s.setInt("Sound", 1);
    return refused && written && !log.contains("lock file") ? 0 : 1;
  };
  EXPECT_EQ(withoutRoot(run), 0);
  EXPECT_EQ(PrefStore(file.string()).all(), (Values{{"LockCake8", 1}, {"Sound", 1}}));
}

// Only temporaries the store itself makes ("<file>.tmp.<pid>.<n>"), of a copy that has ended, are cleared;
// other names beside the file, and a running copy's temporary, are left alone.
TEST_F(PrefStoreTest, OnlyTheGamesOwnStaleTemporariesAreCleared) {
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  std::string ended = std::to_string(gone), running = "1";  // process 1 runs as long as the machine
  const std::vector<std::string> kept = {"prefs.txt.tmpl",
                                         "prefs.txt.tmp",
                                         "prefs.txt.tmp.",
                                         "prefs.txt.tmp." + ended,
                                         "prefs.txt.tmp." + ended + ".x",
                                         "prefs.txt.tmp." + ended + ".1.bak",
                                         "prefs.txt.tmp.-" + ended + ".1",
                                         "prefs.txt.tmp." + running + ".1",
                                         "prefs.txt.template",
                                         "other.txt.tmp." + ended + ".1"};
  const std::vector<std::string> cleared = {"prefs.txt.tmp." + ended + ".1", "prefs.txt.tmp." + ended + ".42"};
  for (const auto& name : kept) writeFile(dir / name, "not the game's\n");
  for (const auto& name : cleared) writeFile(dir / name, "stale\n");
  PrefStore s(file.string());
  EXPECT_TRUE(s.setInt("A", 1));
  for (const auto& name : kept) EXPECT_EQ(readFile(dir / name), "not the game's\n") << name;
  for (const auto& name : cleared) EXPECT_FALSE(fs::exists(dir / name)) << name;
}

// A large file with holes (a sparse file) is searched past them: a key after a hole is kept.
TEST_F(PrefStoreTest, KeysPastAHoleInASparseFileAreKept) {
  {
    std::ofstream out(file, std::ios::binary);
    out << kHeader << "Sound=1\n";
    out.seekp(64 << 20);
    out << "\nLockCake5=1\n";
  }
  LogCapture log;
  PrefStore s(file.string());
  EXPECT_EQ(s.all(), (Values{{"LockCake5", 1}, {"Sound", 1}}));
  EXPECT_TRUE(log.contains("line 3: longer than any key=value line")) << log.lines.front().text;
  EXPECT_TRUE(s.setInt("Music", 2));
  EXPECT_EQ(readFile(file), cleanText({{"LockCake5", 1}, {"Music", 2}, {"Sound", 1}}));
}

}  // namespace
