#pragma once
// Scene 3: the child bakes a cake. Milk, two eggs, a spoonful of sugar, flour and butter go into the
// mixing bowl; the bowl goes into the blender and is blended; the batter tin goes into the microwave and
// bakes while the stopwatch runs; then the child picks the cake's shape, its cream and its decoration.
//
// The steps run strictly one after another: each object gets its drag controller (DragCakeBakingScene),
// or each appliance button is switched on, only in the completion of the tween that ends the step before,
// together with showing its hint. The final choices stay for the whole run of the game (the party shows
// them).
#include <vector>

#include "base/run_state.h"
#include "base/scene_index.h"
#include "engine/components/audio_source.h"
#include "engine/components/particle_system.h"
#include "engine/components/ui_elements.h"
#include "engine/core/component.h"
#include "kit/frame.h"

namespace game {

class CakeBakingScene : public eng::Component {
 public:
  // This controller while its scene runs (empty once it has ended).
  static inline CakeBakingScene* instance = nullptr;
  // The variant chosen in each decoration layer; 0 until chosen, kept for the process.
  static inline int& finalCakeNumber = theRun.desserts.cake.shape;
  static inline int& finalCreamNumber = theRun.desserts.cake.cream;
  static inline int& finalSprinkleNumber = theRun.desserts.cake.sprinkle;
  static void resetStatics();

  // --- the frame every recipe shares
  static constexpr kit::LayerNames kDecorationLayers[3] = {
      {"cakeScroller", "cakeButtons", "OnClick_CakeOption", nullptr},
      {"creamScroller", "creamButtons", "OnClick_CakeCream", "CreamScrollerAnimOff"},
      {"decorScroller", "sprinkleButtons", "OnClick_CakeDecor", "DecorScrollerAnimOff"}};
  kit::AdBackground ad;
  kit::InstructionIntro intro;
  kit::Celebration celebration;
  kit::Vibration vibration;
  kit::Stopwatch stopwatch;
  kit::DecorationStage decoration{kDecorationLayers};
  kit::LevelEnd levelEnd;

  // --- ingredients and utensils
  eng::ObjectRef bowl, milk, bowlMilk, egg1Holder, egg2Holder, egg1, egg2, brokenegg1, brokenegg2, bowlEgg1, bowlEgg2,
      innerEgg1, innerEgg2, sugarBowl, spoon, spoonSugar, bowlSugar, flourHolder, bowlFlour, butterHolder, butter;
  // --- appliances
  eng::ObjectRef blender;
  kit::ApplianceButton blenderButton, microwaveDoorButton, microwaveOnButton;
  int blenderButtonOffSprite = -1;
  eng::ObjectRef microwave, microwaveDoor;
  int microwaveOnButtonSprite = -1, microwaveOffButtonSprite = -1;
  eng::ObjectRef microwaveLight, microwaveBowl;
  // --- step state (from the scene; counters start at 0)
  int eggCounter = 0;
  int spoonCounter = 0;
  int activeCakeNumber = 0;
  int activeCreamNumber = 0;
  // --- hint indicators of the things to drag
  eng::ObjectRef milkIndicator, eggIndicator, emptySpoonIndicator, filledSpoonIndicator, flourIndication,
      butterIndication, bowlIndication, microwaveBowlIndicator;
  // --- particles
  eng::Ref<eng::ParticleSystem> milkParticles, sugarParticles, flourParticles, decorParticles, smokeParticles, sparkle,
      confettiRain;
  // --- decoration
  std::vector<eng::ObjectRef> cakes, cakeLowerPart, cakeUpperPart, cakeCreams, cakeDecoration;
  eng::ObjectRef cakeLowerPlate;
  // --- sounds
  eng::Ref<eng::AudioSource> milkSound, eggSound1, eggSound2, spoonInSugar, sugarToBowl, flourInBowl, butterInBowl,
      blenderSound, microwaveDoorOpen, microwaveDoorClose, microwaveSound, microwaveBeepSound, decorCake, decorCream,
      decorSprinkle;

  // --- bound by the scene
  void OnClick_BlenderButton();
  void OnClick_MicrowaveDoorButton();
  void OnClick_MicrowaveOnButton();
  void OnClick_CakeOption(int index);
  void OnClick_CakeCream(int index);
  void OnClick_CakeDecor(int index);
  // --- called by DragCakeBakingScene on a drop
  void milkCollision();
  void eggCollision();
  void egg2Collision();
  void spoonCollisionWithSugar();
  void SpoonCollisionWithBowl();
  void flourCollision();
  void ButterCollision();
  void BowlCollision();
  void BowlInMicrowave();
  // --- scheduled by name
  void EggBowl1();
  void EggBowl2();
  void MixtureBlended();
  void BlenderStopDelay();
  void DoorDelay();

  void awake() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "CakeBakingScene"; }

 private:
  void firstObjects();
  void crackEgg(eng::ObjectRef egg, const char* bowlStep);
  void stageEntry();
  void showcase();
};

}  // namespace game
