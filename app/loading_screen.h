#pragma once
// Scene 2. Every change of scene but two passes through here: the leaving scene writes the target build
// index into LoadingScreen::count and asks for this scene. The loading screen hides the recipe banner,
// shows the medium-rectangle banner, waits 4 s, asks for an interstitial while AdShowCheck is set (every
// third such pass on the secondary network) and loads scene `count`.
#include "engine/core/component.h"

namespace game {

class LoadingScreen : public eng::Component {
 public:
  // Transition state for the whole process (never stored on the device).
  static inline int count = 0;
  static inline LoadingScreen* instance = nullptr;
  static inline bool AdShowCheck = false;
  static inline int loadingCounter = 0;

  // Writes the target and asks for the loading screen; the load takes effect after this frame.
  static void GoThrough(eng::Engine& engine, int buildIndex);
  static void resetStatics();

  eng::ObjectRef loadingtext;     // the plain loading message (laid out inactive)
  eng::ObjectRef adsloadingtext;  // the message that announces an advertisement (laid out inactive)

  void start() override;
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const char* typeName() const override { return "LoadingScreen"; }

 private:
  void askForInterstitial();
};

}  // namespace game
