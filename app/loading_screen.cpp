#include "app/loading_screen.h"

#include "ads/ads_network.h"
#include "base/sound_util.h"
#include "base/story.h"
#include "engine/content/field_binder.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/render/sprite_catalog.h"

namespace game {

void LoadingScreen::resetStatics() { instance = nullptr; }

void LoadingScreen::bindFields(eng::FieldBinder& b) {
  b.object("loadingtext", loadingtext);
  b.object("adsloadingtext", adsloadingtext);
}

void LoadingScreen::start() {
  eng::Engine& e = engine();
  setListenerPause(e, false);
  instance = this;
  // The settings or selection panel may have frozen the game on the way here; the wait must end.
  e.setTimeScale(1);
  if (AdsNetwork* ads = AdsNetwork::instance) {
    ads->HideBanner();
    ads->ShowCustomBanner();
  }
  bool adComing = e.device().networkReachable() && AdShowCheck;
  eng::SceneObject* message = (adComing ? adsloadingtext : loadingtext).get();
  if (message) message->setActive(true);

  // Parse the next scene's file and get its pictures and sounds ready during the wait, so entering it
  // costs less.
  if (count >= 0 && count < kSceneCount) e.prepareScene(count);

  e.scheduler().start(*this, "Delay").wait(4).call([this] {
    if (AdShowCheck) askForInterstitial();
    if (AdsNetwork* ads = AdsNetwork::instance) ads->HideCustomBanner();
    engine().loadScene(count);
  });
}

void LoadingScreen::askForInterstitial() {
  ++loadingCounter;
  bool secondary = loadingCounter % 3 == 0;
  eng::Log::info("loading screen: interstitial pass " + std::to_string(loadingCounter) +
                 (secondary ? " (secondary network)" : " (primary network)"));
  AdsNetwork* ads = AdsNetwork::instance;
  if (!ads) return;
  if (secondary)
    ads->ShowSecondaryInterstitial();
  else
    ads->ShowInterstitial();
}

void LoadingScreen::onDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace game
