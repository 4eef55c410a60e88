// The cupcake's decoration: paper case, cream and topping, one scroller of options at a time, each
// chosen by swapping the picture of its layer; then the finished cupcake moves to its showcase place
// under a rain of confetti.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "kit/recipe_frame.h"
#include "recipes/cupcake/cup_cake_baking_scene.h"
#include "recipes/cupcake/step_script.h"

namespace game {

using namespace kit;
using namespace cupcake;

namespace {
bool validOption(const eng::Component& c, int index, size_t count, const char* what) {
  if (index >= 0 && static_cast<size_t>(index) < count) return true;
  eng::Log::error(c.object().path() + ": " + what + " option " + std::to_string(index) + " is not in the scene");
  return false;
}
int at(const std::vector<int>& sprites, int i) { return sprites[static_cast<size_t>(i)]; }
}  // namespace

// The timed sequence DecorDelay: the baked tray leaves, the cupcake and the case scroller come in.
void cupCakeBakingScene::DecorDelay() {
  engine()
      .scheduler()
      .start(*this, "DecorDelay")
      .call([this] { celebrate(); })
      .wait(1)
      .call([this] { moveX(cupCakeTray, -38, 0.5f); })
      .wait(1.5f)
      .call([this] {
        moveTo(cupCake, -3.08f, -4.53f, 1);
        moveY(sheetScroller, kScrollerShownY, 1).onComplete(*this, [this] { enableAnimator(sheetScroller, true); });
      })
      .wait(2.6f)  // counted from the start of the two moves
      .call([this] {
        enableAnimator(sheetScroller, false);
        enableButtons(sheetButtons);
      });
}

void cupCakeBakingScene::OnClick_CupCakeSheet(int i) {
  if (!validOption(*this, i, cupCakeSheetSprites.size(), "paper case")) return;
  play(decorSheet);
  markChosen(sheetButtons, i);
  setActive(nextButton, true);
  finalSheetNumber = i;
  setSprite(cupCakeSheet, at(cupCakeSheetSprites, i));
  script(*this).scaleTo(cupCake, {0.95f, 0.95f, 0}, 0.2f).call([this] { play(sparkle); }).scaleTo(cupCake, {1, 1, 0}, 0.2f);
}

// Cream and topping are chosen alike: the layer's picture is swapped and shown, and it squashes a little.
void cupCakeBakingScene::chooseTopping(int i, const eng::Ref<eng::AudioSource>& sound,
                                       std::vector<eng::Ref<eng::Button>>& buttons, int& finalChoice,
                                       eng::ObjectRef layer, const std::vector<int>& sprites) {
  play(sound);
  markChosen(buttons, i);
  setActive(nextButton, true);
  finalChoice = i;
  setSprite(layer, at(sprites, i));
  setActive(layer, true);
  script(*this).scaleY(layer, 0.95f, 0.2f).call([this] { play(sparkle); }).scaleY(layer, 1, 0.2f);
}

void cupCakeBakingScene::OnClick_CupCakeCream(int i) {
  if (!validOption(*this, i, cupCakeCreamSprites.size(), "cream")) return;
  chooseTopping(i, decorCream, creamButtons, finalCreamNumber, cupCakeCream, cupCakeCreamSprites);
}

void cupCakeBakingScene::OnClick_CupCakeDecor(int i) {
  if (!validOption(*this, i, cupCakeDecorSprites.size(), "topping")) return;
  chooseTopping(i, decorSprinkle, sprinkleButtons, finalSprinkleNumber, cupCakeDecor, cupCakeDecorSprites);
}

void cupCakeBakingScene::OnClick_DecorationNext() {
  setActive(nextButton, false);
  const DecorationLayer layers[3] = {{sheetScroller, &sheetButtons, nullptr},
                                     {creamScroller, &creamButtons, "CreamAnimatorOff"},
                                     {sprinkleScroller, &sprinkleButtons, "SprinkleAnimatorOff"}};
  nextDecorationLayer(*this, decorationActivityCounter, layers, [this] {
    script(*this)
        .start(Move(cupCake, 0, -4.71f, 0.5f))
        .scaleTo(cupCake, {1.35f, 1.35f, 0}, 0.5f)
        .call([this] {
          play(confettiRain);
          engine().scheduler().invoke(*this, "LevelComplete", 3);
        });
  });
}

void cupCakeBakingScene::CreamAnimatorOff() { endLayerAnimation(creamScroller, creamButtons); }
void cupCakeBakingScene::SprinkleAnimatorOff() { endLayerAnimation(sprinkleScroller, sprinkleButtons); }

}  // namespace game
