#pragma once
// Scene 4: the child bakes cupcakes. Wrappers are tapped off the milk, the flour and the sugar, which are
// poured into the mixing bowl together with two eggs and the butter; the bowl goes under the mixer; the
// batter is spooned into three cups of the tray (the rest of the tray fills with them); the tray bakes in
// the microwave while the stopwatch runs; then the child picks the paper case, the cream and the topping.
//
// The steps run strictly one after another: each object gets its drag controller
// (DragCupCakeBakingScene), or each wrapper or appliance button is switched on, only at the end of the
// step before, together with showing its hint. The final choices stay for the whole run of the game
// (the party shows them).
#include <vector>

#include "engine/components/audio_source.h"
#include "engine/components/particle_system.h"
#include "engine/components/ui_elements.h"
#include "engine/core/component.h"
#include "recipes/cupcake/step_script.h"

namespace game {

class cupCakeBakingScene : public eng::Component {
 public:
  // This controller while its scene runs (empty once it has ended).
  static inline cupCakeBakingScene* instance = nullptr;
  // The variant chosen in each decoration layer; 0 until chosen, kept for the process.
  static inline int finalSheetNumber = 0;
  static inline int finalCreamNumber = 0;
  static inline int finalSprinkleNumber = 0;
  static void resetStatics();

  // --- ingredients and utensils
  eng::ObjectRef tableCloth, bowl, milk, milkCover, bowlMilk, flour, flourCover, bowlFlour, eggBowl, egg1, egg2,
      bowlEgg1, bowlEgg2, brokenEggSprite1, brokenEggSprite2, sugar, sugarCover, sugar1, butterBowl, butter1, butter2,
      spoon, spoonBatter, batter1, batter2, batter3, cupCakeTray;
  std::vector<eng::ObjectRef> CupCakeBatterNew;
  // --- appliances
  eng::ObjectRef blender, blenderButton, microwave, microwaveDoorButton, microwaveButton, microwaveDoor, microwaveLight;
  int blenderOn = -1, blenderOff = -1, microwaveOn = -1, microwaveOff = -1;
  // --- step state (from the scene; counters start at 0)
  int eggCounter = 0;
  int spoonCounter = 0;
  bool vibrationCheck = false;
  bool timeCheck = false;
  float remainingTime = 0;
  int decorationActivityCounter = 0;
  // --- stopwatch
  eng::ObjectRef stopWatch;
  eng::Ref<eng::Image> innerImage;
  eng::Ref<eng::Text> watchText;
  // --- hint indicators
  eng::ObjectRef milkCoverIndicator, milkIndicator, flourCoverIndicator, flourIndicator, egg1Indicator, egg2Indicator,
      sugarCoverIndicator, sugarIndicator, butterBowlIndicator, bowlIndicator, blenderButtonIndicator, spoonIndicator1,
      spoonIndicator2, trayIndicator, microwaveDoorButtonIndicator, microwaveButtonIndicator;
  // --- panels and frame objects
  eng::ObjectRef levelCompletePanel, instructionHolder, mainBoard, title, adBg, nextButton;
  // --- particles
  eng::Ref<eng::ParticleSystem> milkParticles, flourParticles, sugarParticles, spoonParticles, confetti, fireworks,
      smokeParticle, sparkle, confettiRain;
  // --- decoration
  eng::ObjectRef cupCake, cupCakeSheet, cupCakeCream, cupCakeDecor, sheetScroller, creamScroller, sprinkleScroller;
  std::vector<int> cupCakeSheetSprites, cupCakeCreamSprites, cupCakeDecorSprites;
  std::vector<eng::Ref<eng::Button>> sheetButtons, creamButtons, sprinkleButtons;
  // --- sounds
  eng::Ref<eng::AudioSource> wrapperCutOut, milkSound, flourSound, eggSound1, eggSound2, sugarSound, butterSound,
      blenderSound, cupcakeBatterSound, batterToTraySound, microwaveDoorOpen, microwaveDoorClose, microwaveSound,
      microwaveBeepSound, decorSheet, decorCream, decorSprinkle, confettiSound, levelCompleteSound, normalButtonSound,
      stopWatchSound;

  // --- bound by the scene
  void OnClick_MilkCover();
  void OnClick_FlourCover();
  void OnClick_SugarCover();
  void OnClick_BlenderButton();
  void OnClick_MicrowaveDoorButton();
  void OnClick_MicrowaveOnButton();
  void OnClick_DecorationNext();
  void OnClick_CupCakeSheet(int index);
  void OnClick_CupCakeCream(int index);
  void OnClick_CupCakeDecor(int index);
  void LockParticleCheck();
  void OnTap();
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
  void InstructionRemove();
  void Egg1Delay();
  void Egg2Delay();
  void ButterAnimationDelay();
  void BlenderOff();
  void DoorDelay();
  void CreamAnimatorOff();
  void SprinkleAnimatorOff();
  void LevelComplete();

  void awake() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "cupCakeBakingScene"; }

 private:
  void celebrate();
  void crackEgg(eng::ObjectRef egg, eng::ObjectRef hint, const char* delayStep);
  cupcake::Script eggInBowl(eng::ObjectRef egg, eng::ObjectRef shells, eng::ObjectRef bowlEgg, int counter);
  void tearWrapper(eng::ObjectRef cover, eng::ObjectRef hint);
  void addDragController(eng::ObjectRef o);
  void DecorDelay();
  void chooseTopping(int i, const eng::Ref<eng::AudioSource>& sound, std::vector<eng::Ref<eng::Button>>& buttons,
                     int& finalChoice, eng::ObjectRef layer, const std::vector<int>& sprites);
};

}  // namespace game
