#pragma once
// Scene 6: the donut dough. The child rolls the dough flat with the rolling pin (DragAndClamp) until the
// progress bar is full; then drags the cutter onto the dough four times, and each cut carries one donut
// to its place on the tray. The full tray turns and grows, and the next button leads to the frying
// (scene 7). No instruction board, stopwatch or vibration here.
#include <vector>

#include "engine/components/audio_source.h"
#include "engine/core/component.h"
#include "kit/frame.h"

namespace game {

class DonutDoughScene : public eng::Component {
 public:
  // This controller while its scene runs (empty once it has ended).
  static inline DonutDoughScene* instance = nullptr;
  static void resetStatics() { instance = nullptr; }

  eng::ObjectRef roller, filler, doughTray, dough, donutTray, donutCutter;
  std::vector<int> doughSprites;       // the dough's picture after cut k
  std::vector<eng::ObjectRef> donuts;  // the donut cut out by cut k, hidden until then
  int donutCounter = 0;                // cuts completed so far
  eng::ObjectRef nextButton, rollerIndicator, cutterIndicator;
  kit::Celebration celebration;  // confetti, confettiSound
  eng::Ref<eng::AudioSource> cutterSound, normalButtonSound, nextButtonSound;
  kit::AdBackground ad;  // adBg

  // --- called by DragAndClamp when the pin has rolled away, by the cutter's drag, by the next button
  void doughRoller();
  void CutterCollision();
  void OnClick_NextButton();

  void awake() override;
  void start() override;
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "DonutDoughScene"; }

  static constexpr int kCuts = 4;

 private:
  void offerCutter();
};

}  // namespace game
