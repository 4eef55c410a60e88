// The secondary network: start-up, placements, and the show callbacks with their completion state.
#include <gtest/gtest.h>

#include "sim_rig.h"

using namespace adsimtest;
using adnet::SecondaryInitError;
using adnet::SecondaryShowError;
using adnet::ShowCompletionState;

namespace {

// Records every listener call as text.
struct Recorder : adnet::SecondaryInitListener, adnet::SecondaryLoadListener, adnet::SecondaryShowListener {
  // One list takes the calls of all three listener roles in arrival order, so a test can check
  // both what was answered and in which sequence.
  std::vector<std::string> calls;
  void onInitializationComplete() override { calls.push_back("initComplete"); }
  void onInitializationFailed(SecondaryInitError e, const std::string&) override {
    calls.push_back(std::string("initFailed ") + adnet::toString(e));
  }
  void onAdLoaded(const std::string& p) override { calls.push_back("loaded " + p); }
  void onAdFailedToLoad(const std::string& p, adnet::SecondaryLoadError e, const std::string&) override {
    calls.push_back("loadFailed " + p + " " + adnet::toString(e));
  }
  void onShowFailure(const std::string& p, SecondaryShowError e, const std::string&) override {
    calls.push_back("showFailure " + p + " " + adnet::toString(e));
  }
  void onShowStart(const std::string& p) override { calls.push_back("start " + p); }
  void onShowClick(const std::string& p) override { calls.push_back("click " + p); }
  void onShowComplete(const std::string& p, ShowCompletionState s) override {
    calls.push_back("complete " + p + " " + adnet::toString(s));
  }
};

// Pins latency to zero, so the answer to a request is due at the next frame(), which ticks the
// simulation by zero seconds. Tests can thus step through callbacks without advancing a show's
// countdown.
struct SecondaryRig : Rig {
  explicit SecondaryRig(adsim::SimConfig c = quickConfig()) : Rig(c) { sim.setFixedLatency(0); }
  adnet::SecondaryNetwork& net() { return sim.secondary(); }
  void init(const std::string& gameId = "1234567") {
    net().initialize(gameId, true, rec);
    frame();
  }
  // The frame between the two requests delivers the load's answer before the show is asked for.
  // The load's result is not checked here, so show is called even after a failed load and callers
  // must look at rec.
  void loadAndShow(const std::string& placement) {
    net().load(placement, adnet::AdAudience::children(), rec);
    frame();
    net().show(placement, rec);
    frame();
  }
  std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
};

TEST(Secondary, InitialisesThenLoadsAndShowsAnInterstitial) {
  SecondaryRig rig;
  EXPECT_TRUE(rig.net().isSupported());
  EXPECT_FALSE(rig.net().isInitialized());
  rig.init();
  EXPECT_TRUE(rig.net().isInitialized());
  rig.loadAndShow("Interstitial_Android");
  EXPECT_TRUE(rig.sim.fullScreenShowing());
  EXPECT_EQ(rig.screen.fullScreen()->network, adsim::Network::Secondary);
  EXPECT_FALSE(rig.screen.pressClose());  // not skippable
  rig.screen.pressAd();
  // quickConfig sets a countdown of 1 second; run(1) covers it in 20 ticks of 0.05, after which
  // the close that was refused above is accepted and the state is COMPLETED.
  rig.run(1);
  EXPECT_TRUE(rig.screen.pressClose());
  rig.frame();
  // Comparing the whole list also catches repeated or extra callbacks, which a look at the last
  // entry alone would miss.
  EXPECT_EQ(rig.rec->calls,
            (std::vector<std::string>{"initComplete", "loaded Interstitial_Android", "start Interstitial_Android",
                                      "click Interstitial_Android", "complete Interstitial_Android COMPLETED"}));

  // One show per load.
  rig.net().show("Interstitial_Android", rig.rec);
  rig.frame();
  EXPECT_EQ(rig.rec->calls.back(), "showFailure Interstitial_Android NOT_READY");
}

// The consent form is modal for this network too: a placement asked to show while it is up fails.
TEST(Secondary, NothingShowsOverTheConsentForm) {
  auto config = quickConfig();
  config.consent = adsim::ConsentMode::Required;
  SecondaryRig rig(config);
  rig.init();
  // Stops the test here if the form is missing, because the show below would then prove nothing.
  ASSERT_TRUE(putUpConsentForm(rig));
  rig.loadAndShow("Interstitial_Android");
  EXPECT_FALSE(rig.sim.fullScreenShowing());
  EXPECT_EQ(rig.rec->calls.back(), "showFailure Interstitial_Android ALREADY_SHOWING");
}

TEST(Secondary, RewardedCanBeSkipped) {
  SecondaryRig rig;
  rig.init();
  rig.loadAndShow("Rewarded_Android");
  // Half of the 1-second countdown: a rewarded placement accepts the close this early and reports
  // SKIPPED, whereas the interstitial above refuses it.
  rig.run(0.5);
  EXPECT_TRUE(rig.screen.pressClose());
  rig.frame();
  EXPECT_EQ(rig.rec->calls.back(), "complete Rewarded_Android SKIPPED");
}

TEST(Secondary, WatchedToTheEndCompletes) {
  SecondaryRig rig;
  rig.screen.setAutoClose(true);
  rig.init();
  rig.loadAndShow("Rewarded_Android");
  // Nobody presses close here; auto-close has to end the show. The 1.1 seconds are 22 ticks, two
  // more than the countdown needs, leaving room for the close and its callback.
  rig.run(1.1);
  EXPECT_EQ(rig.rec->calls.back(), "complete Rewarded_Android COMPLETED");
}

struct InitFailureCase {
  const char* name;
  bool offline, supported;
  std::string gameId;
  const char* expected;
};

TEST(Secondary, InitialisationFailures) {
  const InitFailureCase cases[] = {
      {"offline", true, true, "1234567", "initFailed NETWORK_ERROR"},
      {"empty game id", false, true, "", "initFailed INVALID_ARGUMENT"},
      {"unsupported", false, false, "1234567", "initFailed NOT_SUPPORTED"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The config must be complete before the rig is built, since the simulation takes it in its
    // constructor.
    auto config = quickConfig();
    config.offline = c.offline;
    config.secondarySupported = c.supported;
    SecondaryRig rig(config);
    rig.init(c.gameId);
    EXPECT_FALSE(rig.net().isInitialized());
    EXPECT_EQ(rig.rec->calls, (std::vector<std::string>{c.expected}));
  }
}

TEST(Secondary, LoadAndShowBeforeInitialisationFail) {
  SecondaryRig rig;
  rig.net().load("Rewarded_Android", adnet::AdAudience::children(), rig.rec);
  rig.net().show("Rewarded_Android", rig.rec);
  // Both requests are made before a single frame, and their failures are expected in the order of
  // the requests.
  rig.frame();
  EXPECT_EQ(rig.rec->calls, (std::vector<std::string>{"loadFailed Rewarded_Android NOT_INITIALIZED",
                                                      "showFailure Rewarded_Android NOT_INITIALIZED"}));
  EXPECT_FALSE(rig.sim.fullScreenShowing());
}

TEST(Secondary, NoFillAndOfflineLoads) {
  SecondaryRig rig;
  rig.init();
  rig.sim.setProfile(adsim::Profile::NoFill);
  rig.net().load("Rewarded_Android", adnet::AdAudience::children(), rig.rec);
  rig.frame();
  // Going offline after a successful start leaves the network initialised, so the load fails with
  // NETWORK_ERROR and not NOT_INITIALIZED.
  rig.sim.setOffline(true);
  rig.net().load("Rewarded_Android", adnet::AdAudience::children(), rig.rec);
  rig.frame();
  EXPECT_EQ(rig.rec->calls, (std::vector<std::string>{"initComplete", "loadFailed Rewarded_Android NO_FILL",
                                                      "loadFailed Rewarded_Android NETWORK_ERROR"}));
}

TEST(Secondary, SecondStartWhileStartingAnswersBothListeners) {
  SecondaryRig rig;
  auto other = std::make_shared<Recorder>();
  rig.net().initialize("1234567", false, rig.rec);
  // No frame has run since the first call, so that start is still pending. Separate recorders show
  // that each listener is answered exactly once.
  rig.net().initialize("1234567", false, other);
  rig.frame();
  EXPECT_EQ(rig.rec->calls, (std::vector<std::string>{"initComplete"}));
  EXPECT_EQ(other->calls, (std::vector<std::string>{"initComplete"}));
}

}  // namespace
