// The cupcake's decoration: paper case, cream and topping, one scroller of options at a time, each
// chosen by swapping the picture of its layer; then the finished cupcake moves to its showcase place
// under a rain of confetti.
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "recipes/cupcake/cup_cake_baking_scene.h"

namespace game {

using namespace kit;

namespace {
int at(const std::vector<int>& sprites, int i) { return sprites[static_cast<size_t>(i)]; }
}  // namespace

// The timed sequence DecorDelay: the baked tray leaves, the cupcake and the case scroller come in.
void cupCakeBakingScene::DecorDelay() {
  eng::ObjectRef cases = decoration.layers[0].scroller;
  script(*this, "DecorDelay")
      .call([this] { celebration.play(); })
      .wait(1)
      .start(MoveX(cupCakeTray, -38, 0.5f))
      .wait(1.5f)
      .call([this, cases] {
        script(*this).start(Move(cupCake, -3.08f, -4.53f, 1)).moveY(cases, DecorationStage::kShownY, 1).call([cases] {
          enableAnimator(cases, true);
        });
      })
      .wait(2.6f)  // counted from the start of the two moves
      .call([this] { decoration.endLayerAnimation(0); });
}

void cupCakeBakingScene::OnClick_CupCakeSheet(int i) {
  if (!decoration.validOption(i, cupCakeSheetSprites.size(), "paper case")) return;
  play(decorSheet);
  decoration.chosen(0, i);
  finalSheetNumber = i;
  setSprite(cupCakeSheet, at(cupCakeSheetSprites, i));
  script(*this)
      .scaleTo(cupCake, {0.95f, 0.95f, 0}, 0.2f)
      .call([this] { play(sparkle); })
      .scaleTo(cupCake, {1, 1, 0}, 0.2f);
}

// Cream and topping are chosen alike: the layer's picture is swapped and shown, and it squashes a little.
void cupCakeBakingScene::chooseTopping(int layer, int i, const eng::Ref<eng::AudioSource>& sound, int& finalChoice,
                                       eng::ObjectRef shown, const std::vector<int>& sprites) {
  play(sound);
  decoration.chosen(layer, i);
  finalChoice = i;
  setSprite(shown, at(sprites, i));
  setActive(shown, true);
  script(*this).scaleY(shown, 0.95f, 0.2f).call([this] { play(sparkle); }).scaleY(shown, 1, 0.2f);
}

void cupCakeBakingScene::OnClick_CupCakeCream(int i) {
  if (!decoration.validOption(i, cupCakeCreamSprites.size(), "cream")) return;
  chooseTopping(1, i, decorCream, finalCreamNumber, cupCakeCream, cupCakeCreamSprites);
}

void cupCakeBakingScene::OnClick_CupCakeDecor(int i) {
  if (!decoration.validOption(i, cupCakeDecorSprites.size(), "topping")) return;
  chooseTopping(2, i, decorSprinkle, finalSprinkleNumber, cupCakeDecor, cupCakeDecorSprites);
}

// After layer 3 has gone: the cupcake to the middle, larger, under a rain of confetti.
void cupCakeBakingScene::showcase() {
  script(*this)
      .together(Move(cupCake, 0, -4.71f, 0.5f), Scale(cupCake, {1.35f, 1.35f, 0}, 0.5f))
      .call([this] { play(confettiRain); })
      .invoke("LevelComplete", 3);
}

}  // namespace game
