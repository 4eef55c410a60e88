/*
 * Plays the primary ad network on the simulation clock: each load is traced, given a plan and
 * answered later through a callback. A banner view keeps a few flags and tells the presenter only
 * when their combined result changes. A full-screen ad exists only once its load has filled;
 * showing it takes the core's single slot, whose hooks turn the countdown and the close into game
 * callbacks. Banners and ads hold the core weakly and report NetworkGone once it has gone, while
 * SimPrimary itself holds a plain reference and relies on the core outliving it.
 */
#include "platform/adsim/sim_primary.h"

#include "platform/adsim/sim_core.h"

namespace adsim {

using adnet::AdError;
using adnet::AdErrorCode;
using adnet::MaybeError;

namespace {
// Codes without a case of their own come out as NoFill. Callers may pass the code of a plan that
// fills, as the banner load does; the result is then ignored.
AdError loadError(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::NetworkError:
      return {code, "Network error."};
    case AdErrorCode::InvalidRequest:
      return {code, "Invalid request: the ad unit id is empty."};
    default:
      return {AdErrorCode::NoFill, "No fill."};
  }
}

AdError networkGone() { return {AdErrorCode::NetworkGone, "The ad network has shut down."}; }

// An empty unit id fails without asking the core, so it uses up neither a forced outcome nor a
// random draw. Its latency is 0, so the answer comes as soon as the clock runs.
LoadPlan planFor(SimCore& core, const std::string& unitId) {
  if (!unitId.empty()) return core.planLoad(Network::Primary);
  return LoadPlan{false, AdErrorCode::InvalidRequest, 0};
}

const char* positionName(adnet::AdPosition p) {
  switch (p) {
    case adnet::AdPosition::Top:
      return "top";
    case adnet::AdPosition::Bottom:
      return "bottom";
    case adnet::AdPosition::TopLeft:
      return "top-left";
    case adnet::AdPosition::TopRight:
      return "top-right";
    case adnet::AdPosition::BottomLeft:
      return "bottom-left";
    case adnet::AdPosition::BottomRight:
      return "bottom-right";
    case adnet::AdPosition::Center:
      return "centre";
  }
  return "?";
}
}  // namespace

// --- banner views ------------------------------------------------------------------------------

SimBannerView::SimBannerView(std::weak_ptr<SimCore> core, int id, std::string unitId, adnet::AdSize size,
                             adnet::AdPosition position)
    : core_(std::move(core)), id_(id), unitId_(std::move(unitId)), size_(size), position_(position) {}

SimBannerView::~SimBannerView() {
  // destroy() has already removed the banner from the presenter.
  if (destroyed_) return;
  if (auto core = core_.lock())
    if (core->presenter) core->presenter->removeBanner(id_);
}

// Guards every public action of the view. The core is checked first, so a destroyed view whose
// network has also gone reports NetworkGone. After an empty result the callers use core_.lock()
// without testing it again.
MaybeError SimBannerView::usable() const {
  if (core_.expired()) return networkGone();
  if (destroyed_) return AdError{AdErrorCode::Destroyed, "The banner view was destroyed."};
  return std::nullopt;
}

// Works out whether the banner should be on screen and calls the presenter only on a change. For
// example, hide() during a load sets hidden_, so the fill draws nothing, and a later show() makes
// the result true and draws it. drawn_ is updated even without a presenter.
void SimBannerView::sync(SimCore& core) {
  bool want = loaded_ && !hidden_ && !destroyed_;
  if (want == drawn_) return;
  drawn_ = want;
  if (!core.presenter) return;
  if (want)
    core.presenter->showBanner(id_);
  else
    core.presenter->hideBanner(id_);
}

MaybeError SimBannerView::loadAd(const adnet::AdRequest& request) {
  if (auto e = usable()) return e;
  auto core = core_.lock();
  core->trace(Network::Primary, "bannerLoadAd", unitId_ + " " + request.audience.describe());
  LoadPlan plan = planFor(*core, unitId_);
  // The plan has been taken by now, so a refused request still uses up a forced outcome, and the
  // refusal arrives after the planned latency.
  if (core->config.requireChildDirected && !request.audience.forChildren()) {
    plan.fills = false;
    plan.error = adnet::AdErrorCode::InvalidRequest;
  }
  // A weak pointer, so a pending load does not keep alive a view the game has let go; its result
  // is then discarded without a trace.
  std::weak_ptr<SimBannerView> weak = shared_from_this();
  core->clock.after(plan.latency, [weak, plan] {
    if (auto self = weak.lock()) self->loadDone(plan.fills, loadError(plan.error));
  });
  return std::nullopt;
}

