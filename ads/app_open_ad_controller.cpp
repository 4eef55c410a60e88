/*
 * Holds at most one start-up advertisement and passes it from load to screen to replacement.
 * start() initialises the primary network and, once that is done, loads; a finished load puts its
 * ad in appOpenAd_, which ShowAppOpenAd reads. Closing the ad clears that slot and loads again,
 * while a failed full-screen opening just clears it. The callbacks capture this and are bound to
 * lifetime_, which onDestroy ends.
 */
#include "ads/app_open_ad_controller.h"

#include "ads/ad_services.h"
#include "ads/ads_network.h"
#include "engine/content/field_binder.h"
#include "engine/core/log.h"

namespace game {

using eng::Log;

AppOpenAdController::~AppOpenAdController() {
  // The pointer is cleared only if it still names this object, so a newer controller that took it
  // over in awake stays published.
  if (instance == this) instance = nullptr;
}

void AppOpenAdController::awake() { instance = this; }

void AppOpenAdController::start() {
  adnet::PrimaryNetwork* p = AdNetworks::get().primary;
  if (!p) return;
  p->initialize(adnet::Callback<const adnet::InitializationStatus&>(
      lifetime_, [this](const adnet::InitializationStatus&) { LoadAppOpenAd(); }));
}

void AppOpenAdController::onDestroy() {
  if (instance == this) instance = nullptr;
  release();
  lifetime_.endNow();
}

void AppOpenAdController::bindFields(eng::FieldBinder& b) { b.text("AdUnitId", AdUnitId); }

const eng::MethodTable* AppOpenAdController::methods() const {
  static const eng::MethodTable table = [] {
    eng::MethodTable t;
    t.add("LoadAppOpenAd", &AppOpenAdController::LoadAppOpenAd)
        .add("ShowAppOpenAd", &AppOpenAdController::ShowAppOpenAd);
    return t;
  }();
  return &table;
}

void AppOpenAdController::release() {
  // An ad on screen is left to finish; one that is only loaded is given back to the network.
  if (appOpenAd_ && appOpenAd_->canShow()) appOpenAd_->destroy();
  appOpenAd_.reset();
}

void AppOpenAdController::LoadAppOpenAd() {
  release();
  adnet::PrimaryNetwork* p = AdNetworks::get().primary;
  if (!p) return;
  p->loadAppOpen(
      AdUnitId, adnet::ScreenOrientation::Landscape, childDirectedRequest(),
      adnet::LoadCallback<adnet::AppOpenAd>(lifetime_, [this](std::shared_ptr<adnet::AppOpenAd> ad,
                                                              const std::optional<adnet::AdError>& error) {
        // A failed load leaves the slot alone: if two loads run and the first delivers an ad
        // before the second fails, the first ad stays held.
        if (!ad || error) {
          Log::error("App open ad failed to load an ad with error : " + (error ? error->toString() : std::string()));
          return;
        }
        Log::info("App open ad loaded.");
        // Two loads may be in flight (the splash's and the start-up's): the last one wins.
        release();
        appOpenAd_ = ad;
        ad->onFullScreenContentClosed(adnet::Callback<>(lifetime_, [this] {
          Log::info("App open ad full screen content closed.");
          // The slot is emptied first, so the release() inside LoadAppOpenAd has no ad to destroy.
          appOpenAd_.reset();
          LoadAppOpenAd();
        }));
        ad->onFullScreenContentFailed(
            adnet::Callback<const adnet::AdError&>(lifetime_, [this](const adnet::AdError& e) {
              Log::info("App open ad failed to open full screen content with error : " + e.toString());
              appOpenAd_.reset();
            }));
      }));
}

void AppOpenAdController::ShowAppOpenAd() {
  if (!IsAdAvailable()) {
    Log::info("App open ad is not ready yet.");
    return;
  }
  // This copy keeps the ad alive through show() even if a callback resets appOpenAd_ meanwhile.
  std::shared_ptr<adnet::AppOpenAd> ad = appOpenAd_;
  if (auto e = ad->show()) Log::info(e->toString());
}

}  // namespace game
