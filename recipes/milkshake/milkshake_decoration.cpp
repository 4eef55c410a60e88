// The milkshake's last stage: a straw, a cream and a sticker, one strip of options at a time, then the
// finished glass in the middle under a rain of confetti, and the level end.
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "kit/script.h"
#include "recipes/milkshake/milkshake_scene.h"

namespace game {

using namespace kit;

namespace {
// A layer's strip has bounced in: its options answer 2.1 s after it arrived.
constexpr float kLayerSettles = 2.1f;
constexpr float kShownY = DecorationStage::kShownY, kAwayY = DecorationStage::kAwayY;
}  // namespace

void MilkShakeScene::DecorScene() {
  eng::ObjectRef strawScroller = decoration.layers[0].scroller;
  script(*this)
      .moveTo(glass, -3.71f, -1.18f, 0.5f)
      .moveY(strawScroller, kShownY, 1)
      .call([strawScroller] { enableAnimator(strawScroller, true); })
      .invoke("StrawAnimOff", kLayerSettles);
}

// A layer's choice, in this order: its sound, the chosen look moved to option i, the final choice, and
// variant i shown on the glass. The next button shows with the sparkle, once the squash is over.
bool MilkShakeScene::choose(int i, Layer layer) {
  if (!decoration.validOption(i, layer.sprites.size(), layer.what)) return false;
  play(layer.sound);
  markChosen(decoration.layers[layer.index].buttons, i);
  layer.finalChoice = i;
  setSprite(layer.decoration, layer.sprites[static_cast<size_t>(i)]);
  setActive(layer.decoration, true);
  return true;
}

// A squash still running when the next button is pressed ends in the following layer: it must not show
// the next button there before a choice in that layer (the layer would be skipped, its choice unwritten).
void MilkShakeScene::chosen(int layer) {
  play(sparkle);
  if (decoration.decorationActivityCounter == layer) setActive(decoration.nextButton, true);
}

void MilkShakeScene::OnClick_Straw(int strawIndex) {
  if (!choose(strawIndex, {0, strawSprites, straw, finalStrawNumber, decorStraw, "straw"})) return;
  // The straw keeps (1, 0.95, 0) afterwards; a later choice squashes it again from there.
  script(*this).scaleTo(straw, {0.95f, 0.95f, 0}, 0.2f).scaleTo(straw, {1, 0.95f, 0}, 0.2f).call([this] { chosen(0); });
}

void MilkShakeScene::OnClick_Cream(int creamIndex) {
  if (!choose(creamIndex, {1, creamSprites, cream, finalCreamNumber, decorCream, "cream"})) return;
  script(*this).scaleY(cream, 0.95f, 0.2f).together(Scale(cream, {1, 1, 1}, 0.2f)).call([this] { chosen(1); });
}

void MilkShakeScene::OnClick_Sticker(int stickerIndex) {
  if (choose(stickerIndex, {2, stickerSprites, sticker, finalStickerNumber, decorSticker, "sticker"})) chosen(2);
}

// The next button: the layer on show goes as the next one comes in and settles; after the stickers the
// glass goes to the middle.
void MilkShakeScene::OnClick_DecorationNext() {
  setActive(decoration.nextButton, false);
  int& counter = decoration.decorationActivityCounter;
  if (counter == 0 || counter == 1) {
    eng::ObjectRef away = decoration.layers[counter].scroller, next = decoration.layers[counter + 1].scroller;
    const char* animOff = kDecorationLayers[counter + 1].animationOff;
    ++counter;
    script(*this)
        .together(MoveY(away, kAwayY, 0.5f), MoveY(next, kShownY, 0.5f))
        .call([next] { enableAnimator(next, true); })
        .invoke(animOff, kLayerSettles);
  } else if (counter == 2) {
    script(*this).moveY(decoration.layers[2].scroller, kAwayY, 0.5f).call([this] { showcase(); });
  }
}

// The finished glass in the middle, then the confetti rain and, 3 s later, the level end.
void MilkShakeScene::showcase() {
  script(*this)
      .together(Move(glass, -0.14f, -1.18f, 0.5f), Scale(glass, {1.2f, 1.2f, 0}, 0.5f))
      .call([this] { play(confettiRain); })
      .invoke("LevelComplete", 3);
}

}  // namespace game