// Ends a load. A view destroyed meanwhile gets no callback. A failure leaves loaded_ as it was, so
// a banner from an earlier fill stays on screen.
void SimBannerView::loadDone(bool fills, const AdError& error) {
  auto core = core_.lock();
  if (!core || destroyed_) return;
  if (fills) {
    loaded_ = true;
    // Drawn before the callback, so the game finds the banner already up when it hears of the
    // load.
    sync(*core);
    // The closure holds a copy of the callback, because the game may destroy the view from inside
    // it and so clear the member.
    core->deliver(Network::Primary, "bannerLoaded", unitId_, [cb = loaded_cb_] { return notify(cb); });
  } else {
    core->deliver(Network::Primary, "bannerLoadFailed", unitId_ + ": " + error.toString(),
                  [cb = failed_cb_, error] { return notify(cb, error); });
  }
}

MaybeError SimBannerView::show() {
  if (auto e = usable()) return e;
  auto core = core_.lock();
  core->trace(Network::Primary, "bannerShow", unitId_);
  // Before a fill this only records the wish and still succeeds; loadDone() then draws the banner.
  hidden_ = false;
  sync(*core);
  return std::nullopt;
}

MaybeError SimBannerView::hide() {
  if (auto e = usable()) return e;
  auto core = core_.lock();
  core->trace(Network::Primary, "bannerHide", unitId_);
  hidden_ = true;
  sync(*core);
  return std::nullopt;
}

// Final: any later call, a second destroy() included, returns the Destroyed error. A load still
// waiting on the clock finds destroyed_ set and ends quietly.
MaybeError SimBannerView::destroy() {
  if (auto e = usable()) return e;
  auto core = core_.lock();
  core->trace(Network::Primary, "bannerDestroy", unitId_);
  destroyed_ = true;
  drawn_ = false;
  loaded_cb_ = {};
  failed_cb_ = {};
  if (core->presenter) core->presenter->removeBanner(id_);
  return std::nullopt;
}

// --- full-screen ads ---------------------------------------------------------------------------

SimFullScreenBase::SimFullScreenBase(std::weak_ptr<SimCore> core, AdFormat format, std::string unitId)
    : core_(std::move(core)), format_(format), unitId_(std::move(unitId)) {}

std::string SimFullScreenBase::name() const {
  switch (format_) {
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::AppOpen:
      return "appOpen";
    default:
      return "interstitial";
  }
}

// Looks only at this ad and the core, not at the screen, so show() can still fail with
// AnotherAdShowing when this is true.
bool SimFullScreenBase::canShowNow() const { return state_ == State::Loaded && !core_.expired(); }

// Shows the ad once. A refusal is reported twice, as the return value and through the failed
// callback on the next frame; only a missing core gives the return value alone. A refusal because
// the screen is taken leaves the state at Loaded, so the ad can be tried again later.
MaybeError SimFullScreenBase::doShow(adnet::Callback<const adnet::Reward&> earned) {
  auto core = core_.lock();
  if (!core) return networkGone();
  // The closures below share ownership, so the ad lives until its callbacks have run even if the
  // game drops its own pointer.
  auto self = shared_from_this();
  core->trace(Network::Primary, name() + "Show", unitId_);

  MaybeError error;
  if (state_ == State::Destroyed)
    error = AdError{AdErrorCode::Destroyed, "The ad was destroyed."};
  else if (state_ != State::Loaded)
    error = AdError{AdErrorCode::AlreadyShown, "The ad has already been shown."};
  else if (auto blocked = core->fullScreenBlocked())
    error = AdError{AdErrorCode::AnotherAdShowing, *blocked};
  if (error) {
    core->raise(Network::Primary, name() + "FailedToShow", error->toString(),
                [self, e = *error] { return self->state_ != State::Destroyed && notify(self->failed_, e); });
    return error;
  }

  // Set, and Opened raised, before the slot is taken, so the request for Opened reaches the clock
  // ahead of those the hooks make.
  state_ = State::Showing;
  core->raise(Network::Primary, name() + "Opened", unitId_,
              [self] { return self->state_ != State::Destroyed && notify(self->opened_); });

  FullScreenPresentation info;
  info.network = Network::Primary;
  info.format = format_;
  info.subtitle = std::string("Primary network, ") + toString(format_);
  info.unitId = unitId_;
  info.countdownSeconds = core->config.countdownSeconds;
  info.closableDuringCountdown = format_ == AdFormat::Rewarded;  // closing early loses the reward

  FullScreenHooks hooks;
  if (format_ == AdFormat::Rewarded) {
    // The reward is raised when the countdown ends, not at the close. With a countdown of 5 s,
    // closing at 3 s gives Closed and no reward; closing at 6 s gives the reward first and Closed
    // after it.
    hooks.countdownEnded = [self, earned] {
      if (auto c = self->core_.lock())
        c->raise(Network::Primary, "rewardEarned", self->unitId_,
                 [self, earned] { return self->state_ != State::Destroyed && notify(earned, self->reward_); });
    };
  }
  // The flag for an early close is not needed here: Closed is raised either way, and the reward
  // has its own hook.
  hooks.closed = [self](bool) {
    if (self->state_ == State::Showing) self->state_ = State::Shown;
    if (auto c = self->core_.lock())
      c->raise(Network::Primary, self->name() + "Closed", self->unitId_,
               [self] { return self->state_ != State::Destroyed && notify(self->closed_); });
  };
  // Presentation ids start at 1, so 0 matches no ad on show.
  showId_ = core->beginFullScreen(std::move(info), std::move(hooks)).value_or(0);
  return std::nullopt;
}

