// Unlocking a cake option by watching a rewarded advertisement, with the ad manager on the simulated
// networks: the reward is stored for good, a failed reload after a secondary advertisement still unlocks,
// a callback that comes after the cake scene has ended does nothing, and no panel of the dialog lets a
// press through to the settings gear. The milkshake's and the donut's locks unlock the same way under
// their own keys.
#include "app/setting_handler.h"
#include "recipes/cake/cake_baking_scene.h"
#include "tests/scenes/ads_scene.h"
#include "tests/scenes/rewarded_fixture.h"

namespace {

using adsim::LoadOutcome;
using adsim::Network;
constexpr LoadOutcome F = LoadOutcome::Fill, N = LoadOutcome::NoFill;

class RewardedCake : public adstest::AdsSceneTest {
 protected:
  // The ad manager starts on its own scene 0; then the cake scene (or another) is entered.
  void startCakeWithAds(int index = 3) {
    startScenes(adstest::scene({adstest::managerObject()}));
    runStartUp(2);
    engine->loadScene(index);
    ASSERT_TRUE(runUntilScene(index));
    player = std::make_unique<test::ScenePlay>(*engine, [this] { frames(1); });
    steps = std::make_unique<test::RewardedCakeSteps>(test::RewardedCakeSteps{*engine, *player});
  }
  // The primary rewarded slot never loads, so the secondary placement is used; its reload after the show
  // comes out as `reload`.
  void secondaryOnly(LoadOutcome reload) {
    for (LoadOutcome o : {F, F, F, F, F, N}) adSim().forceNextLoad(Network::Primary, o);
    adSim().forceNextLoad(Network::Secondary, F);  // interstitial placement
    adSim().forceNextLoad(Network::Secondary, F);  // rewarded placement
    adSim().forceNextLoad(Network::Secondary, reload);
  }
  int stored(const char* key) const { return test::RewardedCakeSteps::stored(prefsDir, key); }
  bool shownPanel(eng::ObjectRef p) const { return steps->panel(p); }

  std::unique_ptr<test::ScenePlay> player;
  std::unique_ptr<test::RewardedCakeSteps> steps;
};

TEST_F(RewardedCake, AWatchedAdvertisementUnlocksLockTwoForGood) {
  startCakeWithAds();
  ASSERT_TRUE(steps->playToLock(2));
  steps->tapLock(2);
  auto& h = steps->handler();
  EXPECT_EQ(h.buttonCounter, 2);
  ASSERT_TRUE(shownPanel(h.watchadPanel));
  steps->tapNamed("Yes");
  ASSERT_TRUE(runUntil([&] { return !steps->lock(2)->activeSelf(); }, 5)) << errorsText();
  EXPECT_FALSE(shownPanel(h.watchadPanel));
  EXPECT_EQ(stored("LockCake2"), 1);
  EXPECT_EQ(stored("LockCake3"), 0);
  EXPECT_TRUE(steps->lock(3)->activeSelf());
  // The option under it can be chosen now (once the scroller has settled).
  eng::Button* option = game::CakeBakingScene::instance->decoration.layers[2].buttons[1].get();
  ASSERT_TRUE(runUntil([&] { return test::ScenePlay::tappable(option); }, 3));
  EXPECT_EQ(engine->input().pick(player->screenOf(option->object())), &option->object());

  engine->loadScene(3);  // the cake again
  ASSERT_TRUE(runUntilScene(3));
  frames(2);
  EXPECT_FALSE(steps->lock(2)->activeSelf());
  for (int i : {0, 1, 3}) EXPECT_TRUE(steps->lock(i)->activeSelf()) << i;
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// The other recipes' locks on the same mechanism, each with its own key prefix: the lock's dialog, a
// watched advertisement, the option under the lock open to a tap and the key stored for the next visit.
struct UnlockCase {
  const char* name;
  int scene;
  int lock;
  const char* key;
  friend void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }
};

const UnlockCase kUnlockCases[] = {
    {"MilkShake", 9, 1, "LockShake1"},
    {"DonutDecor", 8, 2, "LockDonut2"},
};

class RewardedRecipes : public RewardedCake, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(RewardedRecipes, AWatchedAdvertisementUnlocksTheOptionUnderTheLock) {
  const UnlockCase& c = GetParam();
  startCakeWithAds(c.scene);
  ASSERT_TRUE(steps->playToLock(c.lock)) << "stuck after " << player->autoplayer().lastAction();
  steps->tapLock(c.lock);
  auto& h = steps->handler();
  EXPECT_EQ(h.buttonCounter, c.lock);
  ASSERT_TRUE(shownPanel(h.watchadPanel));
  steps->tapNamed("Yes");
  ASSERT_TRUE(runUntil([&] { return !steps->lock(c.lock)->activeSelf(); }, 5)) << errorsText();
  EXPECT_FALSE(shownPanel(h.watchadPanel));
  EXPECT_EQ(stored(c.key), 1);
  for (int i = 0; i < static_cast<int>(h.locks.size()); ++i) {
    if (i == c.lock) continue;
    EXPECT_TRUE(steps->lock(i)->activeSelf()) << i;
    EXPECT_EQ(stored(h.keyFor(i).c_str()), 0) << i;
  }
  // The option the lock lay over takes a tap now (once its strip has settled).
  eng::SceneObject* under = steps->lock(c.lock)->parent()->findChild("Option2");
  ASSERT_NE(under, nullptr);
  eng::Button* option = under->get<eng::Button>();
  ASSERT_TRUE(runUntil([&] { return test::ScenePlay::tappable(option); }, 3));
  EXPECT_EQ(engine->input().pick(player->screenOf(*under)), under);

