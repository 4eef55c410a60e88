#pragma once
// Scene 2. Every change of scene but two passes through here: the leaving scene writes the target build
// index into LoadingScreen::count and asks for this scene (game::goThrough, base/story.h). The loading screen hides the
// recipe banner, shows the medium-rectangle banner, waits 4 s, asks for an interstitial while AdShowCheck is set (every
// third such pass on the secondary network) and loads scene `count`.
#include "base/run_state.h"
#include "engine/core/component.h"

namespace game {

class LoadingScreen : public eng::Component {
 public:
  // Transition state for the whole process (never stored on the device).
  // The run's story between scenes, under the names the loading screen knows.
  static inline int& count = theRun.loadingTarget;
  static inline LoadingScreen* instance = nullptr;
  static inline bool& AdShowCheck = theRun.interstitialDue;
  static inline int& loadingCounter = theRun.interstitialPasses;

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
