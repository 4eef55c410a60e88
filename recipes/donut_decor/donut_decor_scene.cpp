#include "recipes/donut_decor/donut_decor_scene.h"

#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "kit/script.h"

namespace game {

using namespace kit;

void DonutDecorScene::bindFields(eng::FieldBinder& b) {
  ad.bind(b);
  celebration.bind(b);
  decoration.bind(*this, b);
  levelEnd.bind(b);
  b.object("cupCakePlate", cupCakePlate);
  b.object("donut", donut);
  b.object("cream", cream);
  b.object("nuts", nuts);
  b.object("sprinkles", sprinkles);
  b.sprites("creamSprites", creamSprites);
  b.sprites("nutSprites", nutSprites);
  b.sprites("sprinkleSprites", sprinkleSprites);
  b.component("sparkle", sparkle);
  b.component("confettiRain", confettiRain);
  b.component("decorCream", decorCream);
  b.component("decorNuts", decorNuts);
  b.component("decorSprinkles", decorSprinkles);
  // Option button i shows picture i: each layer's two lists go together.
  const std::vector<int>* pictures[3] = {&creamSprites, &nutSprites, &sprinkleSprites};
  for (int i = 0; i < 3; ++i)
    if (decoration.layers[i].buttons.size() != pictures[i]->size())
      b.fail(kDecorationLayers[i].buttons, "each layer needs as many option buttons as pictures");
}

const eng::MethodTable* DonutDecorScene::methods() const {
  static const eng::MethodTable t = [] {
    using S = DonutDecorScene;
    eng::MethodTable m;
    kit::addOperations(m, &S::celebration);  // LockParticleCheck
    kit::addOperations(m, &S::levelEnd);     // LevelComplete, OnTap
    m.add("CreamAnimOff", &S::CreamAnimOff);
    m.add("NutAnimOff", &S::NutAnimOff);
    m.add("SprinkleAnimOff", &S::SprinkleAnimOff);
    m.add("OnClick_Cream", &S::OnClick_Cream);
    m.add("OnClick_Nuts", &S::OnClick_Nuts);
    m.add("OnClick_Sprinkles", &S::OnClick_Sprinkles);
    m.add("OnClick_DecorationNext", &S::OnClick_DecorationNext);
    return m;
  }();
  return &t;
}

void DonutDecorScene::awake() { ad.awake(engine()); }

// The plate slides in and settles, the donut comes down onto it and settles, and the cream panel rises.
void DonutDecorScene::start() {
  startRecipeScene(engine());
  showBanner();
  decoration.setShowcase([this] { showcase(); });
  script(*this)
      .moveTo(cupCakePlate, 0, 0, 0.5f)
      .scaleY(cupCakePlate, 0.95f, 0.2f)
      .scaleY(cupCakePlate, 1, 0.2f)
      .moveY(donut, -1.88f, 0.5f)
      .scaleTo(donut, {0.95f, 0.95f, 0}, 0.2f)
      .scaleTo(donut, {1, 0.95f, 0}, 0.2f)
      .moveY(decoration.layers[0].scroller, DecorationStage::kShownY, 1)
      .call([this] { enableAnimator(decoration.layers[0].scroller, true); })
      .invoke("CreamAnimOff", 1.6f);
}

void DonutDecorScene::CreamAnimOff() { decoration.endLayerAnimation(0); }
void DonutDecorScene::NutAnimOff() { decoration.endLayerAnimation(1); }
void DonutDecorScene::SprinkleAnimOff() { decoration.endLayerAnimation(2); }

DonutDecorScene::Layer DonutDecorScene::layer(int i) {
  switch (i) {
    case 0:
      return {0, cream, &creamSprites, &decorCream, &finalCreamNumber, "cream"};
    case 1:
      return {1, nuts, &nutSprites, &decorNuts, &finalNutNumber, "nuts"};
    default:
      return {2, sprinkles, &sprinkleSprites, &decorSprinkles, &finalSprinkleNumber, "sprinkles"};
  }
}

void DonutDecorScene::OnClick_Cream(int index) { choose(layer(0), index); }
void DonutDecorScene::OnClick_Nuts(int index) { choose(layer(1), index); }
void DonutDecorScene::OnClick_Sprinkles(int index) { choose(layer(2), index); }

// The option goes on the donut at once and shows as chosen (its ring; it cannot be chosen again while it
// is the choice); the donut squashes, and then it sparkles and the next button shows.
void DonutDecorScene::choose(const Layer& l, int index) {
  if (!decoration.validOption(index, l.sprites->size(), l.what)) return;
  play(*l.sound);
  decoration.showChosen(l.index, index);
  setSprite(l.shown, (*l.sprites)[static_cast<size_t>(index)]);
  *l.finalChoice = index;
  setActive(l.shown, true);
  // The squash may end after next has been pressed: the stage shows next only if the choice still counts.
  script(*this)
      .scaleTo(donut, {0.95f, 0.95f, 0}, 0.2f)
      .scaleTo(donut, {1, 0.95f, 0}, 0.2f)
      .call([this, choice = decoration.choiceMoment(l.index)] {
        play(sparkle);
        decoration.showNextAfter(choice);
      });
}

// Cream to nuts, nuts to sprinkles; after the sprinkles the donut goes with its plate to be shown off.
void DonutDecorScene::OnClick_DecorationNext() {
  if (decoration.decorationActivityCounter == 2)
    if (eng::SceneObject* d = donut.get()) d->setParent(cupCakePlate.get(), /*keepWorld=*/true);
  decoration.next();
}

void DonutDecorScene::showcase() {
  script(*this)
      .moveTo(cupCakePlate, 3.5608f, 0.79f, 0.5f)
      .scaleTo(cupCakePlate, {1.23f, 1.23f, 0}, 0.5f)
      .call([this] { play(confettiRain); })
      .invoke("LevelComplete", 3);
}

}  // namespace game
