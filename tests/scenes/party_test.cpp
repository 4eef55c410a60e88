// The party on its real content: the desserts as the recipes' final choices left them (variant 0 for a
// dessert not made in this run), the replay and home buttons after 10 s of scaled time and never while
// the settings panel is open, and the two ways out through the loading screen.
#include <string>

#include "app/loading_screen.h"
#include "base/scene_index.h"
#include "engine/components/audio_source.h"
#include "engine/components/sprite_renderer.h"
#include "engine/render/sprite_catalog.h"
#include "recipes/cake/cake_baking_scene.h"
#include "recipes/milkshake/milkshake_scene.h"
#include "tests/scenes/app_shell_support.h"
#include "tests/support/scene_play.h"

namespace {

using game::LoadingScreen;
namespace scene = game::scene;

class Party : public test::ShellTest {
 protected:
  void startParty() {
    startAt(scene::Party);
    ASSERT_TRUE(runUntilScene(scene::Party));
  }
  bool active(const std::string& path) const {
    eng::SceneObject* o = at(path);
    return o && o->activeInHierarchy();
  }
  std::string spriteAt(const std::string& path) const {
    eng::SceneObject* o = at(path);
    auto* s = o ? o->get<eng::SpriteRenderer>() : nullptr;
    const eng::SpriteInfo* info = s ? engine->sprites().info(s->sprite) : nullptr;
    return info ? info->name : "(none)";
  }
  // Exactly variant `n` of a list of laid-out variants is shown.
  void expectOnly(const std::string& prefix, int n, int count) const {
    for (int i = 0; i < count; ++i)
      EXPECT_EQ(active(prefix + std::to_string(i)), i == n) << prefix << i << " with choice " << n;
  }
  bool panelShown() const { return active("LevelComplete/Panel"); }
  // The party as the game reaches it: from the splash (the ad manager and the music player live from
  // there on) through the menu and the loading screen.
  void enterPartyFromTheGame() {
    reachMenu();
    game::goThrough(*engine, scene::Party);
    ASSERT_TRUE(runUntilScene(scene::Party, 6));
    frames(2);
  }
};

TEST_F(Party, StraightFromTheMilkshakeAtFirstLaunchTheOtherDessertsShowTheirFirstVariant) {
  startAt(scene::MilkShake);
  ASSERT_TRUE(runUntilScene(scene::MilkShake));
  test::ScenePlay play(
      *engine, [this] { frames(1); }, 3);
  ASSERT_TRUE(play.playUntil([&] { return engine->activeSceneIndex() == scene::Party && !engine->loadPending(); }, 300))
      << "stuck after " << play.autoplayer().lastAction();
  frames(2);

  expectOnly("CakeStand/Shape", 0, 3);
  expectOnly("CakeStand/Cream", 0, 3);
  expectOnly("CakeStand/Topping", 0, 3);
  EXPECT_EQ(spriteAt("CupCake/Sheet"), "cupcake/sheet_0");
  EXPECT_EQ(spriteAt("CupCake/Cream"), "cupcake/cream_0");
  EXPECT_EQ(spriteAt("CupCake/Sprinkle"), "cupcake/sprinkle_0");
  EXPECT_EQ(spriteAt("DonutPlate/Donut/Cream"), "donut_decor/cream_0");
  EXPECT_EQ(spriteAt("DonutPlate/Donut/Nuts"), "donut_decor/nuts_0");
  EXPECT_EQ(spriteAt("DonutPlate/Donut/Sprinkles"), "donut_decor/sprinkles_0");

  // The milkshake as it was made (its own record of the fruit and the three layers).
  using game::MilkShakeScene;
  EXPECT_EQ(play.autoplayer().choices().at("OnClick_Fruit") == 1, MilkShakeScene::finalShakeNumber == 0);
  EXPECT_EQ(active("Glass/ShakeStrawberry"), MilkShakeScene::finalShakeNumber == 0);
  EXPECT_EQ(active("Glass/ShakeBanana"), MilkShakeScene::finalShakeNumber == 1);
  EXPECT_EQ(spriteAt("Glass/Straw"), "milkshake/straw_" + std::to_string(MilkShakeScene::finalStrawNumber));
  EXPECT_EQ(spriteAt("Glass/Cream"), "milkshake/cream_" + std::to_string(MilkShakeScene::finalCreamNumber));
  EXPECT_EQ(spriteAt("Glass/Sticker"), "milkshake/sticker_" + std::to_string(MilkShakeScene::finalStickerNumber));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// The panel comes 10 s of scaled time after the scene was made. The settings panel stops the time once
// its 0.2 s grow is over, so opening it holds the panel back until it is closed; opened just before the
// 10 s are up (the time still runs while it grows), the panel waits for the close as well.
TEST_F(Party, TheButtonsComeAfterTenSecondsOfScaledTimeAndNeverWhileTheSettingsAreOpen) {
  struct Case {
    float settingsAt;  // seconds after the start when the settings are opened; < 0 never
  };
  for (Case c : {Case{-1}, Case{5}, Case{9.9f}}) {
    SCOPED_TRACE("settings opened at " + std::to_string(c.settingsAt));
    startParty();
    if (c.settingsAt < 0) {
      seconds(9.9f);
      EXPECT_FALSE(panelShown());
      seconds(0.2f);
      EXPECT_TRUE(panelShown());
    } else {
      seconds(c.settingsAt);
      tapObject("SettingsButton");
      seconds(30);
      EXPECT_FALSE(panelShown()) << "the panel came while the settings were open";
      tapObject("Close");
      float left = 10 - c.settingsAt;
      if (left > 0.5f) {
        seconds(left - 0.3f);
        EXPECT_FALSE(panelShown());
      }
      seconds(0.5f);
      EXPECT_TRUE(panelShown());
    }
    EXPECT_EQ(errorCount(), 0) << errorsText();
    TearDown();
    SetUp();
  }
}

// Replay leads to the cake and home to the main menu, each through the loading screen, which shows an
// interstitial once the cake has started in this process; neither button changes AdShowCheck.
TEST_F(Party, TheButtonsLeaveThroughTheLoadingScreen) {
  struct Case {
    const char* button;
    int target;
    bool adShowCheck;
  };
  for (Case c : {Case{"Replay", scene::CakeBaking, true}, Case{"MainMenu", scene::MainMenu, true},
                 Case{"Replay", scene::CakeBaking, false}}) {
    SCOPED_TRACE(std::string(c.button) + (c.adShowCheck ? " after the cake" : " at first launch"));
    enterPartyFromTheGame();
    LoadingScreen::AdShowCheck = c.adShowCheck;  // as the cake leaves it when it has started
    seconds(10.2f);
    ASSERT_TRUE(panelShown());
    tapObject(c.button);
    ASSERT_TRUE(runUntilScene(scene::Loading, 1));
    EXPECT_EQ(LoadingScreen::count, c.target);
    EXPECT_EQ(LoadingScreen::AdShowCheck, c.adShowCheck);
    int shownBefore = adCalls("fullScreenShown");
    ASSERT_TRUE(runUntilScene(c.target, 6));
    frames(2);
    EXPECT_EQ(LoadingScreen::loadingCounter, c.adShowCheck ? 1 : 0);
    EXPECT_EQ(adCalls("fullScreenShown") - shownBefore, c.adShowCheck ? 1 : 0);
    EXPECT_EQ(errorCount(), 0) << errorsText();
    TearDown();
    SetUp();
  }
}

// Two taps in the same frame, on both buttons or on one twice: the first way out is the one taken, and
// the loading screen is entered once.
TEST_F(Party, TwoQuickTapsLeaveOnceByTheFirstButton) {
  struct Case {
    const char* first;
    const char* second;
    int target;
  };
  for (Case c : {Case{"Replay", "MainMenu", scene::CakeBaking}, Case{"MainMenu", "Replay", scene::MainMenu},
                 Case{"Replay", "Replay", scene::CakeBaking}}) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    startParty();
    seconds(10.2f);
    ASSERT_TRUE(panelShown());
    int loads = 0;
    engine->onSceneLoaded = [&](int index) { loads += index == scene::Loading; };
    for (const char* button : {c.first, c.second}) {
      eng::Vec2 at = screenOf(*find(button));
      engine->pointerDown(0, at);
      engine->pointerUp(0, at);
    }
    frames(1);
    ASSERT_EQ(engine->activeSceneIndex(), scene::Loading);
    EXPECT_EQ(LoadingScreen::count, c.target);
    ASSERT_TRUE(runUntilScene(c.target, 6));
    seconds(1);
    EXPECT_EQ(engine->activeSceneIndex(), c.target);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(errorCount(), 0) << errorsText();
    TearDown();
    SetUp();
  }
}

// The choices of this run pick the variants; a choice the party has no picture for is a content fault,
// logged, and the dessert still stands on the table in its first variant.
TEST_F(Party, EachChoiceShowsItsVariantAndAMissingOneFallsBackToTheFirst) {
  game::CakeBakingScene::finalCakeNumber = 2;
  game::CakeBakingScene::finalCreamNumber = 1;
  game::CakeBakingScene::finalSprinkleNumber = 7;  // no such topping
  game::MilkShakeScene::finalShakeNumber = 1;
  game::MilkShakeScene::finalStickerNumber = 2;
  startParty();
  expectOnly("CakeStand/Shape", 2, 3);
  expectOnly("CakeStand/Cream", 1, 3);
  expectOnly("CakeStand/Topping", 0, 3);
  EXPECT_TRUE(active("Glass/ShakeBanana"));
  EXPECT_FALSE(active("Glass/ShakeStrawberry"));
  EXPECT_EQ(spriteAt("Glass/Sticker"), "milkshake/sticker_2");
  EXPECT_EQ(errorCount(), 1);
  EXPECT_NE(errorsText().find("cakeSprinkles has no entry 7"), std::string::npos) << errorsText();
}

// The party's own tune stands in for the game's music, and the music switch silences it.
TEST_F(Party, ItsOwnTunePlaysInsteadOfTheGamesMusicAndFollowsTheMusicSwitch) {
  enterPartyFromTheGame();
  auto volume = [&](const std::string& name) { return engine->findByName(name)->get<eng::AudioSource>()->volume; };
  auto playing = [&](const std::string& name) {
    return engine->findByName(name)->get<eng::AudioSource>()->isPlaying();
  };
  EXPECT_TRUE(playing("PartyMusic"));
  EXPECT_EQ(volume("PartyMusic"), 1);
  EXPECT_EQ(volume("BackgroundMusic"), 0);
  tapObject("SettingsButton");
  seconds(0.5f);
  tapObject("MusicOn");  // music off
  frames(2);
  EXPECT_EQ(volume("PartyMusic"), 0);
  EXPECT_EQ(volume("BackgroundMusic"), 0);
  tapObject("MusicOff");  // on again: one tune, the party's
  frames(2);
  EXPECT_EQ(volume("PartyMusic"), 1);
  EXPECT_EQ(volume("BackgroundMusic"), 0);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
