// The ad manager's start-up: consent first, then both networks and every placement; the singleton;
// the splash's app-open ad.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "ads/app_open_ad_controller.h"
#include "app/game.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "tests/scenes/ads_scene.h"

using namespace adstest;
using adsim::ConsentAnswer;
using adsim::ConsentMode;

namespace {

const std::vector<std::string> kAllPlacements = {
    "banner " + kBanner,         "custom " + kCustom,     "interstitial " + kInter[0], "interstitial " + kInter[1],
    "interstitial " + kInter[2], "rewarded " + kRewarded, "secondary " + kSecInter,    "secondary " + kSecRewarded};

struct StartCase {
  const char* name;
  friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
  ConsentMode mode;
  std::optional<ConsentAnswer> answer;  // given to the consent form, when one is shown
  bool offline;
  int timesRequested;  // each primary placement
  bool gatherFails;
};

const StartCase kStartCases[] = {
    {"FirstRunAgreed", ConsentMode::Required, ConsentAnswer::Agree, false, 1, false},
    {"FirstRunRefused", ConsentMode::Required, ConsentAnswer::Disagree, false, 1, false},  // non-personalised
    {"NotRequired", ConsentMode::NotRequired, std::nullopt, false, 1, false},
    {"StoredFromEarlierRun", ConsentMode::Stored, std::nullopt, false, 2, false},
    {"OfflineFirstRun", ConsentMode::Required, std::nullopt, true, 0, true},
    {"OfflineWithStoredConsent", ConsentMode::Stored, std::nullopt, true, 2, true},
};

class AdStartUp : public AdsSceneTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(AdStartUp, PlacementsAreRequestedOnlyWhenConsentAllows) {
  const StartCase& c = GetParam();
  adConfig.consent = c.mode;
  adConfig.offline = c.offline;
  startScenes(scene({managerObject()}));

  if (c.answer) {
    ASSERT_TRUE(runUntil([&] { return adScreen().consentForm().has_value(); }, 3));
    seconds(3);  // however long the form stays up, nothing is asked of the networks
    EXPECT_EQ(requests(), std::vector<std::string>{});
    EXPECT_EQ(adCalls("setRaiseAdEventsOnMainThread"), 0);
    EXPECT_EQ(adCalls("initialize"), 0);
    adScreen().answerConsent(*c.answer);
  }
  runStartUp(3);

  auto got = requests();
  for (const std::string& placement : kAllPlacements) {
    if (placement.rfind("secondary", 0) == 0) continue;
    EXPECT_EQ(std::count(got.begin(), got.end(), placement), c.timesRequested) << placement;
  }
  if (c.timesRequested == 1 && !c.offline) {
    // Each network in its own order (the two networks start side by side).
    std::vector<std::string> primary, secondary;
    for (auto& r : got) (r.rfind("secondary", 0) == 0 ? secondary : primary).push_back(r);
    EXPECT_EQ(primary, std::vector<std::string>(kAllPlacements.begin(), kAllPlacements.begin() + 6));
    EXPECT_EQ(secondary, std::vector<std::string>(kAllPlacements.begin() + 6, kAllPlacements.end()));
  }
  EXPECT_EQ(adCalls("setRaiseAdEventsOnMainThread on"), c.timesRequested);
  EXPECT_EQ(ads().initialized, c.timesRequested > 0);

