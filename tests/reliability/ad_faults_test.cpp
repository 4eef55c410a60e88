// Advertising that goes wrong in every way the simulated networks can: no fill, slow fills, every other
// load failing, no network at all. The autoplayer plays the whole story round once under each, answering
// the consent form and closing advertisements on screen; the game must get round (splash to party and on
// to the cake again) whatever the advertising does. In the cake's decoration it taps a lock: the reward
// unlocks it when an advertisement could be shown, and otherwise the matching message comes up.
#include <gtest/gtest.h>

#include "app/game.h"
#include "base/scene_index.h"
#include "engine/prefs/pref_store.h"
#include "tests/reliability/reliability_game.h"

namespace {

namespace scene = game::scene;

struct FaultCase {
  const char* name;
  adsim::Profile profile;
  bool offline;
  bool anyFullScreenAd;  // whether an interstitial or app-open ad can show at all
  enum { Unlocked, NotAvailable, NoNetwork, EitherWay } lockTapped;  // what tapping a lock comes to
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

const FaultCase kCases[] = {
    {"Fill", adsim::Profile::Fill, false, true, FaultCase::Unlocked},  // the same run with nothing wrong
    {"NoFill", adsim::Profile::NoFill, false, false, FaultCase::NotAvailable},
    {"Slow", adsim::Profile::Slow, false, true, FaultCase::Unlocked},  // loaded long before the decoration
    {"Flaky", adsim::Profile::Flaky, false, true, FaultCase::EitherWay},
    {"Offline", adsim::Profile::Fill, true, false, FaultCase::NoNetwork},
};

class AdFaults : public reliability::ReliabilityGame, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(AdFaults, TheStoryGetsRoundWhateverTheAdvertisingDoes) {
  const FaultCase& c = GetParam();
  adConfig.profile = c.profile;
  adConfig.offline = c.offline;
  device.reachable = !c.offline;                    // as --offline sets both
  adConfig.consent = adsim::ConsentMode::Required;  // the form as on a first run (offline: it never comes)
  adConfig.countdownSeconds = 5;
  adSim().setFixedLatency(std::nullopt);    // the profile's own latencies (slow: 8 s a load)
  playerOptions.tryLocks = true;            // the cake's decoration: one lock tapped, so a rewarded ad is asked for
  playerOptions.adPatienceFrames = 6 * 60;  // and watched to the end of its 5 s countdown
  start(scene::Splash, true);
  bool sawNotAvailable = false, sawNoNetwork = false;
  bool round = autoplayUntil(
      [&] {
        sawNotAvailable = sawNotAvailable || find("NotAvailable");
        sawNoNetwork = sawNoNetwork || find("NetworkError");
        return entriesOf(scene::Party) == 1 && entriesOf(scene::CakeBaking) == 2;
      },
      900);
  ASSERT_TRUE(round) << "stuck in scene " << engine->activeSceneIndex() << " after " << autoplayer().lastAction()
                     << "; scenes: " << enteredText();
  EXPECT_EQ(adCalls("fullScreenShown") > 0, c.anyFullScreenAd);
  EXPECT_FALSE(engine->paused());
  // The ad manager logs every failed load (and a failed consent update) as an error; nothing else may.
  for (auto& line : log->lines) {
    bool advertising = line.text.find("failed to load an ad") != std::string::npos ||
                       line.text.rfind("Failed to gather consent", 0) == 0;
    if (line.level == eng::LogLevel::Error) {
      EXPECT_TRUE(advertising) << line.text;
    }
  }

  int unlocks = 0;
  for (auto& [key, value] : game::Services::get().prefs->all()) unlocks += key.rfind("LockCake", 0) == 0 && value == 1;
  if (c.lockTapped != FaultCase::EitherWay) {
    EXPECT_EQ(unlocks, c.lockTapped == FaultCase::Unlocked ? 1 : 0);
    EXPECT_EQ(sawNotAvailable, c.lockTapped == FaultCase::NotAvailable);
    EXPECT_EQ(sawNoNetwork, c.lockTapped == FaultCase::NoNetwork);
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, AdFaults, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
