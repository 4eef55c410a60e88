#pragma once
// Scene 8: the fried donut is decorated. Its plate slides in and the donut comes down onto it; then the
// child decorates it in three layers, one after the other: cream, nuts, sprinkles. Each layer's panel of
// options slides up; a tap puts that option on the donut at once (it may be changed as often as the
// child likes) and the next button moves on. After the sprinkles the donut is shown off under a rain of
// confetti and the level-complete panel leads on to the find-the-difference game.
//
// Locked options are covered by the rewarded-unlock handler's lock overlays; this controller never
// reads them. The choices stay for the whole run of the game (the party shows this donut again).
#include <vector>

#include "base/run_state.h"
#include "base/scene_index.h"
#include "engine/components/audio_source.h"
#include "engine/components/particle_system.h"
#include "engine/core/component.h"
#include "kit/frame.h"

namespace game {

class DonutDecorScene : public eng::Component {
 public:
  // The variant chosen in each layer, as indices into creamSprites, nutSprites and sprinkleSprites;
  // 0 until chosen, kept for the process and overwritten only by a new choice.
  static inline int& finalCreamNumber = theRun.desserts.donut.cream;
  static inline int& finalNutNumber = theRun.desserts.donut.nut;
  static inline int& finalSprinkleNumber = theRun.desserts.donut.sprinkle;

  // Scroller field, option buttons field, choice operation, animation-off operation.
  static constexpr kit::LayerNames kDecorationLayers[3] = {
      {"creamScroller", "creamButtons", "OnClick_Cream", "CreamAnimOff"},
      {"nutsScroller", "nutButtons", "OnClick_Nuts", "NutAnimOff"},
      {"sprinklesScroller", "sprinkleButtons", "OnClick_Sprinkles", "SprinkleAnimOff"}};
  kit::AdBackground ad;                                // adBg
  kit::Celebration celebration;                        // confetti, confettiSound; LockParticleCheck
  kit::DecorationStage decoration{kDecorationLayers};  // scrollers, buttons, nextButton, decorationActivityCounter
  kit::LevelEnd levelEnd;                              // levelCompletePanel, levelCompleteSound, normalButtonSound

  eng::ObjectRef cupCakePlate, donut, cream, nuts, sprinkles;
  std::vector<int> creamSprites, nutSprites, sprinkleSprites;
  eng::Ref<eng::ParticleSystem> sparkle, confettiRain;
  eng::Ref<eng::AudioSource> decorCream, decorNuts, decorSprinkles;

  // --- scheduled by name 1.6 s after a layer's panel has arrived: its options start to react
  void CreamAnimOff();
  void NutAnimOff();
  void SprinkleAnimOff();
  // --- bound to the option buttons, each with its own index
  void OnClick_Cream(int index);
  void OnClick_Nuts(int index);
  void OnClick_Sprinkles(int index);
  // --- bound by the scene
  void OnClick_DecorationNext();

  void awake() override;
  void start() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "DonutDecorScene"; }

 private:
  // One decoration layer's own objects, sound and static.
  struct Layer {
    int index;                  // 0 cream, 1 nuts, 2 sprinkles
    eng::ObjectRef shown;       // the layer object on the donut
    std::vector<int>* sprites;  // one picture per option
    eng::Ref<eng::AudioSource>* sound;
    int* finalChoice;
    const char* what;
  };
  Layer layer(int i);
  void choose(const Layer& l, int index);
  void showcase();
};

}  // namespace game
