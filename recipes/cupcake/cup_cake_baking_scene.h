#pragma once
// Scene 4: the child bakes cupcakes. Wrappers are tapped off the milk, the flour and the sugar, which are
// poured into the mixing bowl together with two eggs and the butter; the bowl goes under the mixer; the
// batter is spooned into three cups of the tray (the rest of the tray fills with them); the tray bakes in
// the microwave while the stopwatch runs; then the child picks the paper case, the cream and the topping.
//
// The steps run strictly one after another: each object gets its drag controller
// (DragCupCakeBakingScene), or each wrapper or appliance button is switched on, only at the end of the
// step before, together with showing its hint. The final choices stay for the whole run of the game
// (the party shows them). The frame (intro, stopwatch, decoration stage, level end, ...) is the kit's.
#include <vector>

#include "base/run_state.h"
#include "base/scene_index.h"
#include "engine/components/audio_source.h"
#include "engine/components/particle_system.h"
#include "engine/core/component.h"
#include "kit/frame.h"
#include "kit/script.h"

namespace game {

class cupCakeBakingScene : public eng::Component {
 public:
  // This controller while its scene runs (empty once it has ended).
  static inline cupCakeBakingScene* instance = nullptr;
  // The variant chosen in each decoration layer; 0 until chosen, kept for the process.
  static inline int& finalSheetNumber = theRun.desserts.cupcake.sheet;
  static inline int& finalCreamNumber = theRun.desserts.cupcake.cream;
  static inline int& finalSprinkleNumber = theRun.desserts.cupcake.sprinkle;
  static void resetStatics();

  static constexpr kit::LayerNames kDecorationLayers[3] = {
      {"sheetScroller", "sheetButtons", "OnClick_CupCakeSheet", nullptr},
      {"creamScroller", "creamButtons", "OnClick_CupCakeCream", "CreamAnimatorOff"},
      {"sprinkleScroller", "sprinkleButtons", "OnClick_CupCakeDecor", "SprinkleAnimatorOff"}};

  // --- the frame
  kit::AdBackground ad;
  kit::InstructionIntro intro;
  kit::Celebration celebration;
  kit::Vibration vibration;
  kit::Stopwatch stopwatch;
  kit::DecorationStage decoration{kDecorationLayers};
  kit::LevelEnd levelEnd;
  // The milk and flour wrappers are tapped off like appliance buttons (tap button and collider).
  kit::ApplianceButton milkCover, flourCover, blenderButton, microwaveDoorButton, microwaveButton;

  // --- ingredients and utensils
  eng::ObjectRef tableCloth, bowl, milk, bowlMilk, flour, bowlFlour, eggBowl, egg1, egg2, bowlEgg1, bowlEgg2,
      brokenEggSprite1, brokenEggSprite2, sugar, sugarCover, sugar1, butterBowl, butter1, butter2, spoon, spoonBatter,
      batter1, batter2, batter3, cupCakeTray;
  std::vector<eng::ObjectRef> CupCakeBatterNew;
  // --- appliances
  eng::ObjectRef blender, microwave, microwaveDoor, microwaveLight;
  int blenderOn = -1, blenderOff = -1, microwaveOn = -1, microwaveOff = -1;
  // --- step state (from the scene; counters start at 0)
  int eggCounter = 0;
  int spoonCounter = 0;
  // --- hints of the things dragged (the tapped ones are with their buttons)
  eng::ObjectRef milkIndicator, flourIndicator, egg1Indicator, egg2Indicator, sugarCoverIndicator, sugarIndicator,
      butterBowlIndicator, bowlIndicator, spoonIndicator1, spoonIndicator2, trayIndicator;
  // --- particles
  eng::Ref<eng::ParticleSystem> milkParticles, flourParticles, sugarParticles, spoonParticles, fireworks, smokeParticle,
      sparkle, confettiRain;
  // --- decoration: the cupcake, its three picture layers and their pictures
  eng::ObjectRef cupCake, cupCakeSheet, cupCakeCream, cupCakeDecor;
  std::vector<int> cupCakeSheetSprites, cupCakeCreamSprites, cupCakeDecorSprites;
  // --- sounds
  eng::Ref<eng::AudioSource> wrapperCutOut, milkSound, flourSound, eggSound1, eggSound2, sugarSound, butterSound,
      blenderSound, cupcakeBatterSound, batterToTraySound, microwaveDoorOpen, microwaveDoorClose, microwaveSound,
      microwaveBeepSound, decorSheet, decorCream, decorSprinkle;

  // --- bound by the scene
  void OnClick_MilkCover();
  void OnClick_FlourCover();
  void OnClick_SugarCover();
  void OnClick_BlenderButton();
  void OnClick_MicrowaveDoorButton();
  void OnClick_MicrowaveOnButton();
  void OnClick_CupCakeSheet(int index);
  void OnClick_CupCakeCream(int index);
  void OnClick_CupCakeDecor(int index);
  // --- called by DragCupCakeBakingScene on a drop
  void milkCollision();
  void flourCollision();
  void Egg1Collision();
  void Egg2Collision();
  void sugarCollision();
  void OnButterBowlCollision();
  void BowlCollision();
  void SpoonCollision1();
  void SpoonCollision2();
  void OnTrayCollision();
  // --- scheduled by name
  void Egg1Delay();
  void Egg2Delay();
  void ButterAnimationDelay();
  void BlenderOff();
  void DoorDelay();

  void awake() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "cupCakeBakingScene"; }

 private:
  void firstObjects();
  void tearWrapper(const kit::ApplianceButton& wrapper);
  void crackEgg(eng::ObjectRef egg, eng::ObjectRef hint, const char* delayStep);
  kit::Script eggInBowl(eng::ObjectRef egg, eng::ObjectRef shells, eng::ObjectRef bowlEgg, int counter);
  void DecorDelay();
  void chooseTopping(int layer, int i, const eng::Ref<eng::AudioSource>& sound, int& finalChoice, eng::ObjectRef shown,
                     const std::vector<int>& sprites);
  void showcase();
};

}  // namespace game