// Safe to call twice. The old state is noted before it is overwritten, because only an ad on
// screen has to leave the slot. abortFullScreen() runs no hooks, so the game gets no Closed for an
// ad it destroyed itself.
void SimFullScreenBase::doDestroy() {
  if (state_ == State::Destroyed) return;
  bool wasShowing = state_ == State::Showing;
  state_ = State::Destroyed;
  opened_ = {};
  closed_ = {};
  failed_ = {};
  if (auto core = core_.lock()) {
    core->trace(Network::Primary, name() + "Destroy", unitId_);
    if (wasShowing) core->abortFullScreen(showId_);
  }
}

// --- the network -------------------------------------------------------------------------------

SimPrimary::SimPrimary(SimCore& core) : core_(core), consent_(core) {}

void SimPrimary::initialize(adnet::Callback<const adnet::InitializationStatus&> done) {
  core_.trace(Network::Primary, "initialize");
  core_.clock.after(core_.config.initSeconds, [this, done = std::move(done)] {
    adnet::InitializationStatus status;
    // Read when the delay is over, so going offline or online during start-up still counts. Being
    // offline gives a status that is not ready; the callback comes either way.
    status.ready = !core_.config.offline;
    status.description = status.ready ? "ready" : "adapters not ready: no network";
    core_.deliver(Network::Primary, "initialized", status.description, [&] { return notify(done, status); });
  });
}

void SimPrimary::setRaiseAdEventsOnMainThread(bool on) {
  // There is only the main thread here; the switch is kept so the game's start-up can be checked.
  core_.raiseOnMainThread = on;
  core_.trace(Network::Primary, "setRaiseAdEventsOnMainThread", on ? "on" : "off");
}

void SimPrimary::runOnMainThread(adnet::Callback<> action) {
  core_.trace(Network::Primary, "runOnMainThread");
  // Raised even though the caller is already on the main thread, so the action runs on the next
  // frame and not inside this call.
  core_.raise(Network::Primary, "executorRun", "", [action = std::move(action)] { return notify(action); });
}

void SimPrimary::loadConsentForm(adnet::ConsentFormLoadCallback done) {
  core_.trace(Network::Primary, "loadConsentForm");
  core_.clock.after(core_.config.initSeconds, [this, done = std::move(done)] {
    // The callback gets either a form or an error. Both conditions below are read after the delay,
    // so an information update that finishes in the meantime is enough.
    std::shared_ptr<adnet::ConsentForm> form;
    std::optional<AdError> error;
    if (core_.config.offline)
      error = AdError{AdErrorCode::NetworkError, "Network error: the consent form could not be loaded."};
    else if (!consent_.isConsentFormAvailable())
      error = AdError{AdErrorCode::Internal, "No consent form is available; update the consent information first."};
    else
      form = std::make_shared<SimConsentForm>(core_.weak_from_this(), core_.nextId());
    core_.deliver(Network::Primary, form ? "consentFormLoaded" : "consentFormFailedToLoad",
                  error ? error->toString() : "", [&] { return notify(done, form, error); });
  });
}

