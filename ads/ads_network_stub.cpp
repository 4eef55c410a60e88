// Stand-in until the ad manager is built: every request quietly shows nothing, and a rewarded
// request fails at once (as it does with no network).
#include "ads/ads_network.h"
#include "ads/app_open_ad_controller.h"
#include "engine/core/engine.h"

namespace game {

void AdsNetwork::ShowBanner() {}
void AdsNetwork::HideBanner() {}
void AdsNetwork::ShowCustomBanner() {}
void AdsNetwork::HideCustomBanner() {}
void AdsNetwork::ShowInterstitial() {}
void AdsNetwork::ShowSecondaryInterstitial() {}
void AdsNetwork::ShowRewardedAd(std::function<void()>, std::function<void()> fail) {
  if (fail) fail();
}
void AdsNetwork::RateUs() {}
void AdsNetwork::awake() {
  engine().keepAcrossLoads(object());
  if (instance && instance != this) {
    engine().destroy(&object());
    return;
  }
  instance = this;
}
void AdsNetwork::start() {}
void AdsNetwork::onDestroy() {
  if (instance == this) instance = nullptr;
}
void AdsNetwork::bindFields(eng::FieldBinder&) {}
const eng::MethodTable* AdsNetwork::methods() const { return nullptr; }

void AppOpenAdController::LoadAppOpenAd() {}
void AppOpenAdController::ShowAppOpenAd() {}
void AppOpenAdController::awake() { instance = this; }
void AppOpenAdController::start() {}
void AppOpenAdController::onDestroy() {
  if (instance == this) instance = nullptr;
}
void AppOpenAdController::bindFields(eng::FieldBinder&) {}

}  // namespace game
