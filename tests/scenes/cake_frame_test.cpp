// The recipe frame as the cake scene shows it: the ad background, the blender's vibration and the input
// lock of the settings panel, the stopwatch's countdown, and the decoration choices.
#include "app/loading_screen.h"
#include "app/setting_handler.h"
#include "engine/components/animator.h"
#include "engine/core/scheduler.h"
#include "tests/scenes/cake_fixture.h"

namespace {

using test::CakeFixture;

class CakeFrame : public CakeFixture {
 protected:
  void tapNamed(const char* name) {
    eng::SceneObject* o = find(name);
    ASSERT_NE(o, nullptr) << name;
    tapOn(*o);
  }
  void openSettings() { tapNamed("SettingsButton"); }
  void closeSettings() { tapNamed("Close"); }
};

class CakeAdBackground : public CakeFrame, public ::testing::WithParamInterface<bool> {};

TEST_P(CakeAdBackground, ShowsOnlyWithANetwork) {
  device.reachable = GetParam();
  startCake();
  EXPECT_EQ(shown(cake().ad.adBg), GetParam());
  seconds(5);
  EXPECT_EQ(shown(cake().ad.adBg), GetParam());
}

INSTANTIATE_TEST_SUITE_P(OnlineAndOffline, CakeAdBackground, ::testing::Bool());

TEST_F(CakeFrame, TheBlenderVibratesEveryFrameExceptWhileTheSettingsPanelIsOpen) {
  startCake();
  ASSERT_TRUE(playUntil([&] { return applianceReady("BlenderButton"); }));
  EXPECT_EQ(device.vibrations, 0);
  ASSERT_TRUE(player->act());  // tap: the blender runs
  EXPECT_TRUE(cake().vibration.vibrationCheck);
  for (int f = 0; f < 60; ++f) {
    int before = device.vibrations;
    frames(1);
    ASSERT_EQ(device.vibrations, before + 1) << "frame " << f;
  }
  openSettings();
  ASSERT_TRUE(game::SettingHandler::inputLocked());
  int held = device.vibrations;
  seconds(3);  // the game stands still (time scale 0) and nothing vibrates
  EXPECT_EQ(device.vibrations, held);
  EXPECT_TRUE(cake().vibration.vibrationCheck);
  closeSettings();
  int resumed = device.vibrations;
  frames(30);
  EXPECT_EQ(device.vibrations, resumed + 30);
  // The blender stops 5 s of game time after the tap; then no more vibration.
  ASSERT_TRUE(runUntil([&] { return !cake().vibration.vibrationCheck; }, 6));
  int after = device.vibrations;
  frames(60);
  EXPECT_EQ(device.vibrations, after);
}

// A finger already on the milk when the settings panel opens (its dim cannot block that press): while
// the panel is open the drag changes nothing, even over the bowl, and the milk stays where it was,
// raised and without its hint, until the next press and release after the panel has closed.
TEST_F(CakeFrame, NothingMovesWhileTheSettingsPanelIsOpen) {
  startCake();
  eng::Vec3 rest = of(cake().milk)->position();
  eng::Vec2 from = screenOf(*of(cake().milk));
  eng::Vec2 held = {from.x - 40, from.y - 40};
  press(from);
  frames(1);
  move(held);
  frames(1);
  eng::Vec3 dragged = of(cake().milk)->position();
  ASSERT_NE(dragged, rest);
  // The gear cannot be pressed by a second finger (one finger drives the pointer): open it as its tap does.
  eng::SceneObject* settings = find("Settings");
  ASSERT_NE(settings, nullptr);
  eng::sendMessage(*settings, "OnClick_SettingButton", {});
  ASSERT_TRUE(game::SettingHandler::inputLocked());
  eng::Vec2 bowl = engine->worldToScreen({of(cake().bowl)->position().x, -1.3f});
  for (int i = 1; i <= 20; ++i) {
    move({held.x + (bowl.x - held.x) * i / 20, held.y + (bowl.y - held.y) * i / 20});
    frames(1);
  }
  release(bowl);
  frames(1);
  EXPECT_EQ(of(cake().milk)->position(), dragged);
  EXPECT_TRUE(draggable(cake().milk));
  EXPECT_FALSE(shown(cake().milkIndicator));
  EXPECT_EQ(orderOf(cake().milk), 16);
  closeSettings();
  seconds(0.3f);  // the panel has shrunk away
  tapOn(*of(cake().milk));
  EXPECT_EQ(of(cake().milk)->position(), rest);
  EXPECT_TRUE(shown(cake().milkIndicator));
  dragTo(cake().milk, {of(cake().bowl)->position().x, -1.3f});
  EXPECT_FALSE(draggable(cake().milk));  // taken by the bowl
}

struct CountdownCase {
  float start;                     // the scene's remainingTime
  std::vector<std::string> texts;  // what the stopwatch shows, in order, once it runs
  friend void PrintTo(const CountdownCase& c, std::ostream* os) { *os << "from " << c.start; }
};
class CakeCountdown : public CakeFrame, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(CakeCountdown, TheTextCountsDownToZeroWhileTheFifteenSecondFillEndsTheRun) {
  startCake();
  EXPECT_EQ(cake().stopwatch.remainingTime, 15);  // as the scene sets it
  ASSERT_TRUE(playUntil([&] { return applianceReady("OnButton"); }));
  cake().stopwatch.remainingTime = GetParam().start;
  ASSERT_TRUE(player->act());  // switch the microwave on
  ASSERT_TRUE(runUntil([&] { return cake().stopwatch.timeCheck; }, 3));
  std::vector<std::string> seen;
  int runFrames = 0;
  while (cake().stopwatch.timeCheck && runFrames < 60 * 20) {
    frames(1);
    ++runFrames;
    const std::string& t = cake().stopwatch.watchText->text;
    if (seen.empty() || seen.back() != t) seen.push_back(t);
  }
  EXPECT_EQ(seen, GetParam().texts);
  EXPECT_NEAR(runFrames / 60.0f, 15, 0.05f);  // the fill, not the text, decides the end
  seconds(2);
  EXPECT_EQ(cake().stopwatch.watchText->text, "0");
  EXPECT_EQ(audio.countPlays("microwave_ding"), 1);
}

std::vector<std::string> countFrom(int n) {
  std::vector<std::string> v;
  for (int i = n; i >= 0; --i) v.push_back(std::to_string(i));
  return v;
}
INSTANTIATE_TEST_SUITE_P(SceneValueAndShort, CakeCountdown,
                         ::testing::Values(CountdownCase{15, countFrom(14)}, CountdownCase{4, countFrom(3)}),
                         [](const auto& info) { return "From" + std::to_string(static_cast<int>(info.param.start)); });

TEST_F(CakeFrame, ChoosingAgainFreesTheOldOptionAndNextShowsOnlyAfterAChoice) {
  storeBeforeStart("LockCake1", 1);  // cream 2 was unlocked in an earlier run
  startCake();
  ASSERT_TRUE(playUntil([&] { return tappable(options(0)[0].get()); }));
  EXPECT_FALSE(shown(cake().decoration.nextButton));
  tapOption(0, 1);
  EXPECT_TRUE(shown(cake().decoration.nextButton));
  tapNamed("NextButton");
  EXPECT_FALSE(shown(cake().decoration.nextButton));
  EXPECT_EQ(cake().decoration.decorationActivityCounter, 1);

  // The cream options can be chosen once the scroller has settled; the next button waits for a choice.
  ASSERT_TRUE(runUntil([&] { return tappable(options(1)[2].get()); }, 5));
  EXPECT_FALSE(shown(cake().decoration.nextButton));
  // Once they react, a hint points at the options; the chosen one wears a ring, not the grey of a switch.
  auto chosenRing = [&](int i) {
    return shown(options(1)[static_cast<size_t>(i)]->object().findChild("Chosen")->ref());
  };
  eng::SceneObject* hint = cake().decoration.layers[1].scroller.get()->findChild("Hint");
  EXPECT_TRUE(shown(hint->ref()));
  tapOption(1, 2);
  seconds(0.5f);
  tapOption(1, 0);
  // The hand has moved on from the options to the next button.
  EXPECT_TRUE(shown(hint->ref()));
  EXPECT_EQ(hint->parent(), cake().decoration.nextButton.get());
  EXPECT_TRUE(chosenRing(0));
  EXPECT_FALSE(chosenRing(2));
  EXPECT_EQ(options(1)[0]->disabledTint.r, 1);
  EXPECT_TRUE(options(1)[2]->interactable);
  EXPECT_FALSE(options(1)[0]->interactable);
  EXPECT_TRUE(options(1)[1]->interactable);
  EXPECT_EQ(game::CakeBakingScene::finalCreamNumber, 0);
  EXPECT_TRUE(shown(cake().cakeCreams[0]));
  EXPECT_FALSE(shown(cake().cakeCreams[2]));
  EXPECT_TRUE(shown(cake().decoration.nextButton));
  seconds(0.5f);  // the squash is over: full height again
  EXPECT_FLOAT_EQ(of(cake().cakes[1])->localScale().y, 1);
  EXPECT_FLOAT_EQ(of(cake().cakeCreams[0])->localScale().y, 1);
  EXPECT_EQ(game::CakeBakingScene::finalCakeNumber, 1);
}

// With sound off nothing plays, every step runs all the same, and the last tap still goes on to the puzzle
// through the loading screen.
TEST_F(CakeFrame, WithSoundOffTheWholeCakeRunsSilentlyToThePuzzle) {
  storeBeforeStart("Sound", 1);
  startCake();
  ASSERT_TRUE(playUntil([&] { return engine->activeSceneIndex() == 2; }, 200)) << errorsText();
  EXPECT_EQ(game::LoadingScreen::count, 12);
  EXPECT_TRUE(game::LoadingScreen::AdShowCheck);
  int plays = 0;
  for (auto& e : audio.events) plays += e.kind == eng::RecordingAudioDevice::Event::Play ? 1 : 0;
  EXPECT_EQ(plays, 0);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
