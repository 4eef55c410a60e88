#pragma once
// Shared state of one simulation: clock, behaviour, presenter, the one full-screen slot and the consent
// dialog. Owned through a shared_ptr so that ad objects can hold it weakly and notice when it is gone.
// Internal to platform/adsim.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/ads/callback.h"
#include "platform/adsim/ad_presenter.h"
#include "platform/adsim/sim_clock.h"
#include "platform/adsim/sim_config.h"
#include "platform/adsim/sim_types.h"

namespace adsim {

// Calls a game callback; false only when it has a receiver that has gone (an empty one is no drop).
template <class... Args, class... Given>
bool notify(const adnet::Callback<Args...>& cb, Given&&... args) {
  return cb.empty() || cb(std::forward<Given>(args)...);
}

class SimPrimary;
class SimSecondary;
class SimConsentForm;

// What one load will do.
struct LoadPlan {
  bool fills = true;
  adnet::AdErrorCode error = adnet::AdErrorCode::NoFill;  // when it does not fill
  double latency = 0;
};

// Called by the full-screen slot; each is optional.
struct FullScreenHooks {
  std::function<void()> countdownEnded;
  std::function<void(bool countdownOver)> closed;  // false: closed early (reward lost, or skipped)
  std::function<void()> clicked;
};

class SimCore : public std::enable_shared_from_this<SimCore> {
 public:
  explicit SimCore(SimConfig config);
  ~SimCore();
  void createNetworks();  // after construction, once shared_from_this works

  SimConfig config;
  SimClock clock;
  AdPresenter* presenter = nullptr;
  std::function<void(const TraceEvent&)> traceSink;
  std::optional<double> fixedLatency;
  bool raiseOnMainThread = false;

  void trace(Network network, std::string call, std::string detail = {});
  // Traces a callback to the game and runs it; `fn` returns false when the receiver has gone, which is
  // traced as "dropped". raise() does the same on the next frame.
  void deliver(Network network, const std::string& call, const std::string& detail, const std::function<bool()>& fn);
  void raise(Network network, std::string call, std::string detail, std::function<bool()> fn);

  LoadPlan planLoad(Network network);
  void forceNextLoad(Network network, LoadOutcome outcome);
  double randomLatency();  // 0.3 to 1.5 s from the seed
  double randomUnit();     // [0, 1) from the seed
  int nextId() { return nextId_++; }

  // Why a full-screen ad cannot open now (another ad, or the consent form, which is modal), or nothing.
  std::optional<std::string> fullScreenBlocked() const;
  // The one full-screen slot. begin returns the presentation id, or nothing if the screen is taken.
  std::optional<int> beginFullScreen(FullScreenPresentation info, FullScreenHooks hooks);
  bool pressClose(int id);
  bool pressAd(int id);
  void abortFullScreen(int id);  // the ad was destroyed while up: no hooks run
  bool fullScreenShowing() const { return showing_.has_value(); }
  double secondsLeft(int id) const;

  // The consent dialog on screen, if any.
  std::shared_ptr<SimConsentForm> consentShowing;
  bool answerConsent(int formId, ConsentAnswer answer);

  bool isRewardedSecondaryPlacement(const std::string& placement) const;

  std::unique_ptr<SimPrimary> primary;
  std::unique_ptr<SimSecondary> secondary;

 private:
  struct Showing {
    FullScreenPresentation info;
    FullScreenHooks hooks;
    SimClock::Id timer = 0;
    double endsAt = 0;
    bool countdownOver = false;
  };
  void countdownOver(int id);

  std::optional<Showing> showing_;
  std::deque<LoadOutcome> forced_[2];
  uint64_t rng_;
  int nextId_ = 1;
};

}  // namespace adsim
