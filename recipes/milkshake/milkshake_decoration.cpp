// The milkshake's last stage: a straw, a cream and a sticker, one strip of options at a time, then the
// finished glass in the middle under a rain of confetti, and the level end.
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "kit/script.h"
#include "recipes/milkshake/milkshake_scene.h"

namespace game {

using namespace kit;

void MilkShakeScene::DecorScene() {
  eng::ObjectRef strawScroller = decoration.layers[0].scroller;
  script(*this)
      .moveTo(glass, -3.71f, -1.18f, 0.5f)
      .moveY(strawScroller, DecorationStage::kShownY, 1)
      .call([strawScroller] { enableAnimator(strawScroller, true); })
      .invoke(kDecorationLayers[0].animationOff, kLayerSettles);
}

// A layer's choice, in this order: its sound, the chosen look (ring and tick) moved to option i, the final choice, and
// variant i shown on the glass. The next button shows with the sparkle, once the squash is over.
bool MilkShakeScene::choose(int i, Layer layer) {
  if (!decoration.validOption(i, layer.sprites.size(), layer.what)) return false;
  play(layer.sound);
  decoration.showChosen(layer.index, i);
  layer.finalChoice = i;
  setSprite(layer.decoration, layer.sprites[static_cast<size_t>(i)]);
  setActive(layer.decoration, true);
  return true;
}

// A squash still running when the next button is pressed ends in the following layer: it must not show
// the next button there before a choice in that layer (the layer would be skipped, its choice unwritten).
void MilkShakeScene::chosen(DecorationStage::Moment choice) {
  play(sparkle);
  decoration.showNextAfter(choice);
}

void MilkShakeScene::OnClick_Straw(int strawIndex) {
  if (!choose(strawIndex, {0, strawSprites, straw, finalStrawNumber, decorStraw, "straw"})) return;
  // The straw keeps (1, 0.95, 0) afterwards; a later choice squashes it again from there.
  script(*this)
      .scaleTo(straw, {0.95f, 0.95f, 0}, 0.2f)
      .scaleTo(straw, {1, 0.95f, 0}, 0.2f)
      .call([this, choice = decoration.choiceMoment(0)] { chosen(choice); });
}

void MilkShakeScene::OnClick_Cream(int creamIndex) {
  if (!choose(creamIndex, {1, creamSprites, cream, finalCreamNumber, decorCream, "cream"})) return;
  script(*this)
      .scaleY(cream, 0.95f, 0.2f)
      .scaleTo(cream, {1, 1, 1}, 0.2f)
      .call([this, choice = decoration.choiceMoment(1)] { chosen(choice); });
}

void MilkShakeScene::OnClick_Sticker(int stickerIndex) {
  if (choose(stickerIndex, {2, stickerSprites, sticker, finalStickerNumber, decorSticker, "sticker"}))
    chosen(decoration.choiceMoment(2));
}

// The next button is the kit's (DecorationStage::next): the strip on show goes as the next one comes in
// and settles for kLayerSettles; after the stickers the glass goes to the middle.
// The finished glass in the middle, then the confetti rain and, 3 s later, the level end.
void MilkShakeScene::showcase() {
  script(*this)
      .together(Move(glass, -0.14f, -1.18f, 0.5f), Scale(glass, {1.2f, 1.2f, 0}, 0.5f))
      .call([this] { play(confettiRain); })
      .invoke("LevelComplete", 3);
}

}  // namespace game
