// The settings panel, the sound and music switches and where they are kept.
#include "app/game.h"
#include "app/setting_handler.h"
#include "base/sound_manager.h"
#include "base/statics.h"
#include "engine/components/colliders.h"
#include "engine/prefs/pref_store.h"
#include "engine/tween/tween_manager.h"
#include "tests/scenes/app_shell_support.h"

namespace {

using game::SettingHandler;
using game::SoundManager;
namespace scene = game::scene;

class ShellSettings : public test::ShellTest {
 protected:
  int stored(const char* key) const { return game::Services::get().prefs->getInt(key); }
  // Throws the running game away and starts a new one on the same preference folder.
  void restart() {
    engine.reset();
    game::resetStatics();
    engine = std::make_unique<eng::Engine>();
    engine->setScreenSize(1280, 720);
    engine->setAudioDevice(&audio);
    engine->setDevice(&device);
    audio.events.clear();
    reachMenu();
  }
};

// Counts the presses that reach a world object.
struct PressCounter : eng::Component {
  int presses = 0;
  void onPointerDown(const eng::PointerEvent&) override { ++presses; }
  const char* typeName() const override { return "PressCounter"; }
};

TEST_F(ShellSettings, FirstRunStoresBothSwitchesOnAndStartsTheMusicOnce) {
  reachMenu();
  EXPECT_EQ(stored("Sound"), 2);
  EXPECT_EQ(stored("Music"), 2);
  EXPECT_TRUE(SoundManager::isSound);
  EXPECT_TRUE(SoundManager::isMusic);
  EXPECT_FALSE(activeAt("Settings/Panel/Board/SoundOff"));
  EXPECT_FALSE(activeAt("Settings/Panel/Board/MusicOff"));
  ASSERT_NE(music(), nullptr);
  EXPECT_TRUE(music()->isPlaying());
  EXPECT_EQ(audio.countPlays("music_menu"), 1);

  // A recipe switches to the kitchen tune, quieter; the menu tune was started only once.
  tapObject("PlayButton");
  ASSERT_TRUE(runUntilScene(scene::CakeBaking, 6));
  frames(2);
  EXPECT_EQ(audio.countPlays("music_menu"), 1);
  EXPECT_EQ(audio.countPlays("music_kitchen"), 1);
  EXPECT_TRUE(music()->isPlaying());
  EXPECT_FLOAT_EQ(music()->volume, 0.33f);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

TEST_F(ShellSettings, SoundOffIsStoredAndSilencesEveryEffectWhileTheMusicPlaysOn) {
  reachMenu();
  openSettings();
  tapSettings("SoundOn");
  EXPECT_EQ(stored("Sound"), 1);
  EXPECT_FALSE(SoundManager::isSound);
  EXPECT_TRUE(activeAt("Settings/Panel/Board/SoundOff"));
  EXPECT_FALSE(activeAt("Settings/Panel/Board/SoundOn"));
  closeSettings();

  int clicks = audio.countPlays("button_click"), pops = audio.countPlays("pop");
  tapObject("RecipesButton");
  seconds(0.5f);
  tapPath("Selection/Panel/Board/Close");
  seconds(0.5f);
  tapObject("PlayButton");
  ASSERT_TRUE(runUntilScene(scene::CakeBaking, 6));
  frames(2);
  EXPECT_EQ(audio.countPlays("button_click"), clicks);
  EXPECT_EQ(audio.countPlays("pop"), pops);
  // The next scene's settings read the switch back.
  EXPECT_FALSE(SoundManager::isSound);
  EXPECT_TRUE(at("Settings/Panel/Board/SoundOff")->activeSelf());
  ASSERT_NE(music(), nullptr);
  EXPECT_TRUE(music()->isPlaying());
  EXPECT_FLOAT_EQ(music()->volume, 0.33f);  // the kitchen tune
  EXPECT_GE(audio.audibleVoices(), 1);

  // And on again: the click is heard once more.
  openSettings();
  tapSettings("SoundOff");
  EXPECT_EQ(stored("Sound"), 2);
  EXPECT_TRUE(SoundManager::isSound);
  tapSettings("MusicOn");
  EXPECT_EQ(audio.countPlays("button_click"), clicks + 1);
}

TEST_F(ShellSettings, MusicOffSilencesByVolumeAndOnRestartsFromTheBeginning) {
  reachMenu();
  openSettings();
  tapSettings("MusicOn");
  EXPECT_EQ(stored("Music"), 1);
  EXPECT_FALSE(SoundManager::isMusic);
  EXPECT_EQ(music()->volume, 0);
  EXPECT_TRUE(music()->isPlaying()) << "switched off by volume, not stopped";
  EXPECT_TRUE(activeAt("Settings/Panel/Board/MusicOff"));

  tapSettings("MusicOff");
  EXPECT_EQ(stored("Music"), 2);
  EXPECT_TRUE(SoundManager::isMusic);
  EXPECT_EQ(audio.countPlays("music_menu"), 2);
  EXPECT_EQ(music()->volume, 1);
  EXPECT_TRUE(music()->isPlaying());
  EXPECT_FALSE(activeAt("Settings/Panel/Board/MusicOff"));
  EXPECT_TRUE(activeAt("Settings/Panel/Board/MusicOn"));
}

// With music on, each new scene puts the music back to its level (the kitchen tune's in a recipe, full
// volume elsewhere), except in the three minigames and the party, which mute it for their own tunes. A
// tune changes only where the scene's tune differs: the menu tune comes back once after the cake, the
// kitchen tune starts once.
TEST_F(ShellSettings, NewScenesRestoreTheMusicVolumeExceptTheMinigames) {
  const struct {
    int scene;
    float volume;  // 0: the scene keeps it down
  } cases[] = {{scene::CakeBaking, 0.33f},    {scene::MainMenu, 1},           {scene::MiniGamePuzzle, 0},
               {scene::MiniGameMatchSame, 0}, {scene::MiniGameDifference, 0}, {scene::Party, 0}};
  reachMenu();
  for (auto c : cases) {
    SCOPED_TRACE("scene " + std::to_string(c.scene));
    music()->setVolume(0.5f);  // as a minigame leaves it
    game::goThrough(*engine, c.scene);
    ASSERT_TRUE(runUntilScene(c.scene, 8));
    frames(2);
    if (c.volume > 0)
      EXPECT_FLOAT_EQ(music()->volume, c.volume);
    else
      EXPECT_LT(music()->volume, 1);
  }
  EXPECT_EQ(audio.countPlays("music_menu"), 2);
  EXPECT_EQ(audio.countPlays("music_kitchen"), 1);
}

TEST_F(ShellSettings, SwitchesSurviveARestart) {
  reachMenu();
  openSettings();
  tapSettings("SoundOn");
  tapSettings("MusicOn");
  restart();
  EXPECT_FALSE(SoundManager::isSound);
  EXPECT_FALSE(SoundManager::isMusic);
  EXPECT_TRUE(at("Settings/Panel/Board/SoundOff")->activeSelf());
  EXPECT_TRUE(at("Settings/Panel/Board/MusicOff")->activeSelf());
  ASSERT_NE(music(), nullptr);
  EXPECT_EQ(music()->volume, 0);
}

// While the panel is open a running tween stands still (after the board's 0.2 s grow) and presses do
// not reach the play field.
TEST_F(ShellSettings, OpenPanelFreezesPlayAfterItsGrowAndRefusesPresses) {
  reachMenu();
  eng::SceneObject& mover = engine->create("Mover");
  eng::SceneObject& target = engine->create("Target");
  target.setLocalPosition({-5, -1, 0});  // clear of the menu's buttons
  target.add<eng::BoxCollider>().size = {2, 2};
  auto& counter = target.add<PressCounter>();
  engine->tweens().moveLocal(mover, {10, 0, 0}, 2);
  seconds(0.5f);
  tapObject("Target");
  ASSERT_EQ(counter.presses, 1);

  float before = mover.localPosition().x;
  int voices = audio.audibleVoices();
  tapSettings("SettingsButton");  // two frames
  EXPECT_TRUE(SettingHandler::instance->settingCheck);
  EXPECT_TRUE(engine->audioDevice().listenerPaused());
  EXPECT_EQ(audio.audibleVoices(), voices + 1) << "the click sounds through the pause, with the music";
  EXPECT_EQ(engine->time().timeScale, 1) << "the board is still growing";
  seconds(0.25f);
  EXPECT_GT(mover.localPosition().x, before) << "the tween ran on during the grow";
  EXPECT_EQ(engine->time().timeScale, 0);
  EXPECT_EQ(at("Settings/Panel/Board")->localScale().x, 1);
  float frozen = mover.localPosition().x;
  seconds(1);
  EXPECT_EQ(mover.localPosition().x, frozen);
  tapObject("Target");
  EXPECT_EQ(counter.presses, 1) << "the panel takes the press";
  EXPECT_TRUE(SettingHandler::inputLocked());

  tapSettings("Close");
  EXPECT_FALSE(SettingHandler::instance->settingCheck);
  EXPECT_EQ(engine->time().timeScale, 1);
  EXPECT_FALSE(engine->audioDevice().listenerPaused());
  seconds(0.3f);
  EXPECT_FALSE(activeAt("Settings/Panel"));
  EXPECT_GT(mover.localPosition().x, frozen);
  seconds(2);
  EXPECT_EQ(mover.localPosition().x, 10);
}

// A quick close during the grow: the grow's late completion must not freeze the game behind a closed
// panel.
TEST_F(ShellSettings, QuickCloseDuringTheGrowLeavesTheGameRunning) {
  reachMenu();
  press(screenOf(*at("Settings/SettingsButton")));
  frames(1);
  release(screenOf(*at("Settings/SettingsButton")));
  frames(5);  // 0.1 s into the 0.2 s grow
  ASSERT_TRUE(SettingHandler::inputLocked());
  tapSettings("Close");
  EXPECT_FALSE(SettingHandler::inputLocked());
  seconds(1);
  EXPECT_EQ(engine->time().timeScale, 1);
  EXPECT_FALSE(activeAt("Settings/Panel"));

  openSettings();  // and it opens normally afterwards
  EXPECT_EQ(engine->time().timeScale, 0);
  EXPECT_EQ(at("Settings/Panel/Board")->localScale().x, 1);
}

TEST_F(ShellSettings, HomeGoesToTheMenuThroughTheLoadingScreen) {
  reachMenu();
  tapObject("PlayButton");
  ASSERT_TRUE(runUntilScene(scene::CakeBaking, 6));
  frames(2);
  openSettings();
  ASSERT_EQ(engine->time().timeScale, 0);
  tapSettings("Home");  // the panel's scene ends with this tap
  ASSERT_TRUE(runUntilScene(scene::Loading, 1));
  EXPECT_EQ(engine->time().timeScale, 1);
  EXPECT_FALSE(engine->audioDevice().listenerPaused());
  EXPECT_EQ(game::LoadingScreen::count, scene::MainMenu);
  EXPECT_NEAR(framesUntilScene(scene::MainMenu, 5), 241, 2);
}

}  // namespace

// The button that leaves a scene is heard to its end: its one-shot is let go with the scene, not cut,
// while a looping sound of the scene stops with it.
TEST_F(ShellSettings, TheSoundOfTheButtonThatLeavesASceneIsNotCut) {
  reachMenu();
  tapObject("PlayButton");
  ASSERT_TRUE(runUntilScene(scene::Loading, 2));
  int popStops = 0, popPlays = 0;
  for (const auto& e : audio.events)
    if (e.clip == "pop") (e.kind == eng::RecordingAudioDevice::Event::Stop ? popStops : popPlays)++;
  EXPECT_EQ(popPlays, 1);
  EXPECT_EQ(popStops, 0);
  EXPECT_GE(audio.audibleVoices(), 2);  // the pop and the music
}
