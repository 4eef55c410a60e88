/*
 * Keeps a model of what would be on screen, updated by the simulation's calls, and turns scripted
 * presses into calls back into it. The presenter methods log themselves first and then update the
 * state; the press methods read that state to find the id to send. With an automatic answer
 * switched on, a notification is answered at once, so the simulation is re-entered before its own
 * call has returned.
 */
#include "platform/adsim/scripted_presenter.h"

#include "platform/adsim/ad_simulation.h"

namespace adsim {

ScriptedPresenter::ScriptedPresenter(AdSimulation& sim) { sim.setPresenter(this); }

const ScriptedPresenter::Banner* ScriptedPresenter::latestBanner(const std::string& unitId) const {
  const Banner* found = nullptr;
  for (auto& [id, b] : banners_)
    if (b.slot.unitId == unitId) found = &b;  // ids grow, so the last match is the newest
  return found;
}

bool ScriptedPresenter::pressClose() {
  if (!fullScreen_ || !simulation()) return false;
  return simulation()->pressClose(fullScreen_->id);
}

bool ScriptedPresenter::pressAd() {
  if (!fullScreen_ || !simulation()) return false;
  return simulation()->pressAd(fullScreen_->id);
}

bool ScriptedPresenter::answerConsent(ConsentAnswer answer) {
  if (!consentForm_ || !simulation()) return false;
  return simulation()->answerConsent(*consentForm_, answer);
}

void ScriptedPresenter::showFullScreen(const FullScreenPresentation& ad) {
  record("showFullScreen", ad.id);
  fullScreen_ = ad;
  // Stays false through the countdown even for an ad that may be closed early; pressClose() does
  // not test it and leaves that decision to the simulation.
  closeAvailable_ = false;
  shownAds_.push_back(ad);
}

void ScriptedPresenter::countdownEnded(int id) {
  record("countdownEnded", id);
  if (!fullScreen_ || fullScreen_->id != id) return;
  closeAvailable_ = true;
  if (autoClose_) pressClose();
}

void ScriptedPresenter::hideFullScreen(int id) {
  record("hideFullScreen", id);
  // SimCore::pressClose() runs the closed hook before it calls here. If that hook puts up ad 5,
  // the hide for ad 4 arrives afterwards and must leave ad 5 alone.
  if (fullScreen_ && fullScreen_->id == id) {
    fullScreen_.reset();
    closeAvailable_ = false;
  }
}

void ScriptedPresenter::showConsentForm(int formId) {
  record("showConsentForm", formId);
  consentForm_ = formId;
  // consentForm_ has to be set by now, since answerConsent() refuses to answer without it.
  if (autoConsent_) answerConsent(*autoConsent_);
}

void ScriptedPresenter::hideConsentForm(int formId) {
  record("hideConsentForm", formId);
  if (consentForm_ == formId) consentForm_.reset();
}

void ScriptedPresenter::placeBanner(const BannerPresentation& banner) {
  record("placeBanner", banner.id);
  banners_[banner.id] = Banner{banner, false};
}

void ScriptedPresenter::showBanner(int id) {
  record("showBanner", id);
  if (auto it = banners_.find(id); it != banners_.end()) it->second.drawn = true;
}

void ScriptedPresenter::hideBanner(int id) {
  record("hideBanner", id);
  if (auto it = banners_.find(id); it != banners_.end()) it->second.drawn = false;
}

void ScriptedPresenter::removeBanner(int id) {
  record("removeBanner", id);
  banners_.erase(id);
}

}  // namespace adsim
