/*
 * Plays an ad network on the core's clock: each request is traced at once and answered through a
 * weakly held listener, with failures reported as callbacks just like successes. Start-up must
 * reach Ready before a load can fill; a fill sets the placement's flag, and an accepted show
 * clears it and hands the core a full-screen presentation with hooks for clicking and closing. The
 * clock callbacks capture this object by pointer, so it must still exist when they run.
 */
#include "platform/adsim/sim_secondary.h"

#include "platform/adsim/sim_core.h"

namespace adsim {

using adnet::SecondaryInitError;
using adnet::SecondaryLoadError;
using adnet::SecondaryShowError;
using adnet::ShowCompletionState;

bool SimSecondary::isSupported() const { return core_.config.secondarySupported; }

void SimSecondary::initialize(const std::string& gameId, bool testMode,
                              std::weak_ptr<adnet::SecondaryInitListener> listener) {
  core_.trace(Network::Secondary, "initialize", gameId + (testMode ? " test" : ""));
  // Once Ready, a repeated call is answered here and the first game id and test mode stay in
  // force. A call after a failure passes both state checks and starts again with the new values.
  if (state_ == State::Ready) {
    core_.raise(Network::Secondary, "initializationComplete", "", [listener] {
      auto l = listener.lock();
      if (l) l->onInitializationComplete();
      return l != nullptr;
    });
    return;
  }
  waiting_.push_back(std::move(listener));
  if (state_ == State::Starting) return;  // the start-up under way answers every listener
  state_ = State::Starting;
  gameId_ = gameId;
  testMode_ = testMode;
  core_.clock.after(core_.config.initSeconds, [this] { finishInit(); });
}

// The first matching cause wins, so an unsupported device with an empty id reports NotSupported.
// The configuration is read now, not when initialize was called, so going offline during the delay
// makes the start-up fail.
void SimSecondary::finishInit() {
  std::optional<std::pair<SecondaryInitError, std::string>> failure;
  if (!isSupported())
    failure = {{SecondaryInitError::NotSupported, "This device is not supported."}};
  else if (gameId_.empty())
    failure = {{SecondaryInitError::InvalidArgument, "The game id is empty."}};
  else if (core_.config.offline)
    failure = {{SecondaryInitError::NetworkError, "Network error: no connection."}};
  // Set before any listener is told, so that one calling load from its callback already finds
  // Ready.
  state_ = failure ? State::Failed : State::Ready;

  // The list is taken out first because a listener may call initialize from its callback, and a
  // push_back into the vector being walked could invalidate the loop. The clear gives the
  // moved-from vector a known empty state.
  auto listeners = std::move(waiting_);
  waiting_.clear();
  for (auto& weak : listeners) {
    if (failure)
      core_.deliver(Network::Secondary, "initializationFailed", failure->second, [&] {
        auto l = weak.lock();
        if (l) l->onInitializationFailed(failure->first, failure->second);
        return l != nullptr;
      });
    else
      core_.deliver(Network::Secondary, "initializationComplete", "", [&] {
        auto l = weak.lock();
        if (l) l->onInitializationComplete();
        return l != nullptr;
      });
  }
}

void SimSecondary::load(const std::string& placement, const adnet::AdAudience& audience,
                        std::weak_ptr<adnet::SecondaryLoadListener> listener) {
  core_.trace(Network::Secondary, "load", placement + " " + audience.describe());
  // The inner lambda copies its values because it runs after load has returned. It also cancels an
  // earlier fill: a placement that was ready and is loaded again without success ends up NotReady.
  auto failLater = [&](double latency, SecondaryLoadError error, std::string message) {
    core_.clock.after(latency, [this, placement, listener, error, message] {
      loaded_[placement] = false;
      core_.deliver(Network::Secondary, "adFailedToLoad", placement + ": " + message, [&] {
        auto l = listener.lock();
        if (l) l->onAdFailedToLoad(placement, error, message);
        return l != nullptr;
      });
    });
  };
  if (placement.empty()) return failLater(0, SecondaryLoadError::InvalidArgument, "The placement id is empty.");
  if (core_.config.requireChildDirected && !audience.forChildren())
    return failLater(0, SecondaryLoadError::InvalidArgument,
                     "The request is not marked child-directed for general audiences.");
  if (state_ != State::Ready)
    return failLater(0, SecondaryLoadError::NotInitialized, "The network is not initialised.");

  LoadPlan plan = core_.planLoad(Network::Secondary);
  if (!plan.fills) {
    // A planned error other than NetworkError is reported as NoFill.
    bool offline = plan.error == adnet::AdErrorCode::NetworkError;
    return failLater(plan.latency, offline ? SecondaryLoadError::NetworkError : SecondaryLoadError::NoFill,
                     offline ? "Network error: no connection." : "No fill for placement " + placement + ".");
  }
  core_.clock.after(plan.latency, [this, placement, listener] {
    // The flag goes up before the callback, so a listener may call show from inside onAdLoaded.
    loaded_[placement] = true;
    core_.deliver(Network::Secondary, "adLoaded", placement, [&] {
      auto l = listener.lock();
      if (l) l->onAdLoaded(placement);
      return l != nullptr;
    });
  });
}

void SimSecondary::showFailure(const std::string& placement, std::weak_ptr<adnet::SecondaryShowListener> listener,
                               SecondaryShowError error, std::string message) {
  core_.raise(Network::Secondary, "showFailure", placement + ": " + message, [=] {
    auto l = listener.lock();
    if (l) l->onShowFailure(placement, error, message);
    return l != nullptr;
  });
}

void SimSecondary::show(const std::string& placement, std::weak_ptr<adnet::SecondaryShowListener> listener) {
  core_.trace(Network::Secondary, "show", placement);
  if (placement.empty())
    return showFailure(placement, listener, SecondaryShowError::InvalidArgument, "The placement id is empty.");
  if (state_ != State::Ready)
    return showFailure(placement, listener, SecondaryShowError::NotInitialized, "The network is not initialised.");
  // The lookup adds a false entry for a placement it has not seen, so one that was not loaded
  // counts as not ready.
  if (!loaded_[placement])
    return showFailure(placement, listener, SecondaryShowError::NotReady, "Placement " + placement + " is not ready.");
  // Tested before the flag is cleared, so a show turned away here keeps its ad for a later try.
  if (auto blocked = core_.fullScreenBlocked())
    return showFailure(placement, listener, SecondaryShowError::AlreadyShowing, *blocked);

  loaded_[placement] = false;  // one show per load
  bool rewarded = core_.isRewardedSecondaryPlacement(placement);
  core_.raise(Network::Secondary, "showStart", placement, [=] {
    auto l = listener.lock();
    if (l) l->onShowStart(placement);
    return l != nullptr;
  });

  FullScreenPresentation info;
  info.network = Network::Secondary;
  info.format = rewarded ? AdFormat::Rewarded : AdFormat::Interstitial;
  info.subtitle = std::string("Secondary network, ") + toString(info.format);
  info.unitId = placement;
  info.countdownSeconds = core_.config.countdownSeconds;
  info.closableDuringCountdown = rewarded;  // a rewarded video can be skipped

  FullScreenHooks hooks;
  SimCore* core = &core_;  // the hooks live in the core's full-screen slot and die with it
  hooks.clicked = [core, placement, listener] {
    core->raise(Network::Secondary, "showClick", placement, [=] {
      auto l = listener.lock();
      if (l) l->onShowClick(placement);
      return l != nullptr;
    });
  };
  // A rewarded video closed with countdown time left gives Skipped; after the countdown it gives
  // Completed.
  hooks.closed = [core, placement, listener](bool countdownOver) {
    auto state = countdownOver ? ShowCompletionState::Completed : ShowCompletionState::Skipped;
    core->raise(Network::Secondary, "showComplete", placement + " " + adnet::toString(state), [=] {
      auto l = listener.lock();
      if (l) l->onShowComplete(placement, state);
      return l != nullptr;
    });
  };
  core_.beginFullScreen(std::move(info), std::move(hooks));
}

}  // namespace adsim