  EXPECT_EQ(log->countContaining("Failed to gather consent with error: "), c.gatherFails ? 1 : 0);
  auto& prefs = *game::Services::get().prefs;
  EXPECT_EQ(prefs.hasKey("Consent"), c.gatherFails);
  if (c.gatherFails) {
    EXPECT_EQ(prefs.getInt("Consent"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Consent, AdStartUp, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Until the form is answered ads may not be requested: the manager preloads nothing, and a rewarded
// request fails at once.
TEST_F(AdsSceneTest, WhileConsentIsUnansweredARewardedRequestFailsAtOnce) {
  adConfig.consent = ConsentMode::Required;
  startScenes(scene({managerObject()}));
  ASSERT_TRUE(runUntil([&] { return adScreen().consentForm().has_value(); }, 3));
  runStartUp(3);
  ASSERT_EQ(requests(), std::vector<std::string>{});

  int success = 0, fail = 0;
  ads().ShowRewardedAd([&] { ++success; }, [&] { ++fail; });
  EXPECT_EQ(fail, 1);  // within the call, not on a later frame
  EXPECT_EQ(success, 0);
  EXPECT_EQ(requests(), std::vector<std::string>{"rewarded " + kRewarded});
  EXPECT_FALSE(adSim().fullScreenShowing());
}

TEST_F(AdsSceneTest, SecondAdManagerDestroysItselfAndTheFirstKeepsRunning) {
  startScenes(scene({managerObject()}), scene({managerObject({{"Primary_Banner", "pub-test/other"}})}));
  runStartUp();
  game::AdsNetwork* first = game::AdsNetwork::instance;
  ASSERT_NE(first, nullptr);
  int updates = adCalls("requestConsentInfoUpdate");

  engine->loadScene(1);
  seconds(2);
  EXPECT_EQ(engine->activeSceneIndex(), 1);
  EXPECT_EQ(game::AdsNetwork::instance, first);
  std::vector<eng::SceneObject*> managers;
  engine->forEachObject([&](eng::SceneObject& o) {
    if (o.get<game::AdsNetwork>()) managers.push_back(&o);
  });
  EXPECT_EQ(managers.size(), 1u);
  EXPECT_EQ(adCalls("requestConsentInfoUpdate"), updates);  // the copy started nothing
  EXPECT_EQ(adCalls("createBanner pub-test/other"), 0);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// The splash asks for the app-open ad at 0.25 s, shows it at 6.25 s if it has arrived, and moves on 1 s
// later (counted in game time, which stands still while the ad covers the game).
struct AppOpenCase {
  const char* name;
  friend void PrintTo(const AppOpenCase& c, std::ostream* os) { *os << c.name; }
  adsim::Profile profile;
  double latency;
  double countdown;
  int shownAt625;   // full-screen ads shown by 6.3 s
  float menuAfter;  // seconds after start when scene 1 is up
};

const AppOpenCase kAppOpenCases[] = {
    {"NothingLoadedShowsNothing", adsim::Profile::NoFill, 0.5, 2, 0, 7.25f},
    {"LoadedAdCoversAndPausesTheSplash", adsim::Profile::Fill, 0.5, 2, 1, 9.25f},
    {"LoadStillInFlightWhenTheSplashEnds", adsim::Profile::Fill, 8, 2, 0, 7.25f},
};

class AppOpen : public AdsSceneTest, public ::testing::WithParamInterface<AppOpenCase> {};

TEST_P(AppOpen, SplashShowsTheAdOnlyIfItHasArrived) {
  const AppOpenCase& c = GetParam();
  adConfig.profile = c.profile;
  adConfig.countdownSeconds = c.countdown;
  adLatency = c.latency;
  startScenes(scene({managerObject(), appOpenObject(), splashObject()}));
  ASSERT_NE(game::AppOpenAdController::instance, nullptr);

  seconds(6.3f);
  auto ads = shown();
  EXPECT_EQ(std::count(ads.begin(), ads.end(), kAppOpen), c.shownAt625);
  // Requested by the splash sequence and by the controller's own start-up of the primary network.
  EXPECT_EQ(adCalls("loadAppOpen " + kAppOpen), 2);
  EXPECT_EQ(engine->paused(), c.shownAt625 == 1);

  seconds(c.menuAfter - 6.3f - 0.15f);
  EXPECT_EQ(engine->activeSceneIndex(), 0);
  EXPECT_TRUE(runUntilScene(1, 0.3f));
  EXPECT_EQ(game::AppOpenAdController::instance, nullptr);  // it ended with the splash
  seconds(3);
  EXPECT_FALSE(adSim().fullScreenShowing());
  if (c.latency > 7.25) {
    EXPECT_GE(adCalls("dropped appOpenLoaded"), 1);  // nobody left to receive it
  }
}

INSTANTIATE_TEST_SUITE_P(Splash, AppOpen, ::testing::ValuesIn(kAppOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A first launch whose consent form nobody answers: the app-open ad arrives, but the show at 6.25 s
// fails to open over the modal form and is not replaced; the splash still moves on at 7.25 s, under the
// form, which stays up until answered. "Disagree" then starts the networks, every request non-personalised.
TEST_F(AdsSceneTest, AnUnansweredConsentFormKeepsTheAppOpenAdOff) {
  adConfig.consent = ConsentMode::Required;
  adConfig.countdownSeconds = 2;
  startScenes(scene({managerObject(), appOpenObject(), splashObject()}));
  ASSERT_TRUE(runUntil([&] { return adScreen().consentForm().has_value(); }, 3));
  seconds(6.3f);
  EXPECT_EQ(adCalls("appOpenLoaded " + kAppOpen), 2);
  EXPECT_EQ(adCalls("appOpenShow " + kAppOpen), 1);
  EXPECT_EQ(adCalls("appOpenFailedToShow"), 1);
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_FALSE(engine->paused());
  EXPECT_TRUE(runUntilScene(1, 1));
  seconds(3);
  EXPECT_TRUE(adScreen().consentForm().has_value());
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_EQ(adCalls("loadAppOpen"), 2);  // the ad that failed to open was not replaced
  EXPECT_EQ(requests(), std::vector<std::string>{});

  adScreen().answerConsent(ConsentAnswer::Disagree);
  runStartUp(3);
  EXPECT_EQ(requests().size(), kAllPlacements.size());
  for (const std::string& t : adTrace()) {
    if ((t.rfind("load", 0) == 0 && t.rfind("loadConsentForm", 0) != 0) || t.rfind("bannerLoadAd", 0) == 0) {
      EXPECT_NE(t.find(" non-personalized"), std::string::npos) << t;
    }
  }
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace

namespace {

// The stand-alone consent component asks while consent is required; an answer, either way, ends it.
TEST_F(AdsSceneTest, StandAloneConsentComponentAsksUntilAnswered) {
  for (ConsentAnswer answer : {ConsentAnswer::Disagree, ConsentAnswer::Agree}) {
    SCOPED_TRACE(answer == ConsentAnswer::Agree ? "agree" : "disagree");
    TearDown();
    SetUp();
    adConfig.consent = ConsentMode::Required;
    startScenes(scene({{{"name", "Consent"}, {"components", nlohmann::json::array({{{"type", "GDPRScript"}}})}}}));
    ASSERT_TRUE(runUntil([&] { return adScreen().consentForm().has_value(); }, 3));
    adScreen().answerConsent(answer);
    seconds(3);
    EXPECT_FALSE(adScreen().consentForm().has_value());
    EXPECT_EQ(adCalls("loadConsentForm"), 2);  // a fresh form after the answer...
    EXPECT_EQ(adCalls("showConsentForm"), 1);  // ...which finds consent answered and is not shown
    EXPECT_TRUE(adSim().primary().consentInformation().canRequestAds());
    EXPECT_EQ(adSim().primary().consentInformation().personalizedAdsAllowed(), answer == ConsentAnswer::Agree);
    EXPECT_EQ(errorCount(), 0) << errorsText();
  }
}

}  // namespace
