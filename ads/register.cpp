// Component types of this folder that scene files may name.
#include "ads/ads_consent_controller.h"
#include "ads/ads_network.h"
#include "ads/app_open_ad_controller.h"
#include "ads/gdpr_script.h"
#include "ads/rewarded_handler.h"
#include "base/registration.h"
#include "engine/content/component_registry.h"

namespace game {

void registerAdsComponents() {
  auto& r = eng::ComponentRegistry::global();
  r.addController<AdsNetwork>("AdsNetwork");
  r.addController<AdsConsentController>("AdsConsentController");
  r.addController<AppOpenAdController>("AppOpenAdController");
  r.addController<GDPRScript>("GDPRScript");
  registerRewardedHandlers();
}

}  // namespace game
