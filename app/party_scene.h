#pragma once
// Scene 13, the end of the story: every dessert of this run on one party table, each with the variants
// the child chose (read from the run's record of desserts, 0 for a dessert not made),
// and ten seconds of scaled time later the panel with replay (the cake) and home (the main menu).
//
// A dessert is shown either by activating one entry of a list of laid-out variants (the cake's shape,
// cream and topping, the milkshake's flavour) or by giving one layer object the chosen sprite (the
// cupcake, the donut, the milkshake's straw, cream and sticker). The lists follow the order of each
// recipe's option buttons, so index n is what option n showed there.
#include <vector>

#include "engine/components/audio_source.h"
#include "engine/components/particle_system.h"
#include "engine/core/component.h"

namespace game {

class PartyScene : public eng::Component {
 public:
  // The scene's variants, as the recipes offer them.
  std::vector<eng::ObjectRef> cake, cakeCream, cakeSprinkles;
  eng::ObjectRef cupCakeSheet;
  std::vector<int> sheetSprites;
  eng::ObjectRef cupCakeCream;
  std::vector<int> cupCakeCreamSprites;
  eng::ObjectRef cupCakeSprinkle;
  std::vector<int> cupCakeSprinkleSprites;
  eng::ObjectRef donutCream;
  std::vector<int> donutCreamSprites;
  eng::ObjectRef donutNut;
  std::vector<int> donutNutSprites;
  eng::ObjectRef donutSprinkle;
  std::vector<int> donutSprinkleSprites;
  std::vector<eng::ObjectRef> glassShakes;
  eng::ObjectRef shakeStraw;
  std::vector<int> shakeStrawSprites;
  eng::ObjectRef shakeCream;
  std::vector<int> shakeCreamSprites;
  eng::ObjectRef shakeSticker;
  std::vector<int> shakeStickerSprites;
  eng::ObjectRef levelCompletePanel;  // replay and main menu, laid out inactive

  // The party's own tune (it stands in for the game's music while the scene lasts), a toot and confetti
  // when the table is shown, and confetti again with the panel.
  eng::Ref<eng::AudioSource> partyMusic, partyHorn;
  eng::Ref<eng::ParticleSystem> confettiRain;

  // --- scheduled by name 10 s after the scene was made
  void SceneComplete();
  // --- the two buttons of levelCompletePanel
  void OnClick_Replay();
  void OnClick_MainMenu();

  void awake() override;
  void start() override;
  void update(float dt) override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "PartyScene"; }

 private:
  void showDesserts();
  void leaveFor(int buildIndex);
  bool panelWaiting_ = false;  // SceneComplete came while the settings panel was open
  bool leaving_ = false;
};

}  // namespace game
