// The ad manager's placement rules: interstitial slots and their fall-backs, the rewarded slot and the
// secondary listener, banner states, the loading screen's rotation, late callbacks, the store link.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "ads/ad_callbacks.h"
#include "app/loading_screen.h"
#include "app/parental_gate.h"
#include "base/scene_index.h"
#include "engine/content/component_registry.h"
#include "engine/core/engine.h"
#include "tests/scenes/ads_scene.h"

using namespace adstest;
using adsim::LoadOutcome;
using adsim::Network;

namespace {

constexpr LoadOutcome F = LoadOutcome::Fill, N = LoadOutcome::NoFill;

// Primary loads at start-up come in this order: banner, custom banner, interstitials 1-3, rewarded.
void forcePrimary(adsim::AdSimulation& sim, std::vector<LoadOutcome> outcomes) {
  // Each call queues one outcome for one load, so position in the list matters: the third entry
  // decides interstitial 1 and the sixth the rewarded ad. {F, F, N, F, F, F} makes only
  // interstitial 1 fail.
  for (auto o : outcomes) sim.forceNextLoad(Network::Primary, o);
}

// ------------------------------------------------------------------ interstitials

struct InterstitialCase {
  const char* name;
  // googletest finds this by argument-dependent lookup and prints the row's name on failure
  // instead of the raw bytes of the struct.
  friend void PrintTo(const InterstitialCase& c, std::ostream* os) { *os << c.name; }
  LoadOutcome slots[3];
  bool secondaryStarts;
  std::string shown;   // unit or placement shown; empty: nothing
  int reRequests;      // interstitial requests made by ShowInterstitial itself
  int secondaryLoads;  // interstitial loads asked of the secondary network by ShowInterstitial
};

// In the last row no primary slot fills and the secondary network is off, so ShowInterstitial asks
// for three primary loads and one secondary load and shows nothing. When the secondary can show,
// the three primary requests are still made but no secondary load is.
const InterstitialCase kInterstitialCases[] = {
    {"FirstReadySlot", {F, F, F}, true, kInter[0], 0, 0},
    {"Slot1EmptySlot2Ready", {N, F, F}, true, kInter[1], 0, 0},
    {"OnlySlot3Ready", {N, N, F}, true, kInter[2], 0, 0},
    {"NoSlotReadySecondaryShows", {N, N, N}, true, kSecInter, 3, 0},
    {"NoSlotReadySecondaryNotInitialised", {N, N, N}, false, "", 3, 1},
};

class Interstitial : public AdsSceneTest, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(Interstitial, ShowsTheFirstReadySlotElseFallsBack) {
  const InterstitialCase& c = GetParam();
  adConfig.secondarySupported = c.secondaryStarts;
  forcePrimary(adSim(), {F, F, c.slots[0], c.slots[1], c.slots[2], F});
  startScenes(scene({managerObject()}));
  runStartUp();
  // Start-up has already made requests of its own, so the checks below work on differences from
  // these counts.
  int requestsBefore = adCalls("loadInterstitial");
  int secondaryBefore = adCalls("load " + kSecInter);

  ads().ShowInterstitial();
  // Checked before any frame runs: these are the requests made inside the call, not the reload
  // that follows a closed ad.
  EXPECT_EQ(adCalls("loadInterstitial") - requestsBefore, c.reRequests);
  EXPECT_EQ(adCalls("load " + kSecInter) - secondaryBefore, c.secondaryLoads);
  frames(2);
  EXPECT_EQ(shown(), c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown});