  engine->loadScene(c.scene);  // the next visit
  ASSERT_TRUE(runUntilScene(c.scene));
  frames(2);
  EXPECT_FALSE(steps->lock(c.lock)->activeSelf());
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(Scenes, RewardedRecipes, ::testing::ValuesIn(kUnlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedCake, ASecondaryAdvertisementWhoseReloadFailsUnlocksAndThenSaysNotAvailable) {
  secondaryOnly(N);
  startCakeWithAds();
  ASSERT_TRUE(steps->playToLock(0));
  steps->tapLock(0);
  steps->tapNamed("Yes");
  auto& h = steps->handler();
  ASSERT_TRUE(runUntil([&] { return shownPanel(h.adNotAvailablePanel); }, 5));
  EXPECT_FALSE(steps->lock(0)->activeSelf());  // the reward came first
  EXPECT_EQ(stored("LockCake0"), 1);
  EXPECT_FALSE(shownPanel(h.watchadPanel));
  seconds(2.1f);
  EXPECT_FALSE(shownPanel(h.adNotAvailablePanel));
}

TEST_F(RewardedCake, ACallbackAfterTheCakeSceneHasEndedDoesNothing) {
  adLatency = 1.5;  // the failing reload reports well after the reward
  secondaryOnly(N);
  startCakeWithAds();
  ASSERT_TRUE(steps->playToLock(0));
  steps->tapLock(0);
  steps->tapNamed("Yes");
  ASSERT_TRUE(runUntil([&] { return stored("LockCake0") == 1; }, 3));
  engine->loadScene(1);  // leave before the reload's failure arrives
  ASSERT_TRUE(runUntilScene(1));
  int before = adCalls("adFailedToLoad " + adstest::kSecRewarded);
  seconds(3);
  EXPECT_EQ(adCalls("adFailedToLoad " + adstest::kSecRewarded), before + 1);  // it did arrive
  EXPECT_EQ(find("NotAvailable"), nullptr);
  // The only error is the primary slot's forced failure at start-up.
  EXPECT_EQ(errorCount(), log->countContaining("Rewarded ad failed to load")) << errorsText();
}

// Each panel of the dialog, reached as a child reaches it: the lock's question, then "Yes" with the
// networks offline or with no advertisement to show.
struct PanelCase {
  const char* name;
  friend void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }
  bool offline;
  bool noFill;
  bool pressYes;
  eng::ObjectRef game::RewardedHandler::*panel;
  const char* closeButton;  // nullptr: the panel goes by itself after 2 s of game time
};

const PanelCase kPanelCases[] = {
    {"WatchAd", false, false, false, &game::RewardedHandler::watchadPanel, "No"},
    {"NoNetwork", true, false, true, &game::RewardedHandler::networkErrorPanel, nullptr},
    {"NotAvailable", false, true, true, &game::RewardedHandler::adNotAvailablePanel, nullptr},
};

class RewardedPanel : public RewardedCake, public ::testing::WithParamInterface<PanelCase> {};

// A panel of the dialog lies over the whole game, the settings gear included: a press on the gear opens
// nothing on top of it, and once the panel has gone the gear works again.
TEST_P(RewardedPanel, TheSettingsGearCannotBePressedThroughIt) {
  const PanelCase& c = GetParam();
  if (c.offline) {
    device.reachable = false;
    adConfig.offline = true;
  }
  if (c.noFill) adConfig.profile = adsim::Profile::NoFill;
  startCakeWithAds();
  ASSERT_TRUE(steps->playToLock(0));
  steps->tapLock(0);
  if (c.pressYes) steps->tapNamed("Yes");
  eng::ObjectRef panel = steps->handler().*c.panel;
  ASSERT_TRUE(runUntil([&] { return shownPanel(panel); }, 3));
  game::SettingHandler* settings = game::SettingHandler::instance;
  ASSERT_NE(settings, nullptr);
  steps->tapNamed("SettingsButton");
  seconds(0.5f);
  EXPECT_FALSE(shownPanel(settings->settingPanel));
  EXPECT_TRUE(shownPanel(panel));
  if (c.closeButton) steps->tapNamed(c.closeButton);
  ASSERT_TRUE(runUntil([&] { return !shownPanel(panel); }, 3));
  steps->tapNamed("SettingsButton");
  seconds(0.5f);
  EXPECT_TRUE(shownPanel(settings->settingPanel));
  EXPECT_TRUE(steps->lock(0)->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Panels, RewardedPanel, ::testing::ValuesIn(kPanelCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
