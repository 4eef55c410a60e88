/*
 * Holds what the simulated networks share: the plan for a load, the delivery of callbacks and the
 * single full-screen slot. planLoad() settles a load's outcome and delay, and deliver() traces a
 * callback before running it. The slot keeps an ad's hooks from beginFullScreen() until it is
 * closed or aborted, and a press or timer acts only when its id matches the ad on show. Random
 * values come from one seeded state, so a run repeats only if the draws happen in the same order.
 */
#include "platform/adsim/sim_core.h"

#include <algorithm>
#include <cctype>

#include "platform/adsim/sim_consent.h"
#include "platform/adsim/sim_primary.h"
#include "platform/adsim/sim_secondary.h"

namespace adsim {

namespace {
// Slow loads take 5 to 8 s.
constexpr double kSlowMin = 5.0, kSlowSpan = 3.0;

uint64_t splitmix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int index(Network n) { return n == Network::Primary ? 0 : 1; }
}  // namespace

SimCore::SimCore(SimConfig c) : config(std::move(c)), rng_(config.seed) {}
SimCore::~SimCore() = default;

void SimCore::createNetworks() {
  primary = std::make_unique<SimPrimary>(*this);
  secondary = std::make_unique<SimSecondary>(*this);
}

void SimCore::trace(Network network, std::string call, std::string detail) {
  if (traceSink) traceSink(TraceEvent{network, std::move(call), std::move(detail)});
}

void SimCore::deliver(Network network, const std::string& call, const std::string& detail,
                      const std::function<bool()>& fn) {
  trace(network, call, detail);
  if (!fn()) trace(network, "dropped", detail.empty() ? call : call + " " + detail);
}

void SimCore::raise(Network network, std::string call, std::string detail, std::function<bool()> fn) {
  // The zero delay makes the callback run from the clock, not inside the caller. The strings move
  // into the closure because they must outlive this call.
  clock.after(0, [this, network, call = std::move(call), detail = std::move(detail), fn = std::move(fn)] {
    deliver(network, call, detail, fn);
  });
}

double SimCore::randomUnit() {
  // Keeps the top 53 bits and divides by 2^53, which a double holds exactly; the largest result is
  // (2^53 - 1) / 2^53, still below 1.
  return static_cast<double>(splitmix(rng_) >> 11) * (1.0 / 9007199254740992.0);  // [0, 1)
}

double SimCore::randomLatency() { return 0.3 + 1.2 * randomUnit(); }

void SimCore::forceNextLoad(Network network, LoadOutcome outcome) { forced_[index(network)].push_back(outcome); }

LoadPlan SimCore::planLoad(Network network) {
  LoadPlan plan;
  auto& forced = forced_[index(network)];
  // Forced outcomes are used up one per load, oldest first, and win over offline and the profile.
  // They leave the latency to the rules below.
  if (!forced.empty()) {
    LoadOutcome o = forced.front();
    forced.pop_front();
    plan.fills = o == LoadOutcome::Fill;
    plan.error = o == LoadOutcome::NetworkError ? adnet::AdErrorCode::NetworkError : adnet::AdErrorCode::NoFill;
  } else if (config.offline) {
    plan.fills = false;
    plan.error = adnet::AdErrorCode::NetworkError;
  } else {
    switch (config.profile) {
      case Profile::Fill:
      case Profile::Slow:
        plan.fills = true;
        break;
      case Profile::NoFill:
        plan.fills = false;
        break;
      case Profile::Flaky:
        plan.fills = randomUnit() < 0.5;
        break;  // about half, from the seed
    }
  }
  if (fixedLatency)
    plan.latency = *fixedLatency;
  else
    plan.latency = config.profile == Profile::Slow ? kSlowMin + kSlowSpan * randomUnit() : randomLatency();
  return plan;
}

std::optional<std::string> SimCore::fullScreenBlocked() const {
  if (showing_) return "Another full-screen ad is showing.";
  if (consentShowing) return "The consent form is showing; nothing opens over it.";
  return std::nullopt;
}

std::optional<int> SimCore::beginFullScreen(FullScreenPresentation info, FullScreenHooks hooks) {
  if (fullScreenBlocked()) return std::nullopt;
  info.id = nextId();
  int id = info.id;
  Showing s;
  s.info = info;
  s.hooks = std::move(hooks);
  s.endsAt = clock.now() + std::max(0.0, info.countdownSeconds);
  s.timer = clock.after(info.countdownSeconds, [this, id] { countdownOver(id); });
  // The slot is filled before the trace sink and the presenter are called, so both already find
  // the screen taken.
  showing_ = std::move(s);
  trace(info.network, "fullScreenShown", info.unitId);
  if (presenter) presenter->showFullScreen(info);
  return id;
}

void SimCore::countdownOver(int id) {
  if (!showing_ || showing_->info.id != id) return;
  showing_->countdownOver = true;
  trace(showing_->info.network, "countdownEnded", showing_->info.unitId);
  // Runs a copy, since the hook may clear the slot and would otherwise destroy itself while
  // running.
  auto hook = showing_->hooks.countdownEnded;
  if (hook) hook();
  if (presenter) presenter->countdownEnded(id);
}

bool SimCore::pressClose(int id) {
  if (!showing_ || showing_->info.id != id) return false;
  if (!showing_->countdownOver && !showing_->info.closableDuringCountdown) return false;
  // The slot is emptied before the closed hook runs, so that hook can already open the next ad.
  Showing s = std::move(*showing_);
  showing_.reset();
  clock.cancel(s.timer);
  trace(s.info.network, "pressClose", s.info.unitId);
  if (s.hooks.closed) s.hooks.closed(s.countdownOver);
  if (presenter) presenter->hideFullScreen(id);
  return true;
}

bool SimCore::pressAd(int id) {
  if (!showing_ || showing_->info.id != id) return false;
  trace(showing_->info.network, "pressAd", showing_->info.unitId);
  auto hook = showing_->hooks.clicked;
  if (hook) hook();
  return true;
}

void SimCore::abortFullScreen(int id) {
  if (!showing_ || showing_->info.id != id) return;
  Showing s = std::move(*showing_);
  showing_.reset();
  clock.cancel(s.timer);
  trace(s.info.network, "fullScreenRemoved", s.info.unitId);
  if (presenter) presenter->hideFullScreen(id);
}

double SimCore::secondsLeft(int id) const {
  if (!showing_ || showing_->info.id != id) return 0;
  return std::max(0.0, showing_->endsAt - clock.now());
}

bool SimCore::answerConsent(int formId, ConsentAnswer answer) {
  if (!consentShowing || consentShowing->id() != formId) return false;
  // Emptied before answered() runs, so fullScreenBlocked() no longer reports this form while the
  // answer is handled.
  auto form = std::move(consentShowing);
  consentShowing.reset();
  form->answered(answer);
  return true;
}

bool SimCore::isRewardedSecondaryPlacement(const std::string& placement) const {
  // A configured set decides alone. Without one, the name does: "Main_Rewarded" counts, whatever
  // its case.
  if (!config.secondaryRewardedPlacements.empty()) return config.secondaryRewardedPlacements.count(placement) > 0;
  std::string lower(placement);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("rewarded") != std::string::npos;
}

}  // namespace adsim