  // A shown slot is reloaded when its ad closes, and only then; a secondary show reloads its placement.
  seconds(1);
  // The prefix test is false for an empty name, which keeps back() below from being called on an
  // empty string. The slot number is the last character of the unit, so a name ending in '2' gives
  // '2' - '0' = 2.
  bool primaryShown = c.shown.rfind("pub-test/inter", 0) == 0;
  if (primaryShown) {
    int slot = c.shown.back() - '0';
    EXPECT_TRUE(log->contains("Interstitial ad" + std::to_string(slot) + " full screen content closed."));
    EXPECT_EQ(adCalls("loadInterstitial") - requestsBefore, 1);
    EXPECT_EQ(adCalls("loadInterstitial " + c.shown), 2);
  }
  if (c.shown == kSecInter) {
    EXPECT_EQ(adCalls("load " + kSecInter) - secondaryBefore, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Slots, Interstitial, ::testing::ValuesIn(kInterstitialCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsSceneTest, InterstitialReRequestDiscardsLoadsInFlight) {
  startScenes(scene({managerObject()}));
  // Rewarded is the last request in the start-up order, so stopping here leaves all three
  // interstitial loads under way.
  ASSERT_TRUE(runUntil([&] { return adCalls("loadRewarded") == 1; }, 3));  // start-up requests made, none loaded
  ads().ShowInterstitial();
  EXPECT_EQ(adCalls("loadInterstitial"), 6);
  seconds(2);
  // The first three arrive, are given back, and only the second round fills the slots.
  EXPECT_EQ(adCalls("interstitialDestroy"), 3);
  // Each slot is answered twice but logs one load: the discarded arrival leaves no such line.
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(log->countContaining("Interstitial ad" + std::to_string(n) + " loaded with response : "), 1);
  EXPECT_TRUE(ads().interstitial1 && ads().interstitial1->canShow());
  EXPECT_EQ(shown(), std::vector<std::string>{});
}

TEST_F(AdsSceneTest, FailedInterstitialLoadIsLoggedAndNotRetried) {
  forcePrimary(adSim(), {F, F, N, F, F, F});
  startScenes(scene({managerObject()}));
  // Five seconds leave time for a retry to appear in the trace; the single request counted below
  // is the one from start-up.
  seconds(5);
  EXPECT_EQ(log->countContaining("interstitial ad1 failed to load an ad with error : No fill. (code 3)"), 1);
  EXPECT_EQ(adCalls("loadInterstitial " + kInter[0]), 1);
  EXPECT_FALSE(ads().interstitial1);
}

TEST_F(AdsSceneTest, SecondaryInterstitialHasNoPrimaryFallBack) {
  adConfig.secondarySupported = false;
  startScenes(scene({managerObject()}));
  runStartUp();
  ads().ShowSecondaryInterstitial();
  frames(2);
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_EQ(adCalls("show "), 0);
}

// ------------------------------------------------------------------ rewarded

// Asks the ad manager for a rewarded ad on behalf of a scene; counts what comes back.
struct RewardAsker : eng::Component {
  // Static, because the tests read them after the component may have ended with its scene. They
  // last for the whole process, so SetUp has to zero them.
  static inline int successes = 0, failures = 0;
  std::vector<int> heapState = std::vector<int>(16, 0);  // written by the callbacks: freed memory would show
  void ask() {
    // The asker passes itself along with the callbacks. Both capture this, so neither may run once
    // the component is gone; CallbackAfterItsSceneEndedDoesNothing checks that.
    game::AdsNetwork::instance->ShowRewardedAd(
        *this, [this] { heapState[0] = ++successes; }, [this] { heapState[1] = ++failures; });
  }
  const char* typeName() const override { return "TestRewardAsker"; }
};

// The registry is global and SetUp runs for every test, so the static initialiser limits
// registration to the first call in the process.
void registerAsker() {
  static bool once = [] {
    eng::ComponentRegistry::global().addController<RewardAsker>("TestRewardAsker");
    return true;
  }();
  (void)once;
}

nlohmann::json askerScene() {
  return scene({{{"name", "Dialog"}, {"components", nlohmann::json::array({{{"type", "TestRewardAsker"}}})}}});
}

class Rewarded : public AdsSceneTest {
 protected:
  void SetUp() override {
    AdsSceneTest::SetUp();
    registerAsker();
    RewardAsker::successes = RewardAsker::failures = 0;
  }
  RewardAsker& askerInScene1() {
    // The manager comes from scene 0 and is still used after this load, so the rewarded tests ask
    // from a scene other than the manager's own.
    engine->loadScene(1);
    frames(2);
    eng::SceneObject* o = find("Dialog");
    EXPECT_NE(o, nullptr);
    return *o->get<RewardAsker>();
  }
  int ok() const { return RewardAsker::successes; }
  int failed() const { return RewardAsker::failures; }
};

TEST_F(Rewarded, NeverLoadedAndNoSecondaryFailsAtOnceAndRequestsAnother) {
  adConfig.secondarySupported = false;
  forcePrimary(adSim(), {F, F, F, F, F, N});
  startScenes(scene({managerObject()}), askerScene());
  runStartUp();
  RewardAsker& asker = askerInScene1();
  int loads = adCalls("loadRewarded");
  asker.ask();
  // No frame runs between ask and this check, so the failure must come back inside the call.
  EXPECT_EQ(failed(), 1);
  EXPECT_EQ(ok(), 0);
  EXPECT_EQ(adCalls("loadRewarded") - loads, 1);
}

TEST_F(Rewarded, LoadedAdRewardsThenReloadsAndAskingDuringTheReloadDoesNothing) {
  adConfig.countdownSeconds = 1;
  startScenes(scene({managerObject()}), askerScene());
  runStartUp();
  RewardAsker& asker = askerInScene1();
  asker.ask();
  frames(1);
  EXPECT_TRUE(engine->paused());
  seconds(1.2f);  // the countdown ends, the reward is granted, the ad closes itself
  EXPECT_FALSE(adSim().fullScreenShowing());
  EXPECT_EQ(ok(), 1);
  EXPECT_EQ(failed(), 0);
  EXPECT_EQ(adCalls("loadRewarded"), 2);
  EXPECT_TRUE(ads().isRewardedAdLoaded);  // kept while the slot reloads
  EXPECT_FALSE(ads().rewardedAd);

  // Unlike the never-loaded case above, this ask must not count as a failure: the slot is empty
  // only because its next ad is still on the way.
  asker.ask();  // slot empty, reload in flight: nothing shown, no callback
  frames(2);
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_EQ(ok(), 1);
  EXPECT_EQ(failed(), 0);

  // "closed" is written after the reload was asked for.
  auto& lines = log->lines;
  auto closed = std::find_if(lines.begin(), lines.end(),
                             [](auto& l) { return l.text == "Rewarded ad full screen content closed."; });
  EXPECT_NE(closed, lines.end());
}

struct SecondaryRewardedCase {
  const char* name;
  friend void PrintTo(const SecondaryRewardedCase& c, std::ostream* os) { *os << c.name; }
  LoadOutcome firstLoad;  // the secondary rewarded placement at start-up
  bool skip;              // closed during its countdown
  LoadOutcome reload;     // after the show
  int successes, failures;
};

// In SkippedAndReloadFailsRunsBoth the first load fills, the ad is closed early and success runs;
// the reload then fails and failure runs too, giving 1 and 1. In NotLoadedFails there is nothing
// to show, so only failure runs.
const SecondaryRewardedCase kSecondaryRewardedCases[] = {
    {"WatchedAndReloaded", F, false, F, 1, 0},
    {"SkippedStillSucceeds", F, true, F, 1, 0},
    {"SkippedAndReloadFailsRunsBoth", F, true, N, 1, 1},
    {"NotLoadedFails", N, false, F, 0, 1},
};

class SecondaryRewarded : public Rewarded, public ::testing::WithParamInterface<SecondaryRewardedCase> {};

TEST_P(SecondaryRewarded, OutcomeComesThroughTheListener) {
  const SecondaryRewardedCase& c = GetParam();
  adConfig.countdownSeconds = 2;
  forcePrimary(adSim(), {F, F, F, F, F, N});               // the primary rewarded slot never loads
  // Secondary outcomes are used in request order: interstitial placement, rewarded placement, then
  // the reload after the show. They must be queued before startScenes, because start-up uses the
  // first two.
  adSim().forceNextLoad(Network::Secondary, F);            // interstitial placement
  adSim().forceNextLoad(Network::Secondary, c.firstLoad);  // rewarded placement
  adSim().forceNextLoad(Network::Secondary, c.reload);
  adScreen().setAutoClose(!c.skip);
  startScenes(scene({managerObject()}), askerScene());
  runStartUp();
  RewardAsker& asker = askerInScene1();
  asker.ask();
  frames(2);
  if (c.skip) {
    ASSERT_TRUE(adScreen().pressClose());
  }
  // Covers the two-second countdown, the close and the answer to the reload, which the failure
  // count depends on.
  seconds(3);
  EXPECT_EQ(ok(), c.successes);
  EXPECT_EQ(failed(), c.failures);
  EXPECT_FALSE(adSim().fullScreenShowing());
}

INSTANTIATE_TEST_SUITE_P(Listener, SecondaryRewarded, ::testing::ValuesIn(kSecondaryRewardedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rewarded, CallbackAfterItsSceneEndedDoesNothing) {
  adConfig.countdownSeconds = 2;
  forcePrimary(adSim(), {F, F, F, F, F, N});
  adSim().forceNextLoad(Network::Secondary, F);
  adSim().forceNextLoad(Network::Secondary, F);
  adSim().forceNextLoad(Network::Secondary, N);  // the reload after the show fails...
  // A slow answer leaves a gap between the close and the failed reload, in which the scene can be
  // changed. Start-up needs more time for the same reason, hence runStartUp(3).
  adLatency = 1;
  adScreen().setAutoClose(false);
  startScenes(scene({managerObject()}), askerScene());
  runStartUp(3);
  askerInScene1().ask();
  frames(2);
  ASSERT_TRUE(adScreen().pressClose());  // skipped: success runs
  ASSERT_TRUE(runUntil([&] { return ok() == 1; }, 1));
  engine->loadScene(0);  // ...after the dialog's scene has ended
  frames(2);
  EXPECT_EQ(find("Dialog"), nullptr);
  seconds(2);
  // The failed load did happen; without this check a count of 0 below could just mean that no
  // answer had come yet.
  EXPECT_EQ(adCalls("adFailedToLoad " + kSecRewarded), 1);
  EXPECT_EQ(failed(), 0);
}

// ------------------------------------------------------------------ banners

struct BannerCase {
  const char* name;
  friend void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }
  const char* firstStatus;
  // What the test does after the start: nothing, HideBanner while the view exists but has no ad,
  // or HideBanner followed by ShowBanner once start-up is over.
  enum { Nothing, HideBeforeLoaded, HideThenShowAgain } action;
  bool drawn;
  int views;  // banner views created
};

const BannerCase kBannerCases[] = {
    {"ShownWhenLoaded", "Show", BannerCase::Nothing, true, 1},
    {"FirstStatusHideKeepsItHidden", "Hide", BannerCase::Nothing, false, 1},
    {"HiddenBeforeItLoaded", "Show", BannerCase::HideBeforeLoaded, false, 1},
    {"ShownAgainWithoutANewView", "Show", BannerCase::HideThenShowAgain, true, 1},
};

class Banners : public AdsSceneTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(Banners, ViewFollowsTheLastStatusAskedFor) {
  const BannerCase& c = GetParam();
  startScenes(scene({managerObject({{"statusOfBanner", c.firstStatus}})}));
  if (c.action == BannerCase::HideBeforeLoaded) {
    // The view has to exist but not be loaded, or this row would test an ordinary hide.
    ASSERT_TRUE(runUntil([&] { return ads().bannerView != nullptr; }, 3));
    ASSERT_FALSE(ads().bannerView->isLoaded());
    ads().HideBanner();
  }
  runStartUp();
  if (c.action == BannerCase::HideThenShowAgain) {
    ads().HideBanner();
    EXPECT_FALSE(adScreen().latestBanner(kBanner)->drawn);
    ads().ShowBanner();
  }
  frames(2);
  const auto* banner = adScreen().latestBanner(kBanner);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->drawn, c.drawn);
  EXPECT_EQ(banner->slot.size, adnet::AdSize::banner());
  EXPECT_EQ(banner->slot.position, adnet::AdPosition::Bottom);
  EXPECT_EQ(adCalls("createBanner " + kBanner), c.views);
  if (c.action == BannerCase::HideBeforeLoaded) {
    // A view hidden before its ad arrived gets no show call at all, so it cannot flash up and
    // vanish.
    EXPECT_EQ(adCalls("bannerShow"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Status, Banners, ::testing::ValuesIn(kBannerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsSceneTest, ShowBannerBeforeStartUpMakesAViewAtOnce) {
  adConfig.consent = adsim::ConsentMode::Required;  // nobody answers: the start-up never runs
  // Both values differ from managerObject's defaults, so the size and position checked below must
  // come from these fields.
  startScenes(scene({managerObject({{"_bannerType", "SmartBanner"}, {"_bannerPosition", "Top"}})}));
  seconds(1);
  EXPECT_EQ(adCalls("createBanner"), 0);
  ads().ShowBanner();
  EXPECT_EQ(adCalls("createBanner " + kBanner), 1);
  seconds(1);
  const auto* banner = adScreen().latestBanner(kBanner);
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->drawn);
  EXPECT_EQ(banner->slot.size, adnet::AdSize::smartBanner());
  EXPECT_EQ(banner->slot.position, adnet::AdPosition::Top);
}

TEST_F(AdsSceneTest, BadBannerSettingIsAReportedSceneError) {
  startScenes(scene({managerObject({{"_bannerPosition", "Middle"}})}));
  EXPECT_TRUE(log->contains("_bannerPosition"));
  EXPECT_TRUE(log->contains("'Middle' is not one of Top, Bottom"));
  // The test's field replaced the "Bottom" that managerObject writes, so this value comes from the
  // component itself. The bad field does not stop the component from being built.
  EXPECT_EQ(ads()._bannerPosition, adnet::AdPosition::Bottom);  // the default stays
}

// ------------------------------------------------------------------ through the loading screen

TEST_F(AdsSceneTest, LoadingScreenPassesRotateAndShowTheCustomBanner) {
  startScenes(scene({managerObject()}));
  runStartUp();
  game::LoadingScreen::AdShowCheck = true;
  std::vector<bool> customDrawn;
  // Each pass adds two values, one on the loading screen and one after arriving in scene 1, so
  // four passes give eight: drawn, then hidden, each time. The ads shown go primary, primary,
  // secondary, primary; slot 1 can appear three times because it reloads before the next pass.
  for (int pass = 1; pass <= 4; ++pass) {
    game::goThrough(*engine, 1);
    ASSERT_TRUE(runUntilScene(game::scene::Loading, 1));
    seconds(1);
    customDrawn.push_back(adScreen().latestBanner(kCustom) && adScreen().latestBanner(kCustom)->drawn);
    ASSERT_TRUE(runUntilScene(1, 6));
    seconds(1.5f);  // the ad closes itself, its slot or placement reloads
    customDrawn.push_back(adScreen().latestBanner(kCustom)->drawn);
  }
  EXPECT_EQ(shown(), (std::vector<std::string>{kInter[0], kInter[0], kSecInter, kInter[0]}));
  EXPECT_EQ(customDrawn, (std::vector<bool>{true, false, true, false, true, false, true, false}));
  EXPECT_FALSE(adScreen().latestBanner(kBanner)->drawn);  // the loading screen hid it
}

// ------------------------------------------------------------------ store link

TEST_F(AdsSceneTest, RateUsOpensTheMarketLinkWithTheIdEncoded) {
  // The id must be percent-encoded, or characters such as & and # would cut it short within the
  // link. In the second row the space becomes %20, & becomes %26 and = becomes %3D.
  struct Case {
    const char* packageName;
    const char* link;
  } cases[] = {
      {"com.sweetsteps.game", "market://details?id=com.sweetsteps.game"},
      {"a b&c=d/e?f#g", "market://details?id=a%20b%26c%3Dd%2Fe%3Ff%23g"},
      {"", "market://details?id=com.sweetsteps.game"},  // the device's application id
  };
  startScenes(scene({managerObject()}));
  // With the gate on and no gate in the scene, nothing leaves the game.
  eng::Log::setConsole(false);
  ads().RateUs();
  EXPECT_TRUE(device.openedUrls.empty());
  EXPECT_EQ(errorCount(), 1);
  game::ParentalGate::enabled = false;  // a release without the gate
  for (auto& c : cases) {
    ads().PackageName = c.packageName;
    ads().RateUs();
    ASSERT_FALSE(device.openedUrls.empty());
    EXPECT_EQ(device.openedUrls.back(), c.link);
  }
}

}  // namespace
