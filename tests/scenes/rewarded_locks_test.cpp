// The cake's locks as the stored keys leave them, the dialog without a network, and a lock that waits
// below the screen.
#include "app/setting_handler.h"
#include "engine/components/ui_elements.h"
#include "tests/scenes/cake_fixture.h"
#include "tests/scenes/rewarded_fixture.h"

namespace {

struct StoredCase {
  const char* name;
  friend void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }
  const char* key;  // written before the game starts; nullptr: a first run
  int value;
  bool shown[4];  // locks 0..3 when the scene has started
};

const StoredCase kStoredCases[] = {
    {"FirstRunShowsEveryLock", nullptr, 0, {true, true, true, true}},
    {"UnlockedTwoStaysHidden", "LockCake2", 1, {true, true, false, true}},
    {"OtherValueKeepsTheLayout", "LockCake3", 7, {true, true, true, false}},  // laid out hidden
};

class RewardedLocks : public test::CakeFixture, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(RewardedLocks, EachLockFollowsItsStoredKey) {
  const StoredCase& c = GetParam();
  if (c.key) storeBeforeStart(c.key, c.value);
  startCake();
  test::RewardedCakeSteps steps{*engine, *player};
  ASSERT_EQ(steps.handler().locks.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(steps.lock(i)->activeSelf(), c.shown[i]) << "lock " << i;
  EXPECT_EQ(steps.handler().keyFor(12), "LockCake12");
}

INSTANTIATE_TEST_SUITE_P(Stored, RewardedLocks, ::testing::ValuesIn(kStoredCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RewardedParkedLock : public test::CakeFixture {};

// The decoration scroller waits below the screen until its layer, its locks with it, where the settings
// panel's dim does not reach. The monkey's route: the gear, and two frames after its click a tap at the
// parked lock while the panel grows. That tap opened the dialog over the opening panel.
TEST_F(RewardedParkedLock, APressBelowTheScreenDoesNotReachItWhileTheSettingsPanelOpens) {
  startCake();
  test::RewardedCakeSteps steps{*engine, *player};
  eng::SceneObject* lock = steps.lock(3);
  ASSERT_TRUE(lock && lock->activeInHierarchy());
  eng::Vec2 at = screenOf(*lock);
  ASSERT_GT(at.y, engine->screenSize().y) << "the decoration scroller is parked below the screen";
  eng::Vec2 gear = screenOf(*find("SettingsButton"));
  press(gear);
  frames(1);
  release(gear);
  frames(2);
  ASSERT_TRUE(game::SettingHandler::inputLocked());
  press(at);
  frames(1);
  release(at);
  frames(1);
  EXPECT_FALSE(steps.panel(steps.handler().watchadPanel));
  EXPECT_EQ(lock->get<eng::Button>()->clicks(), 0);
  seconds(0.5f);
  tapObject("Close");
  seconds(0.5f);
  EXPECT_FALSE(game::SettingHandler::inputLocked());
  EXPECT_EQ(engine->time().timeScale, 1);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

class RewardedOffline : public test::CakeFixture {};

TEST_F(RewardedOffline, YesWithoutANetworkShowsTheErrorForTwoSecondsOfGameTime) {
  device.reachable = false;
  startCake();
  test::RewardedCakeSteps steps{*engine, *player};
  ASSERT_TRUE(steps.playToLock(0));
  steps.tapLock(0);
  auto& h = steps.handler();
  EXPECT_EQ(h.buttonCounter, 0);
  ASSERT_TRUE(steps.panel(h.watchadPanel));
  steps.tapNamed("No");  // no: the dialog just closes
  EXPECT_FALSE(steps.panel(h.watchadPanel));
  steps.tapLock(0);
  steps.tapNamed("Yes");
  EXPECT_FALSE(steps.panel(h.watchadPanel));
  EXPECT_TRUE(steps.panel(h.networkErrorPanel));
  seconds(1.5f);
  EXPECT_TRUE(steps.panel(h.networkErrorPanel));
  seconds(0.6f);
  EXPECT_FALSE(steps.panel(h.networkErrorPanel));
  EXPECT_TRUE(steps.lock(0)->activeSelf());
  EXPECT_EQ(test::RewardedCakeSteps::stored(prefsDir, "LockCake0"), 0);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
