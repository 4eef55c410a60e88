// Component types of the application shell that scene files may name, and the reset of its statics.
#include "app/grown_up_panel.h"
#include "app/loading_screen.h"
#include "app/main_menu.h"
#include "app/parental_gate.h"
#include "app/party_scene.h"
#include "app/privacy_policy.h"
#include "app/selection_handler.h"
#include "app/setting_handler.h"
#include "app/splash_handler.h"
#include "base/bg_sound_controller.h"
#include "base/my_button.h"
#include "base/registration.h"
#include "base/sound_manager.h"
#include "base/statics.h"
#include "engine/content/component_registry.h"

namespace game {

// The string is the name a scene file uses for the type, so this must run before a scene that
// names one of them is loaded. Changing a string breaks the scenes that use it.
void registerAppComponents() {
  auto& r = eng::ComponentRegistry::global();
  r.addController<SplashHandler>("SplashHandler");
  r.addController<LoadingScreen>("LoadingScreen");
  r.addController<SettingHandler>("SettingHandler");
  r.addController<BgSoundController>("BgSoundController");
  r.addController<MainMenu>("MainMenu");
  r.addController<SelectionHandler>("SelectionHandler");
  r.addController<PrivacyPolicy>("PrivacyPolicy");
  r.addController<MyButton>("MyButton");
  r.addController<ParentalGate>("ParentalGate");
  r.addController<PartyScene>("PartyScene");
  r.addController<GrownUpPanel>("GrownUpPanel");

  // A component that gains static state needs its reset added here. LoadingScreen's reset clears
  // only its instance pointer, because its other statics are references into theRun;
  // ParentalGate's also turns the gate back on.
  onResetStatics([] {
    LoadingScreen::resetStatics();
    SettingHandler::resetStatics();
    BgSoundController::resetStatics();
    SelectionHandler::resetStatics();
    ParentalGate::resetStatics();
  });
}

}  // namespace game
