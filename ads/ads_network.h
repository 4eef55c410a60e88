#pragma once
// The one persistent ad manager: keeps every placement loaded ahead of time on both networks and
// shows banners, interstitials and rewarded advertisements for the scenes that ask.
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace game {

class AdsNetwork : public eng::Component {
 public:
  static inline AdsNetwork* instance = nullptr;

  void ShowBanner();
  void HideBanner();
  void ShowCustomBanner();
  void HideCustomBanner();
  void ShowInterstitial();
  void ShowSecondaryInterstitial();
  void ShowRewardedAd(std::function<void()> success, std::function<void()> fail);
  void RateUs();

  void awake() override;
  void start() override;
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "AdsNetwork"; }
};

}  // namespace game
