#include "recipes/donut_frying/donut_frying_scene.h"

#include "app/loading_screen.h"
#include "app/scene_index.h"
#include "engine/components/sprite_renderer.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "recipes/donut_frying/drag_donut_frying_scene.h"

namespace game {

using namespace kit;

namespace {

eng::TweenHandle fadeSprite(eng::ObjectRef o, float alpha, float seconds) {
  eng::SceneObject* obj = o.get();
  eng::SpriteRenderer* r = obj ? obj->get<eng::SpriteRenderer>() : nullptr;
  return r ? obj->engine().tweens().fade(*r, alpha, seconds) : eng::TweenHandle{};
}

void addDragController(eng::ObjectRef o) {
  if (eng::SceneObject* obj = o.get()) obj->add<DragDonutFryingScene>();
}

void reparent(eng::ObjectRef child, eng::ObjectRef parent) {
  if (eng::SceneObject* c = child.get()) c->setParent(parent.get(), /*keepWorld=*/true);
}

void enableFrying(eng::ObjectRef donut) { enableAnimator(donut, true); }

}  // namespace

void DonutFryingScene::bindFields(eng::FieldBinder& b) {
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
  b.object("adBg", adBg);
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

void DonutFryingScene::awake() { showAdBackground(engine(), adBg); }

// The tray slides in and settles; then the first donut may be dragged.
void DonutFryingScene::start() {
  liftListenerPause(engine());
  instance = this;
  engine().setTimeScale(1);
  showBanner();
  moveTo(doughnutTray, -2.9759f, 2.976863f, 0.5f).onComplete(*this, [this] {
    scaleY(doughnutTray, 0.95f, 0.2f).onComplete(*this, [this] {
      scaleY(doughnutTray, 1, 0.2f).onComplete(*this, [this] {
        addDragController(doughnut1);
        setActive(doughnut1Indicator, true);
      });
    });
  });
}

void DonutFryingScene::onDestroy() {
  if (instance == this) instance = nullptr;
}

// A donut dropped on the pan moves to its place over it, grows and settles into the pan, whose child it
// becomes (keeping where it is) so that it follows the pan's moves from then on.
void DonutFryingScene::intoPan(eng::ObjectRef donut, float x, std::function<void()> then) {
  moveTo(donut, x, -4, 0.5f).onComplete(*this, [this, donut, then = std::move(then)] {
    scaleTo(donut, {1.5f, 1.5f, 0}, 0.5f).onComplete(*this, [this, donut, then] {
      setSortingOrder(donut, 14);
      reparent(donut, pan);
      then();
    });
  });
}

void DonutFryingScene::Donut1Collision() {
  setActive(doughnut1Indicator, false);
  intoPan(doughnut1, 2.4f, [this] {
    addDragController(doughnut2);
    setActive(doughnut2Indicator, true);
  });
}

void DonutFryingScene::Donut2Collision() {
  setActive(doughnut2Indicator, false);
  intoPan(doughnut2, 4.82f,
          [this] { moveX(doughnutTray, -40, 0.5f).onComplete(*this, [this] { stoveSwitchedOn(); }); });
}

// The pan rises over the lit burner and the oil comes in; once it is in, the donuts fry for a fixed time.
void DonutFryingScene::stoveSwitchedOn() {
  moveY(pan, 0, 0.5f);
  play(stoveOn);
  play(stoveBurning);
  fadeSprite(panOil, 1, 0.5f).onComplete(*this, [this] {
    play(sizzling);
    enableFrying(doughnut1);
    enableFrying(doughnut2);
    engine().scheduler().invoke(*this, "Fried", 4.2f);
  });
}

// Frying ends: smoke, the pan settles, the oil goes. The burner and the sizzle stop whether or not sound
// is on now: they may have been started before sound was switched off, and both loop.
void DonutFryingScene::Fried() {
  play(smokeParticle1);
  play(smokeParticle2);
  moveY(pan, -0.28f, 0.5f);
  stop(sizzling);
  stop(stoveBurning);
  fadeSprite(panOil, 0, 0.5f).onComplete(*this, [this] { engine().scheduler().invoke(*this, "SceneChange", 1.5f); });
}

void DonutFryingScene::SceneChange() {
  play(nextButtonSound);
  setActive(nextButton, true);
}

void DonutFryingScene::OnClick_NextButton() {
  play(normalButtonSound);
  // The load takes effect after this frame, so the index written next is the one the loading screen reads.
  engine().loadScene(scene::Loading);
  LoadingScreen::count = scene::DonutDecor;
}

}  // namespace game
