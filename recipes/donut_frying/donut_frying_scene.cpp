#include "recipes/donut_frying/donut_frying_scene.h"

#include "base/story.h"
#include "engine/components/sprite_renderer.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "kit/drag_table_check.h"
#include "kit/frame.h"
#include "kit/recipe_frame.h"
#include "kit/script.h"
#include "recipes/donut_frying/drag_donut_frying_scene.h"

namespace game {

using namespace kit;

void DonutFryingScene::bindFields(eng::FieldBinder& b) {
  kit::checkDragTable<DragDonutFryingScene>(engine(), b);
  b.object("doughnutTray", doughnutTray);
  b.object("doughnut1", doughnut1);
  b.object("doughnut2", doughnut2);
  b.object("pan", pan);
  b.object("panOil", panOil);
  b.object("nextButton", nextButton);
  b.object("doughnut1Indicator", doughnut1Indicator);
  b.object("doughnut2Indicator", doughnut2Indicator);
  b.component("smokeParticle1", smokeParticle1);
  b.component("smokeParticle2", smokeParticle2);
  b.component("stoveOn", stoveOn);
  b.component("stoveBurning", stoveBurning);
  b.component("sizzling", sizzling);
  b.component("normalButtonSound", normalButtonSound);
  b.component("nextButtonSound", nextButtonSound);
  ad.bind(b);
}

const eng::MethodTable* DonutFryingScene::methods() const {
  static const eng::MethodTable t = [] {
    using S = DonutFryingScene;
    eng::MethodTable m;
    m.add("Donut1Collision", &S::Donut1Collision);
    m.add("Donut2Collision", &S::Donut2Collision);
    m.add("Fried", &S::Fried);
    m.add("SceneChange", &S::SceneChange);
    m.add("OnClick_NextButton", &S::OnClick_NextButton);
    return m;
  }();
  return &t;
}

void DonutFryingScene::awake() { ad.awake(engine()); }

// The tray slides in and settles; then the first donut may be dragged.
void DonutFryingScene::start() {
  startRecipeScene(engine());
  instance = this;
  showBanner();
  script(*this)
      .moveTo(doughnutTray, -2.9759f, 2.976863f, 0.5f)
      .scaleY(doughnutTray, 0.95f, 0.2f)
      .scaleY(doughnutTray, 1, 0.2f)
      .call([this] { makeDraggable<DragDonutFryingScene>(doughnut1, doughnut1Indicator); });
}

void DonutFryingScene::onDestroy() {
  if (instance == this) instance = nullptr;
}

// A donut dropped on the pan moves to its place over it, grows and settles into the pan, whose child it
// becomes (keeping where it is) so that it follows the pan's moves from then on.
Script DonutFryingScene::intoPan(eng::ObjectRef donut, float x) {
  return script(*this).moveTo(donut, x, -4, 0.5f).scaleTo(donut, {1.5f, 1.5f, 0}, 0.5f).call([this, donut] {
    setSortingOrder(donut, 14);
    parentTo(donut, pan);
  });
}

void DonutFryingScene::Donut1Collision() {
  setActive(doughnut1Indicator, false);
  intoPan(doughnut1, 2.4f).call([this] { makeDraggable<DragDonutFryingScene>(doughnut2, doughnut2Indicator); });
}

// The second donut in: the tray leaves, the stove is lit, the pan rises over the flame as the oil comes
// in, and once it is in the donuts fry for a fixed time.
void DonutFryingScene::Donut2Collision() {
  setActive(doughnut2Indicator, false);
  intoPan(doughnut2, 4.82f)
      .moveX(doughnutTray, -40, 0.5f)
      .call([this] {
        play(stoveOn);
        play(stoveBurning);
      })
      .together(MoveY(pan, 0, 0.5f), Fade(panOil, 1, 0.5f))
      .call([this] {
        play(sizzling);
        enableAnimator(doughnut1, true);
        enableAnimator(doughnut2, true);
      })
      .invoke("Fried", 4.2f);
}

// Frying ends: smoke, the pan settles, the oil goes. The burner and the sizzle stop whether or not sound
// is on now: they may have been started before sound was switched off, and both loop.
void DonutFryingScene::Fried() {
  play(smokeParticle1);
  play(smokeParticle2);
  stop(sizzling);
  stop(stoveBurning);
  script(*this).together(MoveY(pan, -0.28f, 0.5f), Fade(panOil, 0, 0.5f)).invoke("SceneChange", 1.5f);
}

void DonutFryingScene::SceneChange() {
  play(nextButtonSound);
  setActive(nextButton, true);
}

void DonutFryingScene::OnClick_NextButton() {
  play(normalButtonSound);
  goToNext(engine());
}

}  // namespace game
