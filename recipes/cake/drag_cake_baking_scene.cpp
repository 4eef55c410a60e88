#include "recipes/cake/drag_cake_baking_scene.h"

#include "recipes/cake/cake_baking_scene.h"

namespace game {

namespace {

using kit::ColliderKind;
using Scene = CakeBakingScene;

// The rows reach the scene controller through its instance; with no cake scene running they do nothing.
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

kit::DragTable makeTable() {
  kit::DragTable t;
  // Press: sorting order of the dragged sprite, hint hidden.
  t.press = {
      {"Milk", {}, 16, hint(&Scene::milkIndicator), {}},
      {"Egg", {}, 16, hint(&Scene::eggIndicator), {}},
      {"Spoon", spoonCounterIs(0), 15, hint(&Scene::emptySpoonIndicator), {}},
      {"Spoon", spoonCounterIs(1), 15, hint(&Scene::filledSpoonIndicator), {}},
      {"Flour", {}, {}, hint(&Scene::flourIndication), {}},
      {"Butter", {}, {}, hint(&Scene::butterIndication), {}},
      {"Bowl", {}, {}, hint(&Scene::bowlIndication), {}},
      {"MicrowaveBowl", {}, {}, hint(&Scene::microwaveBowlIndicator), {}},
  };
  // Drag frames: own collider against the target's box; the step method; what goes with the controller.
  t.drag = {
      {"Milk", {}, ColliderKind::Box, "Bowl", ColliderKind::Box, step(&Scene::milkCollision), true},
      {"Egg", eggCounterIs(0), ColliderKind::Box, "Bowl", ColliderKind::Box, step(&Scene::eggCollision), true},
      {"Egg", eggCounterIs(1), ColliderKind::Box, "Bowl", ColliderKind::Box, step(&Scene::egg2Collision), true},
      {"Spoon", spoonCounterIs(0), ColliderKind::Polygon, "SugarBowl", ColliderKind::Box,
       step(&Scene::spoonCollisionWithSugar), false},
      {"Spoon", spoonCounterIs(1), ColliderKind::Polygon, "Bowl", ColliderKind::Box,
       step(&Scene::SpoonCollisionWithBowl), false},
      {"Flour", {}, ColliderKind::Box, "Bowl", ColliderKind::Box, step(&Scene::flourCollision), true},
      {"Butter", {}, ColliderKind::Box, "Bowl", ColliderKind::Box, step(&Scene::ButterCollision), true},
      {"Bowl", {}, ColliderKind::Box, "Blender", ColliderKind::Box, step(&Scene::BowlCollision), true},
      {"MicrowaveBowl", {}, ColliderKind::Box, "Microwave", ColliderKind::Box, step(&Scene::BowlInMicrowave), false},
  };
  // Release: a fixed sorting order (not the one the sprite had before the press), hint shown.
  t.release = {
      {"Milk", {}, 5, hint(&Scene::milkIndicator), {}},
      {"Egg", {}, 3, hint(&Scene::eggIndicator), {}},
      {"Spoon", spoonCounterIs(0), 5, hint(&Scene::emptySpoonIndicator), {}},
      {"Spoon", spoonCounterIs(1), 15, hint(&Scene::filledSpoonIndicator), {}},
      {"Flour", {}, {}, hint(&Scene::flourIndication), {}},
      {"Butter", {}, {}, hint(&Scene::butterIndication), {}},
      {"Bowl", {}, {}, hint(&Scene::bowlIndication), {}},
      {"MicrowaveBowl", {}, {}, hint(&Scene::microwaveBowlIndicator), {}},
  };
  return t;
}

}  // namespace

const kit::DragTable& DragCakeBakingScene::table() const {
  static const kit::DragTable t = makeTable();
  return t;
}

}  // namespace game
