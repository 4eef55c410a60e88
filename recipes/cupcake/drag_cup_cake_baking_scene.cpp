#include "recipes/cupcake/drag_cup_cake_baking_scene.h"

#include <optional>

#include "recipes/cupcake/cup_cake_baking_scene.h"

namespace game {

namespace {

using kit::ColliderKind;
using Scene = cupCakeBakingScene;

// The rows reach the scene controller through its instance; with no cupcake scene running they do nothing.
std::function<eng::ObjectRef()> hint(eng::ObjectRef Scene::*field) {
  return [field] { return Scene::instance ? Scene::instance->*field : eng::ObjectRef{}; };
}
std::function<void()> step(void (Scene::*method)()) {
  return [method] {
    if (Scene::instance) (Scene::instance->*method)();
  };
}
kit::Guard eggCounterIs(int n) {
  return [n] { return Scene::instance && Scene::instance->eggCounter == n; };
}
kit::Guard spoonCounterIs(int n) {
  return [n] { return Scene::instance && Scene::instance->spoonCounter == n; };
}

// Every row tests its own box collider against the target's box.
kit::HitRow hit(const char* tag, kit::Guard guard, const char* target, void (Scene::*method)(), bool removeBox) {
  return {.key = tag, .guard = std::move(guard), .own = ColliderKind::Box, .targetTag = target,
          .target = ColliderKind::Box, .hit = step(method), .removeBox = removeBox};
}

// A press or release row: the sorting order given to the sprite (none: left alone) and the hint.
kit::PressRow row(const char* tag, kit::Guard guard, std::optional<int> order, eng::ObjectRef Scene::*hintField) {
  return {.key = tag, .guard = std::move(guard), .order = order, .hint = hint(hintField), .also = {}};
}

kit::DragTable makeTable() {
  kit::DragTable t;
  // Press: sorting order of the dragged sprite, hint hidden.
  t.press = {
      row("Milk", {}, 16, &Scene::milkIndicator),
      row("Flour", {}, 20, &Scene::flourIndicator),
      row("Egg", eggCounterIs(0), 20, &Scene::egg1Indicator),
      row("Egg", eggCounterIs(1), 20, &Scene::egg2Indicator),
      row("Sugar", {}, 20, &Scene::sugarIndicator),
      row("Butter", {}, {}, &Scene::butterBowlIndicator),
      row("Bowl", {}, {}, &Scene::bowlIndicator),
      row("Spoon", spoonCounterIs(0), {}, &Scene::spoonIndicator1),
      row("Spoon", spoonCounterIs(1), {}, &Scene::spoonIndicator2),
      row("Tray", {}, {}, &Scene::trayIndicator),
  };
  // Drag frames: the target, the step method, whether the box collider goes with the controller.
  t.drag = {
      hit("Milk", {}, "Bowl", &Scene::milkCollision, true),
      hit("Flour", {}, "Bowl", &Scene::flourCollision, true),
      hit("Egg", eggCounterIs(0), "Bowl", &Scene::Egg1Collision, true),
      hit("Egg", eggCounterIs(1), "Bowl", &Scene::Egg2Collision, true),
      hit("Sugar", {}, "Bowl", &Scene::sugarCollision, true),
      hit("Butter", {}, "Bowl", &Scene::OnButterBowlCollision, true),
      hit("Bowl", {}, "Blender", &Scene::BowlCollision, false),
      hit("Spoon", spoonCounterIs(0), "Bowl", &Scene::SpoonCollision1, false),
      hit("Spoon", spoonCounterIs(1), "Tray", &Scene::SpoonCollision2, false),
      hit("Tray", {}, "Microwave", &Scene::OnTrayCollision, true),
  };
  // Release: a fixed sorting order (not the one the sprite had before the press), hint shown.
  t.release = {
      row("Milk", {}, 5, &Scene::milkIndicator),
      row("Flour", {}, 16, &Scene::flourIndicator),
      row("Egg", eggCounterIs(0), 2, &Scene::egg1Indicator),
      row("Egg", eggCounterIs(1), 2, &Scene::egg2Indicator),
      row("Sugar", {}, 6, &Scene::sugarIndicator),
      row("Butter", {}, {}, &Scene::butterBowlIndicator),
      row("Bowl", {}, {}, &Scene::bowlIndicator),
      row("Spoon", spoonCounterIs(0), {}, &Scene::spoonIndicator1),
      row("Spoon", spoonCounterIs(1), {}, &Scene::spoonIndicator2),
      row("Tray", {}, {}, &Scene::trayIndicator),
  };
  return t;
}

}  // namespace

const kit::DragTable& DragCupCakeBakingScene::table() const {
  static const kit::DragTable t = makeTable();
  return t;
}

}  // namespace game
