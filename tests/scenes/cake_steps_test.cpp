// The cake's own steps: the guards that let one tag serve two eggs and one spoon two stages, the shape
// choice, and the milk sound with sound switched off. Driven through pointer events on the real scene.
#include "base/sound_manager.h"
#include "engine/core/trace.h"
#include "tests/scenes/cake_fixture.h"

namespace {

using test::CakeFixture;

class CakeSteps : public CakeFixture {
 protected:
  static void expectNear(eng::Vec3 a, eng::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  }
};

TEST_F(CakeSteps, TheSecondEggBecomesDraggableOnlyWithTheCounterAtOne) {
  startCake();
  ASSERT_TRUE(playUntil([&] { return draggable(cake().egg1); }));
  EXPECT_EQ(cake().eggCounter, 0);
  EXPECT_TRUE(shown(cake().eggIndicator));
  EXPECT_FALSE(draggable(cake().egg2));

  ASSERT_TRUE(player->act());  // the first egg onto the bowl
  EXPECT_FALSE(draggable(cake().egg1));
  EXPECT_FALSE(shown(cake().eggIndicator));
  seconds(2);  // cracking: the counter has not moved and the second egg waits
  EXPECT_EQ(cake().eggCounter, 0);
  EXPECT_FALSE(draggable(cake().egg2));

  ASSERT_TRUE(runUntil([&] { return draggable(cake().egg2); }, 5));
  EXPECT_EQ(cake().eggCounter, 1);
  EXPECT_TRUE(shown(cake().eggIndicator));
  EXPECT_TRUE(shown(cake().bowlEgg1));
  EXPECT_FALSE(shown(cake().brokenegg1));
  EXPECT_FALSE(shown(cake().innerEgg1));

  ASSERT_TRUE(player->act());  // the second egg: egg2Collision, by the guard
  ASSERT_TRUE(runUntil([&] { return shown(cake().bowlEgg2); }, 5));
  EXPECT_TRUE(shown(cake().bowlEgg1));
  EXPECT_EQ(cake().eggCounter, 1);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

TEST_F(CakeSteps, TheSpoonScoopsOnlyFromTheSugarBowlAndPoursOnlyIntoTheBowl) {
  startCake();
  ASSERT_TRUE(playUntil([&] { return draggable(cake().spoon); }));
  eng::Vec3 emptyRest = of(cake().spoon)->position();
  eng::Vec2 mixingBowl = {of(cake().bowl)->position().x, -1.3f};
  eng::Vec2 sugarBowl = {3.96f, -1.9f};

  // Empty: the mixing bowl does not take it.
  dragTo(cake().spoon, mixingBowl);
  frames(1);
  EXPECT_EQ(cake().spoonCounter, 0);
  EXPECT_EQ(of(cake().spoon)->position(), emptyRest);
  EXPECT_EQ(orderOf(cake().spoon), 5);
  EXPECT_TRUE(shown(cake().emptySpoonIndicator));

  dragTo(cake().spoon, sugarBowl);
  EXPECT_EQ(cake().spoonCounter, 1);  // at once, on the hit
  EXPECT_FALSE(shown(cake().emptySpoonIndicator));

  ASSERT_TRUE(runUntil([&] { return draggable(cake().spoon); }, 5));
  EXPECT_TRUE(shown(cake().filledSpoonIndicator));
  EXPECT_EQ(orderOf(cake().spoonSugar), 16);

  // Full: let go away from the bowl, then over the sugar bowl; it comes back each time.
  for (eng::Vec2 away : {eng::Vec2{0, 3}, sugarBowl}) {
    dragTo(cake().spoon, away);
    frames(1);
    expectNear(of(cake().spoon)->position(), {4.44f, 1.99f, 0});
    EXPECT_EQ(orderOf(cake().spoon), 15);
    EXPECT_TRUE(shown(cake().filledSpoonIndicator));
    EXPECT_TRUE(draggable(cake().spoon));
  }

  dragTo(cake().spoon, mixingBowl);
  EXPECT_FALSE(draggable(cake().spoon));
  EXPECT_FALSE(shown(cake().filledSpoonIndicator));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

TEST_F(CakeSteps, ShapeOneThenShapeZeroShowsOnlyZeroDroppingInAgain) {
  startCake();
  ASSERT_TRUE(playUntil([&] { return tappable(options(0)[0].get()); }));
  tapOption(0, 1);
  seconds(1);
  tapOption(0, 0);

  for (int i : {1, 2}) {
    EXPECT_FALSE(shown(cake().cakes[static_cast<size_t>(i)])) << i;
    EXPECT_FALSE(shown(cake().cakeLowerPart[static_cast<size_t>(i)])) << i;
    EXPECT_FALSE(shown(cake().cakeUpperPart[static_cast<size_t>(i)])) << i;
  }
  expectNear(of(cake().cakeLowerPart[1])->position(), {0, 14.88f, 0});
  expectNear(of(cake().cakeUpperPart[1])->position(), {0.03f, 16.7f, 0});
  EXPECT_TRUE(shown(cake().cakes[0]));
  EXPECT_GT(of(cake().cakeLowerPart[0])->position().y, 10);  // on its way down from above
  EXPECT_EQ(game::CakeBakingScene::finalCakeNumber, 0);
  EXPECT_EQ(cake().activeCakeNumber, 0);
  EXPECT_TRUE(options(0)[1]->interactable);
  EXPECT_FALSE(options(0)[0]->interactable);

  seconds(1.5f);  // landed (0.5 s), the top on it (0.3 s), the wobble over (0.3 s)
  expectNear(of(cake().cakeLowerPart[0])->localPosition(), {0, 0, 0});
  expectNear(of(cake().cakeUpperPart[0])->localPosition(), {0.03f, 1.83f, 0});
  EXPECT_EQ(of(cake().cakeUpperPart[0])->localScale(), (eng::Vec3{1, 1, 1}));
  EXPECT_EQ(of(cake().cakeLowerPart[0])->localScale(), (eng::Vec3{1, 1, 1}));
}

struct SoundCase {
  const char* name;
  int storedSound;     // 1 off, 2 on, at the start
  bool offDuringPour;  // sound switched off in the settings while the milk pours
  int milkPlays, milkStops;
  friend void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }
};
class CakeMilkSound : public CakeFixture, public ::testing::WithParamInterface<SoundCase> {};

// The milk is the one sound stopped only while sound is on: switched off while it pours, it is left to
// play out (the other sounds are stopped whatever the switch says).
TEST_P(CakeMilkSound, TheMilkSoundIsStartedAndStoppedOnlyWithSoundOn) {
  const SoundCase& c = GetParam();
  storeBeforeStart("Sound", c.storedSound);
  int stops = 0;  // the milk sound's source told to stop while playing (the trace's account)
  eng::Trace::global().setSink([&](const nlohmann::json& e) {
    stops += e.value("event", "") == "sound" && e.value("action", "") == "stop" && e.value("clip", "") == "pour_liquid";
  });
  startCake();
  EXPECT_EQ(game::SoundManager::isSound, c.storedSound == 2);
  ASSERT_TRUE(playUntil([&] { return of(cake().bowlMilk)->localScale().y > 0.1f; }));  // pouring
  if (c.offDuringPour) {
    tapOn(*find("SettingsButton"));
    seconds(0.5f);
    eng::SceneObject* on = find("SoundOn");
    eng::SceneObject* off = find("SoundOff");
    tapOn(on && on->activeInHierarchy() ? *on : *off);
    ASSERT_FALSE(game::SoundManager::isSound);
    tapOn(*find("Close"));
  }
  ASSERT_TRUE(playUntil([&] { return draggable(cake().egg1); }));  // the pour is over
  eng::Trace::global().setSink(nullptr);
  EXPECT_EQ(audio.countPlays("pour_liquid"), c.milkPlays);
  EXPECT_EQ(stops, c.milkStops);
  EXPECT_EQ(of(cake().bowlMilk)->localScale().y, 1);  // the step ran all the same
}

INSTANTIATE_TEST_SUITE_P(Switch, CakeMilkSound,
                         ::testing::Values(SoundCase{"Off", 1, false, 0, 0}, SoundCase{"On", 2, false, 1, 1},
                                           SoundCase{"SwitchedOffWhilePouring", 2, true, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
