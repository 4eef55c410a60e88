#pragma once
// The simulated primary and secondary ad networks behind the platform/ads interfaces.
//
// One AdSimulation per process. The platform layer owns it, hands primary() and secondary() to the game,
// calls tick() every frame with real seconds (it keeps running while the game is paused), and pauses the
// game while fullScreenShowing() is true. Everything happens inside tick(): no threads.
//
// Ad objects and banner views handed to the game may outlive the simulation; once it is gone they
// answer every call with a NetworkGone error. The network references must not be used after it is gone.
#include <functional>
#include <memory>
#include <optional>

#include "platform/ads/primary_network.h"
#include "platform/ads/secondary_network.h"
#include "platform/adsim/ad_presenter.h"
#include "platform/adsim/sim_config.h"
#include "platform/adsim/sim_types.h"

namespace adsim {

class SimCore;

class AdSimulation {
 public:
  explicit AdSimulation(SimConfig config = {});
  ~AdSimulation();
  AdSimulation(const AdSimulation&) = delete;
  AdSimulation& operator=(const AdSimulation&) = delete;

  void tick(double realSeconds);
  double now() const;

  adnet::PrimaryNetwork& primary();
  adnet::SecondaryNetwork& secondary();

  // nullptr: nothing is drawn. A presenter detaches itself when destroyed.
  void setPresenter(AdPresenter* presenter);
  bool fullScreenShowing() const;
  bool consentFormShowing() const;

  // Reported by the presenter. Each returns false when the id is not on screen or the press is not
  // allowed yet (close before the countdown of an interstitial or app-open ad).
  bool pressClose(int adId);
  bool pressAd(int adId);
  bool answerConsent(int formId, ConsentAnswer answer);
  double secondsLeft(int adId) const;  // of the countdown; 0 when over or not showing

  // Scripting. Forced outcomes are used, in order, by the next loads of that network (before the profile
  // and the offline flag); a fixed latency replaces the profile's for every load.
  void forceNextLoad(Network network, LoadOutcome outcome);
  void setFixedLatency(std::optional<double> seconds);
  void setProfile(Profile profile);
  void setOffline(bool offline);
  const SimConfig& config() const;

  // Every network call and callback; the game forwards them to its trace as "ad" events.
  void setTrace(std::function<void(const TraceEvent&)> sink);
  bool raisesEventsOnMainThread() const;

 private:
  std::shared_ptr<SimCore> core_;
};

}  // namespace adsim
