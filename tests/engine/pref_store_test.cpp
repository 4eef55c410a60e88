// Stored preferences: round trip, damaged files, bad keys and folders that cannot be written.
#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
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

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string cleanText(const Values& v) {
  std::string s = kHeader;
  for (auto& [k, n] : v) s += k + "=" + std::to_string(n) + "\n";
  return s;
}

// One plain folder name per test ("Suite/Test/param" would nest folders and leave the outer ones behind).
std::string testName() {
  auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

class PrefStoreTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("sweet_prefs_" + std::to_string(::getpid()) + "_" + testName());
  fs::path file = dir / "prefs.txt";
  void SetUp() override {
    eng::Log::setConsole(false);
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
  EXPECT_TRUE(s.deleteKey("LockDonut"));
  EXPECT_TRUE(s.setInt("Zero", 0));
  EXPECT_TRUE(s.hasKey("Zero"));  // written as 0 is not the same as never written
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(PrefStoreTest, TolerableVariationsReadWithoutComplaint) {
  LogCapture log;
  writeFile(file, "# sweetsteps prefs 1\r\nA=1\r\n\nB=-0\n\r\nC=007\n");
  PrefStore s(file.string());
  EXPECT_EQ(s.all(), (Values{{"A", 1}, {"B", 0}, {"C", 7}}));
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
      {"huge", huge, {{"A", 1}}, "only the first 1048576 were read"},
  };
}

class DamagedFile : public PrefStoreTest, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedFile, IsReportedOnceKeepsReadableKeysAndIsReplacedCleanly) {
  const Damaged& c = GetParam();
  writeFile(file, c.bytes);
  LogCapture log;
  PrefStore s(file.string());
  EXPECT_EQ(s.all(), c.kept);
  ASSERT_EQ(log.count(LogLevel::Error), 1);
  EXPECT_TRUE(log.contains(file.string()));
  EXPECT_TRUE(log.contains(c.problem)) << log.lines.front().text;

  // The first write keeps the damaged file aside and leaves a clean one.
  EXPECT_TRUE(s.setInt("New", 7));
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
  EXPECT_FALSE(s.setInt("A", 1));
  EXPECT_FALSE(s.setInt("B", 2));
  EXPECT_EQ(s.getInt("A"), 1);
  ASSERT_EQ(log.count(LogLevel::Error), 1);
  EXPECT_TRUE(log.contains(folder.string() + " does not exist"));
  EXPECT_FALSE(fs::exists(folder));  // making it is the platform's job

  fs::create_directories(folder);
  EXPECT_TRUE(s.setInt("C", 3));
  EXPECT_EQ(PrefStore(path).all(), (Values{{"A", 1}, {"B", 2}, {"C", 3}}));
}

TEST_F(PrefStoreTest, FileThatIsAFolderIsReportedAndNeverStopsTheGame) {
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
  if (::geteuid() == 0) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(::setgid(65534) == 0 && ::setuid(65534) == 0 ? run() : 2);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  } else {
    EXPECT_EQ(run(), 0);
  }
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readFile(file), cleanText({{"LockCake1", 1}, {"Sound", 1}}));
}

// The damaged file is kept aside before it is replaced; when every spare name is taken it is not replaced
// at all, and the message says so.
TEST_F(PrefStoreTest, DamagedFileWithEverySpareNameTakenIsLeftAsItIs) {
  writeFile(file, "garbage\n");
  for (int i = 1; i <= 9; ++i) writeFile(file.string() + ".damaged" + (i == 1 ? "" : "." + std::to_string(i)), "old\n");
  LogCapture log;
  PrefStore s(file.string());
  EXPECT_FALSE(s.setInt("LockCake1", 1));
  EXPECT_EQ(s.getInt("LockCake1"), 1);
  EXPECT_TRUE(log.contains("left as it is")) << log.lines.back().text;
  EXPECT_EQ(readFile(file), "garbage\n");
}

// Temporaries are made new: a link planted at a temporary's name is never written through, and stale
// temporaries (a file, a link, even a folder) never stop a save.
TEST_F(PrefStoreTest, TemporariesAreNeverFollowedAndStaleOnesDoNotBlock) {
  fs::path target = file.parent_path() / "elsewhere.txt";
  writeFile(target, "keep me\n");
  fs::create_symlink(target, file.string() + ".tmp");
  fs::create_directories(file.string() + ".tmp.1.1");
  writeFile(file.string() + ".tmp.999999.1", "stale\n");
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
  fs::remove(file);
  writeFile(file, cleanText({{"A", 1}, {"B", 2}, {"C", 3}}));  // ...but can be by the first write
  EXPECT_TRUE(s.deleteKey("C"));
  EXPECT_TRUE(s.setInt("B", 5));
  EXPECT_EQ(PrefStore(file.string()).all(), (Values{{"A", 1}, {"B", 5}}));
  EXPECT_EQ(log.count(LogLevel::Error), 1);
}

}  // namespace