void SimPrimary::showPrivacyOptionsForm(adnet::ConsentDoneCallback dismissed) {
  core_.trace(Network::Primary, "showPrivacyOptionsForm");
  core_.clock.after(core_.config.initSeconds, [this, dismissed = std::move(dismissed)] {
    if (core_.config.offline) {
      AdError e{AdErrorCode::NetworkError, "Network error: the privacy options form could not be loaded."};
      core_.deliver(Network::Primary, "consentFormFailedToLoad", e.toString(), [&] { return notify(dismissed, e); });
      return;
    }
    // Loading and showing are one step here: on success the callback passes to the form, and above
    // it gets the load error instead.
    std::make_shared<SimConsentForm>(core_.weak_from_this(), core_.nextId(), true)->show(dismissed);
  });
}

std::shared_ptr<adnet::BannerView> SimPrimary::createBanner(const std::string& unitId, adnet::AdSize size,
                                                            adnet::AdPosition position) {
  int id = core_.nextId();
  auto view = std::make_shared<SimBannerView>(core_.weak_from_this(), id, unitId, size, position);
  // The detail reads, for example, "unit 320x50 bottom", or "unit fullx50 bottom" at full width.
  core_.trace(Network::Primary, "createBanner",
              unitId + " " + (size.fullWidth ? std::string("full") : std::to_string(size.widthDp)) + "x" +
                  std::to_string(size.heightDp) + " " + positionName(position));
  // Reserves the place only; sync() shows the banner after a fill.
  if (core_.presenter) core_.presenter->placeBanner(BannerPresentation{id, unitId, size, position});
  return view;
}

// Shared load for the three formats. Impl is the class to build, made from core, format and unit
// id, and Interface is the type the game's callback receives.
template <class Impl, class Interface>
void SimPrimary::loadFullScreen(AdFormat format, const std::string& call, const std::string& unitId,
                                const adnet::AdRequest& request, adnet::LoadCallback<Interface> done) {
  core_.trace(Network::Primary, call, unitId + " " + request.audience.describe());
  LoadPlan plan = planFor(core_, unitId);
  // Overrides a plan already taken, so a forced outcome is used up here too. The refusal does not
  // wait for the planned latency.
  if (core_.config.requireChildDirected && !request.audience.forChildren()) {
    plan.fills = false;
    plan.error = adnet::AdErrorCode::InvalidRequest;
    plan.latency = 0;
  }
  core_.clock.after(plan.latency, [this, format, unitId, plan, done = std::move(done)] {
    std::string name = format == AdFormat::Rewarded  ? "rewarded"
                       : format == AdFormat::AppOpen ? "appOpen"
                                                     : "interstitial";
    if (plan.fills) {
      // After the callback nothing here holds the ad, so it is freed unless the receiver kept it.
      std::shared_ptr<Interface> ad = std::make_shared<Impl>(core_.weak_from_this(), format, unitId);
      core_.deliver(Network::Primary, name + "Loaded", unitId, [&] { return notify(done, ad, std::nullopt); });
    } else {
      AdError e = loadError(plan.error);
      core_.deliver(Network::Primary, name + "FailedToLoad", unitId + ": " + e.toString(),
                    [&] { return notify(done, nullptr, e); });
    }
  });
}

void SimPrimary::loadInterstitial(const std::string& unitId, const adnet::AdRequest& request,
                                  adnet::LoadCallback<adnet::InterstitialAd> done) {
  loadFullScreen<SimInterstitialAd>(AdFormat::Interstitial, "loadInterstitial", unitId, request, std::move(done));
}

void SimPrimary::loadRewarded(const std::string& unitId, const adnet::AdRequest& request,
                              adnet::LoadCallback<adnet::RewardedAd> done) {
  loadFullScreen<SimRewardedAd>(AdFormat::Rewarded, "loadRewarded", unitId, request, std::move(done));
}

void SimPrimary::loadAppOpen(const std::string& unitId, adnet::ScreenOrientation, const adnet::AdRequest& request,
                             adnet::LoadCallback<adnet::AppOpenAd> done) {
  loadFullScreen<SimAppOpenAd>(AdFormat::AppOpen, "loadAppOpen", unitId, request, std::move(done));
}

}  // namespace adsim
