#pragma once
// Scene 9: the child makes a milkshake, in three stages run by this one controller.
//  - Cutting (milkshake_cutting.cpp): a strawberry or a banana is chosen, the fruit comes onto the board
//    and the knife is dropped on it six times (leaf, halve, for each of three strawberries; three cuts
//    for each of two bananas).
//  - Blending (milkshake_blending.cpp): the cut fruit, the milk and a spoonful of sugar go into the
//    blender, the blender runs, and the jug pours the shake into the glass.
//  - Decoration (milkshake_decoration.cpp): a straw, a cream and a sticker, then the level end and the
//    way on to the party.
// Each object gets its drag controller (DragMilkShakeScene) only in the completion of the chain before it,
// so only one thing can be dragged at a time. The final choices stay for the whole run (the party shows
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

class MilkShakeScene : public eng::Component {
 public:
  // This controller while its scene runs (empty once it has ended).
  static inline MilkShakeScene* instance = nullptr;
  // 0 strawberry shake, 1 banana shake; written when the jug tips over the glass.
  static inline int& finalShakeNumber = theRun.desserts.milkshake.shake;
  // The variant chosen in each decoration layer; 0 until chosen, kept for the process.
  static inline int& finalStrawNumber = theRun.desserts.milkshake.straw;
  static inline int& finalCreamNumber = theRun.desserts.milkshake.cream;
  static inline int& finalStickerNumber = theRun.desserts.milkshake.sticker;
  static void resetStatics();

  // --- the frame every recipe shares
  static constexpr float kLayerSettles = 2.1f;  // a strip's options answer 2.1 s after it arrived
  static constexpr kit::LayerNames kDecorationLayers[3] = {
      {"strawScroller", "strawButtons", "OnClick_Straw", "StrawAnimOff"},
      {"creamScroller", "creamButtons", "OnClick_Cream", "CreamAnimOff"},
      {"stickerScroller", "stickerButtons", "OnClick_Sticker", "StickerAnimOff"}};
  kit::AdBackground ad;
  kit::InstructionIntro intro;
  kit::Celebration celebration;
  kit::Vibration vibration;  // vibrationCheck: the blender is running
  kit::DecorationStage decoration{kDecorationLayers, kLayerSettles};
  kit::LevelEnd levelEnd;
  kit::ApplianceButton blenderSwitch;  // the fields Button and ButtonIndicator

  // --- the fruit choice
  eng::ObjectRef fruitSelection, fruitPanel;
  // --- cutting
  eng::ObjectRef cuttingBoard, knife, strawberryPlate, strawberry1, strawberry2, strawberry3, strawberry1Part1,
      strawberry1Part2, strawberry1Leaf, strawberry2Part1, strawberry2Part2, strawberry2Leaf, strawberry3Part1,
      strawberry3Part2, strawberry3Leaf, bananaPlate, banana1, banana2;
  std::vector<eng::ObjectRef> banana1Parts, banana2Parts;
  std::vector<int> bananaCutSprites;
  // --- blending and pouring
  eng::ObjectRef cuttedStrawberryPlate, cuttedBananaPlate, blender, blenderCap, blenderJug, blenderJugFront, jugMilk,
      milk, sugarBowl, spoon, spoonSugar, glass, glassStrawberry, glassBanana;
  std::vector<eng::ObjectRef> cuttedStrawberryPieces, cuttedBananaPieces;
  int On = -1, Off = -1;  // the switch's two pictures
  // --- decoration
  eng::ObjectRef straw, cream, sticker;
  std::vector<int> strawSprites, creamSprites, stickerSprites;
  // --- hint indicators
  eng::ObjectRef knifeIndicator, cuttedStrawberryPlateIndicator, cuttedBananaPlateIndicator, milkIndicator,
      spoonIndicator1, spoonIndicator2, strawberryJugIndicator, bananaJugIndicator;
  // --- particles
  eng::Ref<eng::ParticleSystem> milkParticle, sugarParticle, strawberryParticle, bananaParticle, sparkle, confettiRain;
  // --- sounds
  eng::Ref<eng::AudioSource> fruitSelectionSound, knifeSound, fruitInBlender, milkSound, sugarInSpoon, sugarInBlender,
      blenderButton, blenderSound, shakePouringSound, decorStraw, decorCream, decorSticker;

  // --- step state (from the scene; all start at 0 or false)
  bool strawberryCheck = false;    // the strawberry was chosen: selects every per-fruit branch
  int collisionCounter = 0;        // strawberry on the board: 0 the next cut takes the leaf, 1 halves it
  int strawberryCounter = 0;       // strawberries fully cut: which one the knife may hit
  int bananaCounter = 0;           // banana on the board: 0 before the banana is chosen, then 1, 2
  int bananaCollisionCounter = 0;  // cuts made on the banana on the board
  int spoonCounter = 0;            // 0 the spoon goes to the sugar, 1 it carries sugar to the blender

  // --- bound by the scene
  void OnClick_Fruit(bool strawberry);
  void OnClick_Button();
  void OnClick_Straw(int strawIndex);
  void OnClick_Cream(int creamIndex);
  void OnClick_Sticker(int stickerIndex);
  // --- called by DragMilkShakeScene on a drop
  void Strawberry1Collision();
  void Strawberry2Collision();
  void Strawberry3Collision();
  void banana1Collision();
  void banana2Collision();
  void strawberryPlateCollision();
  void bananaPlateCollision();
  void MilkCollision();
  void spoonCollision1();
  void spoonCollision2();
  void jugCollision();
  // --- scheduled by name
  void AfterCutting();
  void SoundDelay();
  void AnimationDelay();
  void AnimationCompleted();
  void FruitsBlended();
  void DecorScene();
  void LevelComplete();

  void awake() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "MilkShakeScene"; }

 private:
  void bringFruitChoice();
  void cutStrawberry(int which);
  void cutBanana(int which);
  void firstBananaCut();
  void secondBananaCut();
  void plateCollision(eng::ObjectRef plate, eng::ObjectRef indicator, float tipSeconds);
  void arm(eng::ObjectRef o, eng::ObjectRef hint);
  void celebrate() const { celebration.play(); }
  void showcase();
  struct Layer {
    int index;
    const std::vector<int>& sprites;
    eng::ObjectRef decoration;
    int& finalChoice;
    const eng::Ref<eng::AudioSource>& sound;
    const char* what;
  };
  bool choose(int index, Layer layer);
  // After a choice's squash: the sparkle, and the next button unless the choice is out of date.
  void chosen(kit::DecorationStage::Moment choice);

  bool fruitChosen_ = false;  // the choice screen answers one tap only
};

}  // namespace game
