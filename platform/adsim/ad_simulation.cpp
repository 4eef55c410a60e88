/*
 * Passes the public calls on to one shared SimCore, which holds the clock, the networks, the
 * configuration and the attached presenter. The logic kept here is the two-way link between
 * simulation and presenter: setPresenter changes both ends together, and both destructors go
 * through it so that neither side keeps a pointer to the other.
 */
#include "platform/adsim/ad_simulation.h"

#include "platform/adsim/sim_core.h"
#include "platform/adsim/sim_primary.h"
#include "platform/adsim/sim_secondary.h"

namespace adsim {

AdPresenter::~AdPresenter() {
  // The derived presenter is already destroyed at this point, so setPresenter must do no more than
  // change pointers. Calling a drawing method from it would reach a pure virtual function.
  if (sim_) sim_->setPresenter(nullptr);
}

AdSimulation::AdSimulation(SimConfig config) : core_(std::make_shared<SimCore>(std::move(config))) {
  core_->createNetworks();
}

AdSimulation::~AdSimulation() { setPresenter(nullptr); }

void AdSimulation::tick(double realSeconds) { core_->clock.tick(realSeconds); }
double AdSimulation::now() const { return core_->clock.now(); }

adnet::PrimaryNetwork& AdSimulation::primary() { return *core_->primary; }
adnet::SecondaryNetwork& AdSimulation::secondary() { return *core_->secondary; }

void AdSimulation::setPresenter(AdPresenter* presenter) {
  if (core_->presenter == presenter) return;
  if (core_->presenter) core_->presenter->sim_ = nullptr;
  // This must run before the new link is stored, because the old simulation sets presenter->sim_
  // to null on its way out and would otherwise wipe the link to this one.
  if (presenter && presenter->sim_) presenter->sim_->setPresenter(nullptr);  // it leaves its old simulation
  core_->presenter = presenter;
  if (presenter) presenter->sim_ = this;
}

bool AdSimulation::fullScreenShowing() const { return core_->fullScreenShowing(); }
bool AdSimulation::consentFormShowing() const { return core_->consentShowing != nullptr; }

bool AdSimulation::pressClose(int adId) { return core_->pressClose(adId); }
bool AdSimulation::pressAd(int adId) { return core_->pressAd(adId); }
bool AdSimulation::answerConsent(int formId, ConsentAnswer answer) { return core_->answerConsent(formId, answer); }
double AdSimulation::secondsLeft(int adId) const { return core_->secondsLeft(adId); }

void AdSimulation::forceNextLoad(Network network, LoadOutcome outcome) { core_->forceNextLoad(network, outcome); }
void AdSimulation::setFixedLatency(std::optional<double> seconds) { core_->fixedLatency = seconds; }
void AdSimulation::setProfile(Profile profile) { core_->config.profile = profile; }
void AdSimulation::setOffline(bool offline) { core_->config.offline = offline; }
const SimConfig& AdSimulation::config() const { return core_->config; }

void AdSimulation::setTrace(std::function<void(const TraceEvent&)> sink) { core_->traceSink = std::move(sink); }
bool AdSimulation::raisesEventsOnMainThread() const { return core_->raiseOnMainThread; }

}  // namespace adsim
