// The milkshake's last stage: a straw, a cream and a sticker, one strip of options at a time, then the
// finished glass in the middle under a rain of confetti, and the level end.
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "recipes/milkshake/milkshake_scene.h"
#include "recipes/milkshake/shake_kit.h"
#include "recipes/milkshake/step_chain.h"

namespace game {

using namespace kit;

namespace {
// A layer's scroller has bounced in: its options answer 2.1 s after it arrived.
constexpr float kLayerSettles = 2.1f;
}  // namespace

void MilkShakeScene::DecorScene() {
  Chain(*this)
      .tween([this] { return moveTo(glass, -3.71f, -1.18f, 0.5f); })
      .tween([this] { return moveY(strawScroller, kScrollerShownY, 1); })
      .call([this] {
        enableAnimator(strawScroller, true);
        engine().scheduler().invoke(*this, "StrawAnimOff", kLayerSettles);
      });
}

void MilkShakeScene::StrawAnimOff() { endLayerAnimation(strawScroller, strawButtons); }
void MilkShakeScene::CreamAnimOff() { endLayerAnimation(creamScroller, creamButtons); }
void MilkShakeScene::StickerAnimOff() { endLayerAnimation(stickerScroller, stickerButtons); }

// A layer's choice, in this order: its sound, the chosen look moved to option i, the final choice, and
// variant i shown on the glass.
bool MilkShakeScene::choose(int i, Layer layer) {
  if (!validOption(i, layer.sprites.size(), layer.what)) return false;
  play(layer.sound);
  markChosen(layer.buttons, i);
  layer.finalChoice = i;
  setSprite(layer.decoration, layer.sprites[static_cast<size_t>(i)]);
  setActive(layer.decoration, true);
  return true;
}

void MilkShakeScene::chosen() {
  play(sparkle);
  setActive(nextButton, true);
}

void MilkShakeScene::OnClick_Straw(int strawIndex) {
  if (!choose(strawIndex, {strawButtons, strawSprites, straw, finalStrawNumber, decorStraw, "straw"})) return;
  // The straw keeps (1, 0.95, 0) afterwards; a later choice squashes it again from there.
  Chain(*this)
      .tween([this] { return scaleTo(straw, {0.95f, 0.95f, 0}, 0.2f); })
      .tween([this] { return scaleTo(straw, {1, 0.95f, 0}, 0.2f); })
      .call([this] { chosen(); });
}

void MilkShakeScene::OnClick_Cream(int creamIndex) {
  if (!choose(creamIndex, {creamButtons, creamSprites, cream, finalCreamNumber, decorCream, "cream"})) return;
  Chain(*this)
      .tween([this] { return scaleY(cream, 0.95f, 0.2f); })
      .tween([this] { return shake::scaleAll(cream, 1, 0.2f); })
      .call([this] { chosen(); });
}

void MilkShakeScene::OnClick_Sticker(int stickerIndex) {
  if (choose(stickerIndex, {stickerButtons, stickerSprites, sticker, finalStickerNumber, decorSticker, "sticker"}))
    chosen();
}

void MilkShakeScene::OnClick_DecorationNext() {
  setActive(nextButton, false);
  // The layer on show goes away as the next one comes in; the next one settles, then answers.
  auto swap = [this](eng::ObjectRef away, eng::ObjectRef next, const char* animOff) {
    Chain(*this)
        .tween([away, next] {
          moveY(away, kScrollerAwayY, 0.5f);
          return moveY(next, kScrollerShownY, 0.5f);
        })
        .call([this, next, animOff] {
          enableAnimator(next, true);
          engine().scheduler().invoke(*this, animOff, kLayerSettles);
        });
  };
  switch (decorationActivityCounter) {
    case 0:
      swap(strawScroller, creamScroller, "CreamAnimOff");
      decorationActivityCounter = 1;
      break;
    case 1:
      swap(creamScroller, stickerScroller, "StickerAnimOff");
      decorationActivityCounter = 2;
      break;
    case 2:
      Chain(*this)
          .tween([this] { return moveY(stickerScroller, kScrollerAwayY, 0.5f); })
          .tween([this] {
            moveTo(glass, -0.14f, -1.18f, 0.5f);
            return scaleTo(glass, {1.2f, 1.2f, 0}, 0.5f);
          })
          .call([this] {
            play(confettiRain);
            engine().scheduler().invoke(*this, "LevelComplete", 3);
          });
      break;
    default:
      break;
  }
}

}  // namespace game
