#include "recipes/donut_decor/donut_decor_scene.h"

#include <string>

#include "app/loading_screen.h"
#include "app/scene_index.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "kit/recipe_frame.h"

namespace game {

using namespace kit;

void DonutDecorScene::resetStatics() {
  finalCreamNumber = 0;
  finalNutNumber = 0;
  finalSprinkleNumber = 0;
}

void DonutDecorScene::bindFields(eng::FieldBinder& b) {
  b.object("cupCakePlate", cupCakePlate);
  b.object("donut", donut);
  b.object("cream", cream);
  b.object("nuts", nuts);
  b.object("sprinkles", sprinkles);
  b.object("creamScroller", creamScroller);
  b.object("nutsScroller", nutsScroller);
  b.object("sprinklesScroller", sprinklesScroller);
  b.object("nextButton", nextButton);
  b.sprites("creamSprites", creamSprites);
  b.sprites("nutSprites", nutSprites);
  b.sprites("sprinkleSprites", sprinkleSprites);
  b.integer("decorationActivityCounter", decorationActivityCounter);
  b.component("confetti", confetti);
  b.component("sparkle", sparkle);
  b.component("confettiRain", confettiRain);
  b.object("levelCompletePanel", levelCompletePanel);
  b.components("creamButtons", creamButtons);
  b.components("nutButtons", nutButtons);
  b.components("sprinkleButtons", sprinkleButtons);
  b.component("decorCream", decorCream);
  b.component("decorNuts", decorNuts);
  b.component("decorSprinkles", decorSprinkles);
  b.component("levelCompleteSound", levelCompleteSound);
  b.component("normalButtonSound", normalButtonSound);
  b.component("confettiSound", confettiSound);
  b.object("adBg", adBg);
  // Option button i shows picture i: each layer's two lists go together.
  if (creamButtons.size() != creamSprites.size() || nutButtons.size() != nutSprites.size() ||
      sprinkleButtons.size() != sprinkleSprites.size())
    b.fail("creamButtons", "each layer needs as many option buttons as pictures");
}

const eng::MethodTable* DonutDecorScene::methods() const {
  static const eng::MethodTable t = [] {
    using S = DonutDecorScene;
    eng::MethodTable m;
    m.add("CreamAnimOff", &S::CreamAnimOff);
    m.add("NutAnimOff", &S::NutAnimOff);
    m.add("SprinkleAnimOff", &S::SprinkleAnimOff);
    m.add("OnClick_Cream", &S::OnClick_Cream);
    m.add("OnClick_Nuts", &S::OnClick_Nuts);
    m.add("OnClick_Sprinkles", &S::OnClick_Sprinkles);
    m.add("OnClick_DecorationNext", &S::OnClick_DecorationNext);
    m.add("OnTap", &S::OnTap);
    m.add("LockParticleCheck", &S::LockParticleCheck);
    m.add("LevelComplete", &S::LevelComplete);
    return m;
  }();
  return &t;
}

void DonutDecorScene::awake() { showAdBackground(engine(), adBg); }

// The plate slides in and settles, the donut comes down onto it and settles, and the cream panel rises.
void DonutDecorScene::start() {
  liftListenerPause(engine());
  engine().setTimeScale(1);
  showBanner();
  moveTo(cupCakePlate, 0, 0, 0.5f).onComplete(*this, [this] {
    scaleY(cupCakePlate, 0.95f, 0.2f).onComplete(*this, [this] {
      scaleY(cupCakePlate, 1, 0.2f).onComplete(*this, [this] {
        moveY(donut, -1.88f, 0.5f).onComplete(*this, [this] {
          scaleTo(donut, {0.95f, 0.95f, 0}, 0.2f).onComplete(*this, [this] {
            scaleTo(donut, {1, 0.95f, 0}, 0.2f).onComplete(*this, [this] {
              moveY(creamScroller, kScrollerShownY, 1).onComplete(*this, [this] {
                enableAnimator(creamScroller, true);
                engine().scheduler().invoke(*this, "CreamAnimOff", 1.6f);
              });
            });
          });
        });
      });
    });
  });
}

void DonutDecorScene::CreamAnimOff() { endLayerAnimation(creamScroller, creamButtons); }
void DonutDecorScene::NutAnimOff() { endLayerAnimation(nutsScroller, nutButtons); }
void DonutDecorScene::SprinkleAnimOff() { endLayerAnimation(sprinklesScroller, sprinkleButtons); }

DonutDecorScene::Layer DonutDecorScene::layer(int i) {
  switch (i) {
    case 0:
      return {cream, &creamSprites, &creamButtons, &decorCream, &finalCreamNumber, "cream"};
    case 1:
      return {nuts, &nutSprites, &nutButtons, &decorNuts, &finalNutNumber, "nuts"};
    default:
      return {sprinkles, &sprinkleSprites, &sprinkleButtons, &decorSprinkles, &finalSprinkleNumber, "sprinkles"};
  }
}

void DonutDecorScene::OnClick_Cream(int index) { choose(layer(0), index); }
void DonutDecorScene::OnClick_Nuts(int index) { choose(layer(1), index); }
void DonutDecorScene::OnClick_Sprinkles(int index) { choose(layer(2), index); }

// The option goes on the donut at once and cannot be chosen again while it is the choice; the donut
// squashes, sparkles, and the next button shows.
void DonutDecorScene::choose(const Layer& l, int index) {
  if (index < 0 || static_cast<size_t>(index) >= l.sprites->size()) {
    eng::Log::error(object().path() + ": " + l.what + " option " + std::to_string(index) + " is not in the scene");
    return;
  }
  play(*l.sound);
  markChosen(*l.buttons, index);
  setSprite(l.shown, (*l.sprites)[static_cast<size_t>(index)]);
  *l.finalChoice = index;
  setActive(l.shown, true);
  scaleTo(donut, {0.95f, 0.95f, 0}, 0.2f).onComplete(*this, [this] {
    scaleTo(donut, {1, 0.95f, 0}, 0.2f).onComplete(*this, [this] {
      play(sparkle);
      setActive(nextButton, true);
    });
  });
}

// Cream to nuts, nuts to sprinkles; after the sprinkles the donut, now carried by its plate, is shown off.
void DonutDecorScene::OnClick_DecorationNext() {
  setActive(nextButton, false);
  if (decorationActivityCounter == 2)
    if (eng::SceneObject* d = donut.get()) d->setParent(cupCakePlate.get(), /*keepWorld=*/true);
  const DecorationLayer layers[3] = {{creamScroller, &creamButtons, nullptr},
                                     {nutsScroller, &nutButtons, "NutAnimOff"},
                                     {sprinklesScroller, &sprinkleButtons, "SprinkleAnimOff"}};
  nextDecorationLayer(*this, decorationActivityCounter, layers, [this] {
    moveTo(cupCakePlate, 3.5608f, 0.79f, 0.5f).onComplete(*this, [this] {
      scaleTo(cupCakePlate, {1.23f, 1.23f, 0}, 0.5f).onComplete(*this, [this] {
        play(confettiRain);
        engine().scheduler().invoke(*this, "LevelComplete", 3);
      });
    });
  });
}

void DonutDecorScene::LevelComplete() { levelComplete(levelCompleteSound, levelCompletePanel); }

void DonutDecorScene::OnTap() {
  play(normalButtonSound);
  // The load takes effect after this frame, so the index written next is the one the loading screen reads.
  engine().loadScene(scene::Loading);
  LoadingScreen::count = scene::MiniGameDifference;
}

void DonutDecorScene::LockParticleCheck() {
  play(confettiSound);
  play(confetti);
}

}  // namespace game
