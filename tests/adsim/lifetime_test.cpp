// Callbacks and listeners whose receiver has gone are dropped, and objects that outlive the simulation
// fail politely. Run these under the address sanitizer.
#include <gtest/gtest.h>

#include <memory>

#include "sim_rig.h"

using namespace adsimtest;

namespace {

// A receiver in the way game components are: it owns a Lifetime and binds callbacks to `this`.
struct Receiver : adnet::SecondaryLoadListener {
  int calls = 0;
  void onAdLoaded(const std::string&) override { ++calls; }
  void onAdFailedToLoad(const std::string&, adnet::SecondaryLoadError, const std::string&) override { ++calls; }
  adnet::LoadCallback<adnet::InterstitialAd> onLoaded() {
    return {life, [this](auto, const auto&) { ++calls; }};
  }
  adnet::Lifetime life;  // last member: ends first
};

TEST(Lifetime, DestroyedReceiverGetsNoPrimaryCallback) {
  Rig rig(quickConfig());
  auto receiver = std::make_unique<Receiver>();
  rig.sim.primary().loadInterstitial("i/1", {}, receiver->onLoaded());
  adnet::Lifetime other;
  receiver->life.endNow();                                              // cancels what was bound so far...
  rig.sim.primary().loadInterstitial("i/2", {}, receiver->onLoaded());  // ...but not later bindings
  rig.run(2);
  EXPECT_EQ(receiver->calls, 1);

  rig.sim.primary().loadInterstitial("i/3", {}, receiver->onLoaded());
  receiver.reset();
  rig.run(2);  // would touch freed memory if the callback ran
  EXPECT_EQ(rig.traced("dropped interstitialLoaded"), 2);
}

TEST(Lifetime, DestroyedReceiverGetsNoAdNotification) {
  Rig rig(quickConfig());
  rig.screen.setAutoClose(true);
  rig.sim.setFixedLatency(0);
  std::shared_ptr<adnet::InterstitialAd> ad;
  rig.sim.primary().loadInterstitial(
      "i/1", {}, adnet::LoadCallback<adnet::InterstitialAd>::unguarded([&](auto a, const auto&) { ad = a; }));
  rig.frame();
  auto receiver = std::make_unique<Receiver>();
  ad->onFullScreenContentClosed(adnet::Callback<>(receiver->life, [r = receiver.get()] { ++r->calls; }));
  ad->show();
  receiver.reset();  // its scene ended while the ad was up
  rig.run(2);
  EXPECT_EQ(rig.traced("dropped interstitialClosed"), 1);
}

TEST(Lifetime, ExpiredSecondaryListenerIsNotCalled) {
  Rig rig(quickConfig());
  rig.sim.setFixedLatency(0);
  rig.sim.secondary().initialize("1234567", false, {});  // no listener at all is fine too
  rig.frame();
  ASSERT_TRUE(rig.sim.secondary().isInitialized());

  auto owned = std::make_shared<Receiver>();
  rig.sim.secondary().load("Rewarded_Android", adnet::AdAudience::children(), owned);
  owned.reset();
  auto component = std::make_unique<Receiver>();  // not shared: watched through its Lifetime
  rig.sim.secondary().load("Rewarded_Android", adnet::AdAudience::children(),
                           component->life.watch<adnet::SecondaryLoadListener>(component.get()));
  component.reset();
  rig.frame();
  EXPECT_EQ(rig.traced("dropped adLoaded"), 2);
}

TEST(Lifetime, ObjectsOutlivingTheSimulationFailPolitely) {
  std::shared_ptr<adnet::InterstitialAd> ad;
  std::shared_ptr<adnet::BannerView> banner;
  {
    adsim::AdSimulation sim(quickConfig());
    sim.setFixedLatency(0);
    sim.primary().loadInterstitial(
        "i/1", {}, adnet::LoadCallback<adnet::InterstitialAd>::unguarded([&](auto a, const auto&) { ad = a; }));
    sim.tick(0);
    banner = sim.primary().createBanner("b/1", adnet::AdSize::banner(), adnet::AdPosition::Top);
    banner->loadAd({});  // still pending when the simulation goes
  }
  ASSERT_TRUE(ad);
  EXPECT_FALSE(ad->canShow());
  auto e = ad->show();
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->code, adnet::AdErrorCode::NetworkGone);
  EXPECT_EQ(banner->show()->code, adnet::AdErrorCode::NetworkGone);
  ad->destroy();
  banner.reset();
}

TEST(Lifetime, PresenterAndSimulationMayEndInEitherOrder) {
  {
    adsim::AdSimulation sim(quickConfig());
    { adsim::ScriptedPresenter screen(sim); }
    auto banner = sim.primary().createBanner("b/1", adnet::AdSize::banner(), adnet::AdPosition::Top);
    sim.tick(1);  // nothing to draw on, nothing breaks
  }
  auto sim = std::make_unique<adsim::AdSimulation>(quickConfig());
  adsim::ScriptedPresenter screen(*sim);
  sim.reset();
  EXPECT_FALSE(screen.pressClose());  // no simulation left to report to
}

}  // namespace
