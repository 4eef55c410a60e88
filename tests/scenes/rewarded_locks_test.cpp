// The cake's locks as the stored keys leave them, and the dialog without a network.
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
