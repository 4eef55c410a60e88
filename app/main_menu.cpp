#include "app/main_menu.h"

#include "app/links.h"
#include "app/loading_screen.h"
#include "app/parental_gate.h"
#include "base/sound_util.h"
#include "base/story.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"

namespace game {

void MainMenu::bindFields(eng::FieldBinder& b) {
  b.component("playButton", playButton);
  b.component("normalButton", normalButton);
  b.text("storeHost", storeHost, eng::FieldBinder::Required);
  // An empty host passes this check; storeDetailsUrl refuses it later, and Rate then opens
  // nothing.
  if (!storeHost.empty() && !isPlainHost(storeHost)) b.fail("storeHost", "'" + storeHost + "' is not a host name");
}

const eng::MethodTable* MainMenu::methods() const {
  static const eng::MethodTable t = [] {
    eng::MethodTable m;
    m.add("OnClick_Play", &MainMenu::OnClick_Play);
    m.add("OnClick_RateUs", &MainMenu::OnClick_RateUs);
    return m;
  }();
  return &t;
}

void MainMenu::start() {
  setListenerPause(engine(), false);
  engine().setTimeScale(1);
  // Play leads to the loading screen: its pictures are made while the menu waits, so that its first
  // frames make none (the screen keeps them between its visits from then on).
  engine().prepareScene(scene::Loading);
}

void MainMenu::OnClick_Play() {
  playSound(playButton);
  LoadingScreen::AdShowCheck = false;
  goToNext(engine());
}

void MainMenu::OnClick_RateUs() {
  playSound(normalButton);
  std::string url = storeDetailsUrl(storeHost, engine().device().applicationId());
  if (url.empty()) return;
  ParentalGate::guard(*this, "rate-us", [this, url] { engine().device().openUrl(url); });
}

}  // namespace game
