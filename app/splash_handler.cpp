#include "app/splash_handler.h"

#include "ads/app_open_ad_controller.h"
#include "base/story.h"
#include "engine/core/engine.h"

namespace game {

void SplashHandler::start() {
  // The menu comes straight after the splash (no loading screen): get its pictures and sounds ready while
  // the splash shows, once its own first frames are on screen; then the loading screen's, which play
  // leads to from the menu at once.
  engine().scheduler().start(*this, "prepareMenu").wait(0.25f).call([this] {
    engine().prepareScene(scene::Splash);  // the music kept on this scene
    engine().prepareScene(scene::MainMenu);
    engine().prepareScene(scene::Loading);
  });
  engine()
      .scheduler()
      .start(*this, "showAd")
      .wait(0.25f)
      .call([] {
        if (AppOpenAdController* c = AppOpenAdController::instance) c->LoadAppOpenAd();
      })
      .wait(6)
      .call([] {
        if (AppOpenAdController* c = AppOpenAdController::instance) c->ShowAppOpenAd();
      })
      .wait(1)
      .call([this] { engine().loadScene(nextScene(scene::Splash)); });
}

}  // namespace game
