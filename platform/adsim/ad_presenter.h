#pragma once
// What the simulated networks put on the screen, and the presses that come back.
//
// Contract:
//  * The simulation decides and times everything; the presenter only draws and reports presses.
//  * Full-screen ads: showFullScreen() puts up an overlay (title, subtitle, the countdown from
//    AdSimulation::secondsLeft(id)). countdownEnded(id) means the close button is available now, and for a
//    rewarded ad that the reward has been granted. The presenter reports AdSimulation::pressClose(id) and
//    pressAd(id). Rewarded ads can be closed during the countdown (the reward is lost, or the secondary
//    show ends as skipped); interstitial and app-open ads ignore a close before the countdown ends.
//    hideFullScreen(id) takes the overlay down (after a close, or when the game destroyed the ad).
//  * Consent form: showConsentForm(id) puts up the dialog with two buttons; the presenter reports
//    AdSimulation::answerConsent(id, Agree|Disagree); hideConsentForm(id) takes it down.
//  * Banners: placeBanner() reserves the slot (nothing drawn yet); showBanner(id) draws it with the
//    label, hideBanner(id) stops drawing it, removeBanner(id) forgets the slot. Sizes are in
//    density-independent units; a full-width size spans the screen.
//  * The simulation calls the presenter last in each of its steps, so a presenter may report a press from
//    inside any of these calls (for example close at once in countdownEnded).
//  * Attach the presenter before the game uses the networks: earlier banners and overlays are not replayed.
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/adsim/sim_types.h"

namespace adsim {

class AdSimulation;

struct FullScreenPresentation {
  int id = 0;
  Network network = Network::Primary;
  AdFormat format = AdFormat::Interstitial;
  std::string title = "Test advertisement";
  std::string subtitle;  // network and format, e.g. "Primary network, rewarded"
  std::string unitId;    // unit or placement id
  double countdownSeconds = 0;
  bool closableDuringCountdown = false;
};

struct BannerPresentation {
  int id = 0;
  std::string unitId;
  adnet::AdSize size;
  adnet::AdPosition position = adnet::AdPosition::Bottom;
  std::string label = "Test ad";
};

class AdPresenter {
 public:
  AdPresenter() = default;
  AdPresenter(const AdPresenter&) = delete;
  AdPresenter& operator=(const AdPresenter&) = delete;
  // Detaches from the simulation it is attached to, so either may go first.
  virtual ~AdPresenter();

  virtual void showFullScreen(const FullScreenPresentation& ad) = 0;
  virtual void countdownEnded(int id) = 0;
  virtual void hideFullScreen(int id) = 0;
  virtual void showConsentForm(int formId) = 0;
  virtual void hideConsentForm(int formId) = 0;
  virtual void placeBanner(const BannerPresentation& banner) = 0;
  virtual void showBanner(int id) = 0;
  virtual void hideBanner(int id) = 0;
  virtual void removeBanner(int id) = 0;

 protected:
  // Where presses go; nullptr when not attached.
  AdSimulation* simulation() const { return sim_; }

 private:
  friend class AdSimulation;
  AdSimulation* sim_ = nullptr;
};

}  // namespace adsim
