#pragma once
// A presenter with no screen: it records what the networks show and plays the person in front of it.
// For tests and for headless runs (auto-close ends each ad when its countdown does, so unattended runs
// go on; a rewarded ad then counts as watched).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/adsim/ad_presenter.h"

namespace adsim {

class ScriptedPresenter final : public AdPresenter {
 public:
  explicit ScriptedPresenter(AdSimulation& sim);  // attaches itself

  struct Banner {
    BannerPresentation slot;
    bool drawn = false;
  };
  // Placed banners by id (removed ones are forgotten).
  const std::map<int, Banner>& banners() const { return banners_; }
  const Banner* latestBanner(const std::string& unitId) const;
  const std::optional<FullScreenPresentation>& fullScreen() const { return fullScreen_; }
  bool closeAvailable() const { return closeAvailable_; }
  std::optional<int> consentForm() const { return consentForm_; }
  // Every overlay shown so far, and every presenter call in order ("showFullScreen 4", "hideBanner 2", ...).
  const std::vector<FullScreenPresentation>& shownAds() const { return shownAds_; }
  const std::vector<std::string>& calls() const { return calls_; }

  // Presses on whatever is on screen now; false when there is nothing to press or it is not allowed yet.
  bool pressClose();
  bool pressAd();
  bool answerConsent(ConsentAnswer answer);
  void setAutoClose(bool on) { autoClose_ = on; }
  void setAutoConsent(std::optional<ConsentAnswer> answer) { autoConsent_ = answer; }

  void showFullScreen(const FullScreenPresentation& ad) override;
  void countdownEnded(int id) override;
  void hideFullScreen(int id) override;
  void showConsentForm(int formId) override;
  void hideConsentForm(int formId) override;
  void placeBanner(const BannerPresentation& banner) override;
  void showBanner(int id) override;
  void hideBanner(int id) override;
  void removeBanner(int id) override;

 private:
  void record(const char* what, int id) { calls_.push_back(std::string(what) + " " + std::to_string(id)); }

  std::map<int, Banner> banners_;
  std::optional<FullScreenPresentation> fullScreen_;
  bool closeAvailable_ = false;
  std::optional<int> consentForm_;
  std::vector<FullScreenPresentation> shownAds_;
  std::vector<std::string> calls_;
  bool autoClose_ = false;
  std::optional<ConsentAnswer> autoConsent_;
};

}  // namespace adsim
