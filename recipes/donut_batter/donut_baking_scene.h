#pragma once
// Scene 5: the donut batter. The child taps the covers off the milk, the yeast, the flour and the sugar
// and pours them, with the butter, into the mixing bowl one after another; lowers the hand blender into
// the bowl and mixes; pulls cling film over the bowl and watches the dough rise for 10 s on the
// stopwatch. The next button leads to the dough (scene 6).
//
// There is no step counter: each step ends by arming exactly one next action (a cover's tap, or an
// item's DragDonutBakingScene with its hint), and every later item waits out of reach until its step
// slides it in.
#include <functional>

#include "engine/components/audio_source.h"
#include "engine/components/particle_system.h"
#include "engine/components/ui_elements.h"
#include "engine/core/component.h"

namespace game {

class DonutBakingScene : public eng::Component {
 public:
  // This controller while its scene runs (empty once it has ended).
  static inline DonutBakingScene* instance = nullptr;
  static void resetStatics() { instance = nullptr; }

  // --- stage and bowl
  eng::ObjectRef tableCloth, bowl, bowlMilk, bowlYeast, bowlFlour, butter1, butter2, sugarPiece1, bowlWrap;
  // --- ingredients and utensils
  eng::ObjectRef milk, milkCover, yeast, yeastCover, flour, flourCover, butterBowl, sugar, sugarCover, blender,
      blenderBlade1, blenderBlade2, wrapHolder;
  // --- frame
  eng::ObjectRef nextButton, stopWatch;
  eng::Ref<eng::Image> innerImage;
  eng::Ref<eng::Text> watchText;
  eng::ObjectRef instructionHolder, mainBoard, title, adBg;
  // --- hint indicators
  eng::ObjectRef milkCoverIndicator, milkIndicator, yeastCoverIndicator, yeastIndicator, flourCoverIndicator,
      flourIndicator, butterBowlIndicator, sugarCoverIndicator, sugarIndicator, blenderIndicator, wrapIndicator;
  // --- particles
  eng::Ref<eng::ParticleSystem> milkParticle, yeastParticle, flourParticle, sugarParticle, fireworks, confetti;
  // --- sounds
  eng::Ref<eng::AudioSource> wrapperCutOff, milkSound, yeastSound, butterSound, blenderSound, wrapSound, confettiSound,
      normalButtonSound, sugarSound, stopWatchSound, nextButtonSound;
  // --- state (start values from the scene)
  float remainingTime = 0;
  bool timeCheck = false;
  bool vibrationCheck = false;

  // --- the covers' taps and the next button
  void OnClick_MilkCover();
  void OnClick_YeastCover();
  void OnClick_FlourCover();
  void OnClick_SugarCover();
  void OnClick_NextButton();
  // --- called by DragDonutBakingScene when an item touches the bowl
  void milkCollison();
  void yeastCollison();
  void FlourCollision();
  void ButterBowlCollision();
  void SugarCollision();
  void BlenderCollision();
  void wrapCollision();
  // --- scheduled by name
  void InstructionRemove();
  void ButterDelay();
  void BlendDelay();
  void DoughSceneChange();

  void awake() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "DonutBakingScene"; }

 private:
  // The pack has settled: its cover can be tapped, and its hint shows.
  void offerCover(eng::ObjectRef cover, eng::ObjectRef indicator);
  // A cover reacts to one tap: its tap button and collider go off, it slides to `to` and is left on the
  // table; then its item can be dragged.
  void takeCoverOff(eng::ObjectRef cover, float x, float y, eng::ObjectRef itemIndicator, eng::ObjectRef item);
  // An item slides to its supply place and squashes once (Y scale to `squash` and back to 1; none when
  // `squash` is 1); `then` runs when it has settled.
  void bringIn(eng::ObjectRef item, float x, float y, float squash, std::function<void()> then);
  void addDragController(eng::ObjectRef item);
};

}  // namespace game
