#pragma once
// Scene 7: the donuts are fried. A tray with two raw donuts slides in; the child drags the first and then
// the second into the pan (DragDonutFryingScene); the tray leaves, the stove is switched on, the oil
// comes in and the donuts fry by themselves for a fixed time; then smoke rises, the oil goes and the
// next button leads on to the decoration.
//
// Progress lives in which donut carries a drag controller: only the first from the tray's arrival, only
// the second once the first is in the pan, none once both are in.
#include "engine/components/audio_source.h"
#include "engine/components/particle_system.h"
#include "engine/core/component.h"
#include "kit/frame.h"
#include "kit/script.h"

namespace game {

class DonutFryingScene : public eng::Component {
 public:
  // This controller while its scene runs (empty once it has ended).
  static inline DonutFryingScene* instance = nullptr;
  static void resetStatics() { instance = nullptr; }

  eng::ObjectRef doughnutTray, doughnut1, doughnut2, pan, panOil, nextButton;
  eng::ObjectRef doughnut1Indicator, doughnut2Indicator;
  eng::Ref<eng::ParticleSystem> smokeParticle1, smokeParticle2;
  eng::Ref<eng::AudioSource> stoveOn, stoveBurning, sizzling, normalButtonSound, nextButtonSound;
  kit::AdBackground ad;  // adBg

  // --- called by DragDonutFryingScene when a donut touches the pan
  void Donut1Collision();
  void Donut2Collision();
  // --- scheduled by name
  void Fried();
  void SceneChange();
  // --- bound by the scene
  void OnClick_NextButton();

  void awake() override;
  void start() override;
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "DonutFryingScene"; }

 private:
  kit::Script intoPan(eng::ObjectRef donut, float x);
};

}  // namespace game
