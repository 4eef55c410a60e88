// Component types of this folder that scene files may name.
#include "ads/ads_network.h"
#include "ads/app_open_ad_controller.h"
#include "app/game.h"
#include "app/statics.h"
#include "engine/content/component_registry.h"

namespace game {

void registerAdsComponents() {
  auto& r = eng::ComponentRegistry::global();
  r.addController<AdsNetwork>("AdsNetwork");
  r.addController<AppOpenAdController>("AppOpenAdController");
}

}  // namespace game
