// The game started on a damaged preferences file: it reaches the main menu, says what is wrong once,
// keeps every key it could read (a switched-off sound stays off, an unlock stays unlocked), and its
// next write leaves a clean file that holds them. The damaged file is kept aside, so nothing is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/game.h"
#include "base/scene_index.h"
#include "base/sound_manager.h"
#include "engine/prefs/pref_store.h"
#include "tests/reliability/reliability_game.h"

namespace {

namespace fs = std::filesystem;
using Keys = std::map<std::string, int>;

struct DamageCase {
  const char* name;
  std::string bytes;
  Keys kept;  // keys the game must still have
  enum { File, Fifo, SelfLink } kind = File;
  friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

std::string header() { return "# sweetsteps prefs 1\n"; }

std::vector<DamageCase> cases() {
  std::string garbage;
  for (int i = 0; i < 600; ++i) garbage += static_cast<char>((i * 167 + 13) % 256);
  return {
      {"Empty", "", {}},
      {"Truncated", header() + "Sound=1\nLockCake2=1\nMusic=", {{"Sound", 1}, {"LockCake2", 1}}},
      {"BinaryGarbage", garbage + "\nLockCake2=1\n" + garbage, {{"LockCake2", 1}}},
      {"VeryLarge", header() + "Sound=1\nLockCake2=1\n" + std::string(3 << 20, 'x'), {{"Sound", 1}, {"LockCake2", 1}}},
      {"WrongValueTypes",
       header() + "Sound=loud\nMusic=1.5\nLockCake2=1\nLockCake3=99999999999\nLockCake4\n",
       {{"LockCake2", 1}}},
      {"NotAFile", "", {}, DamageCase::Fifo},
      {"CannotBeOpened", "", {}, DamageCase::SelfLink},  // a link to itself: no user can open it
  };
}

class DamagedPrefs : public reliability::ReliabilityGame, public ::testing::WithParamInterface<DamageCase> {
 protected:
  std::string file() const { return prefsDir + "/prefs.txt"; }
};

TEST_P(DamagedPrefs, GameStartsLogsOnceKeepsReadableKeysAndWritesACleanFile) {
  const DamageCase& c = GetParam();
  fs::create_directories(prefsDir);
  if (c.kind == DamageCase::Fifo) {
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
  } else if (c.kind == DamageCase::SelfLink) {
    fs::create_symlink("prefs.txt", file());
  } else {
    std::ofstream(file(), std::ios::binary) << c.bytes;
  }

  startAt(game::scene::Splash);
  ASSERT_TRUE(runUntilScene(game::scene::MainMenu, 12)) << errorsText();
  // One error line, naming the file (information lines may follow, such as where the damaged copy went).
  EXPECT_EQ(errorCount(), 1) << errorsText();
  EXPECT_NE(errorsText().find(file()), std::string::npos) << errorsText();
  eng::PrefStore& prefs = *game::Services::get().prefs;
  for (auto& [key, value] : c.kept) EXPECT_EQ(prefs.getInt(key), value) << key;
  bool soundWasOff = c.kept.count("Sound") && c.kept.at("Sound") == 1;
  EXPECT_EQ(game::SoundManager::isSound, !soundWasOff);

  // The next write, through the settings panel's sound switch.
  frames(2);
  tapObject("SettingsButton");
  seconds(0.5f);
  tapObject(soundWasOff ? "SoundOff" : "SoundOn");
  EXPECT_EQ(game::SoundManager::isSound, soundWasOff);

  eng::LogCapture reread;
  eng::PrefStore after(file());
  EXPECT_EQ(reread.count(eng::LogLevel::Error), 0) << reread.lines.front().text;
  EXPECT_EQ(after.getInt("Sound"), soundWasOff ? 2 : 1);
  EXPECT_EQ(after.getInt("Music"), 2);
  for (auto& [key, value] : c.kept) {
    if (key != "Sound") {
      EXPECT_EQ(after.getInt(key), value) << key;
    }
  }
  if (c.kind == DamageCase::File) {
    EXPECT_TRUE(fs::exists(file() + ".damaged")) << "the damaged file is kept aside";
  }
  EXPECT_EQ(errorCount(), 1) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedPrefs, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

class PrefsShared : public reliability::ReliabilityGame {
 protected:
  std::string file() const { return prefsDir + "/prefs.txt"; }
  void switchSoundOff() {
    tapObject("SettingsButton");
    seconds(0.5f);
    tapObject("SoundOn");
  }
};

// Another copy of the game on the same folder earns an unlock after this one has started; when the child
// here then switches sound off, the unlock stays stored (this copy's write merges with the file).
TEST_F(PrefsShared, AnotherCopysUnlockSurvivesThisCopysSwitch) {
  startAt(game::scene::Splash);
  ASSERT_TRUE(runUntilScene(game::scene::MainMenu, 12)) << errorsText();
  frames(2);
  ASSERT_TRUE(eng::PrefStore(file()).setInt("LockCake0", 1));  // the other copy, which then ends
  switchSoundOff();
  EXPECT_FALSE(game::SoundManager::isSound);
  eng::PrefStore after(file());
  EXPECT_EQ(after.getInt("LockCake0"), 1);
  EXPECT_EQ(after.getInt("Sound"), 1);
  EXPECT_EQ(game::Services::get().prefs->getInt("LockCake0"), 1);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// A preference folder that names a file (or runs through one) says so in plain words; the game plays on,
// its switches work for the run, and the file is left as it was.
class PrefsFolderIsAFile : public PrefsShared, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    if (!base_.empty()) prefsDir = base_;  // the test's own folder, with the file in it, goes
    PrefsShared::TearDown();
  }
  std::string base_;
};

TEST_P(PrefsFolderIsAFile, IsSaidPlainlyAndTheGamePlaysOn) {
  bool onTheWay = GetParam();
  base_ = prefsDir;
  std::filesystem::create_directories(base_);
  std::string blocker = base_ + "/taken";
  std::ofstream(blocker) << "a grown-up's notes\n";
  prefsDir = onTheWay ? blocker + "/prefs" : blocker;
  startAt(game::scene::Splash);
  ASSERT_TRUE(runUntilScene(game::scene::MainMenu, 12)) << errorsText();
  std::string said = onTheWay ? blocker + " on its way is a file, not a folder" : prefsDir + " is a file, not a folder";
  EXPECT_EQ(errorsWith({"preference folder " + prefsDir, said}), 1) << errorsText();
  frames(2);
  switchSoundOff();
  EXPECT_FALSE(game::SoundManager::isSound);
  EXPECT_EQ(errorsWith({"could not save", "is a file, not a folder"}), 1) << errorsText();
  EXPECT_EQ(errorsWith({"File exists"}), 0) << errorsText();
  std::ifstream in(blocker);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "a grown-up's notes\n");
}

INSTANTIATE_TEST_SUITE_P(Paths, PrefsFolderIsAFile, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FileOnTheWay" : "FileItself"; });

}  // namespace
