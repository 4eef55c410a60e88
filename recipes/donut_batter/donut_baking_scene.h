#pragma once
// Scene 5: the donut batter. The child taps the covers off the milk, the yeast, the flour and the sugar
// and pours them, with the butter, into the mixing bowl one after another; lowers the hand blender into
// the bowl and mixes; pulls cling film over the bowl and watches the dough rise for 10 s on the
// stopwatch. The next button leads to the dough (scene 6).
//
// There is no step counter: each step ends by arming exactly one next action (a cover's tap, or an
// item's DragDonutBakingScene with its hint), and every later item waits out of reach until its step
// slides it in.
#include "engine/components/audio_source.h"
#include "engine/components/particle_system.h"
#include "engine/core/component.h"
#include "kit/frame.h"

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
  // --- the frame: adBg; mainBoard, title, instructionHolder (InstructionRemove); confetti, confettiSound;
  // vibrationCheck; stopWatch, innerImage, watchText, remainingTime, timeCheck, stopWatchSound
  kit::AdBackground ad;
  kit::InstructionIntro intro;
  kit::Celebration celebration;
  kit::Vibration vibration;
  kit::Stopwatch stopwatch;
  eng::ObjectRef nextButton;
  // --- hint indicators
  eng::ObjectRef milkCoverIndicator, milkIndicator, yeastCoverIndicator, yeastIndicator, flourCoverIndicator,
      flourIndicator, butterBowlIndicator, sugarCoverIndicator, sugarIndicator, blenderIndicator, wrapIndicator;
  // --- particles
  eng::Ref<eng::ParticleSystem> milkParticle, yeastParticle, flourParticle, sugarParticle, fireworks;
  // --- sounds
  eng::Ref<eng::AudioSource> wrapperCutOff, milkSound, yeastSound, butterSound, blenderSound, wrapSound,
      normalButtonSound, sugarSound, nextButtonSound;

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
  // --- scheduled by name (InstructionRemove is the intro's)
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
  // A cover reacts to one tap: its tap button and collider go off, it slides to (x, y) and is left on
  // the table; then its item can be dragged.
  void takeCoverOff(eng::ObjectRef cover, float x, float y, eng::ObjectRef itemIndicator, eng::ObjectRef item);
  // The board has left: the place mat and the bowl come, then the milk.
  void firstObjects();
  // The stopwatch's 10 s run while the dough rises under the cling film.
  void riseUnderTheStopwatch();
  // The item's drag controller and its hint.
  void makeDraggable(eng::ObjectRef item, eng::ObjectRef indicator);
};

}  // namespace game
