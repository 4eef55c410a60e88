#include "recipes/milkshake/drag_milkshake_scene.h"

#include "kit/recipe_frame.h"
#include "recipes/milkshake/milkshake_scene.h"
#include "recipes/milkshake/shake_kit.h"

namespace game {

namespace {

using kit::ColliderKind;
using Scene = MilkShakeScene;

// The rows reach the scene controller through its instance; with no milkshake scene running they do nothing.
Scene* scene() { return Scene::instance; }
std::function<eng::ObjectRef()> hint(eng::ObjectRef Scene::*field) {
  return [field] { return scene() ? scene()->*field : eng::ObjectRef{}; };
}
std::function<void()> step(void (Scene::*method)()) {
  return [method] {
    if (scene()) (scene()->*method)();
  };
}
// The knife may hit a fruit only in its turn, and only while the fruit still has its box collider
// (enabled or not): a fully cut fruit loses it.
kit::Guard strawberryTurn(int counter, eng::ObjectRef Scene::*fruit) {
  return [counter, fruit] {
    Scene* s = scene();
    return s && s->strawberryCheck && s->strawberryCounter == counter && shake::hasBox(s->*fruit);
  };
}
kit::Guard bananaTurn(int counter, eng::ObjectRef Scene::*fruit) {
  return [counter, fruit] {
    Scene* s = scene();
    return s && !s->strawberryCheck && s->bananaCounter == counter && shake::hasBox(s->*fruit);
  };
}
kit::Guard spoonCounterIs(int n) {
  return [n] { return scene() && scene()->spoonCounter == n; };
}
// The spoon's sugar heap rides above the spoon: its sorting order goes with the spoon's.
std::function<void()> sugarOrder(int order) {
  return [order] {
    if (scene()) kit::setSortingOrder(scene()->spoonSugar, order);
  };
}
// The jug's hint is the one of the chosen fruit.
eng::ObjectRef jugHint() {
  Scene* s = scene();
  if (!s) return {};
  return s->strawberryCheck ? s->strawberryJugIndicator : s->bananaJugIndicator;
}

kit::DragTable makeTable() {
  kit::DragTable t;
  // Press: sorting order of the dragged sprite, hint hidden.
  t.press = {
      {"Knife", {}, {}, hint(&Scene::knifeIndicator), {}},
      {"StrawberryPlate", {}, {}, hint(&Scene::cuttedStrawberryPlateIndicator), {}},
      {"BananaPlate", {}, {}, hint(&Scene::cuttedBananaPlateIndicator), {}},
      {"Milk", {}, {}, hint(&Scene::milkIndicator), {}},
      {"Spoon", spoonCounterIs(0), 45, hint(&Scene::spoonIndicator1), {}},
      {"Spoon", spoonCounterIs(1), 45, hint(&Scene::spoonIndicator2), sugarOrder(47)},
      {"BlenderJug", {}, {}, jugHint, {}},
  };
  // Drag frames: own collider against the target's box; only the controller goes on a hit.
  t.drag = {
      {"Knife", strawberryTurn(0, &Scene::strawberry1), ColliderKind::Polygon, "Strawberry1", ColliderKind::Box,
       step(&Scene::Strawberry1Collision), false},
      {"Knife", strawberryTurn(1, &Scene::strawberry2), ColliderKind::Polygon, "Strawberry2", ColliderKind::Box,
       step(&Scene::Strawberry2Collision), false},
      {"Knife", strawberryTurn(2, &Scene::strawberry3), ColliderKind::Polygon, "Strawberry3", ColliderKind::Box,
       step(&Scene::Strawberry3Collision), false},
      {"Knife", bananaTurn(1, &Scene::banana1), ColliderKind::Polygon, "Banana1", ColliderKind::Box,
       step(&Scene::banana1Collision), false},
      {"Knife", bananaTurn(2, &Scene::banana2), ColliderKind::Polygon, "Banana2", ColliderKind::Box,
       step(&Scene::banana2Collision), false},
      {"StrawberryPlate",
       {},
       ColliderKind::Box,
       "Blender",
       ColliderKind::Box,
       step(&Scene::strawberryPlateCollision),
       false},
      {"BananaPlate", {}, ColliderKind::Box, "Blender", ColliderKind::Box, step(&Scene::bananaPlateCollision), false},
      {"Milk", {}, ColliderKind::Box, "Blender", ColliderKind::Box, step(&Scene::MilkCollision), false},
      {"Spoon", spoonCounterIs(0), ColliderKind::Polygon, "SugarBowl", ColliderKind::Box, step(&Scene::spoonCollision1),
       false},
      {"Spoon", spoonCounterIs(1), ColliderKind::Polygon, "Blender", ColliderKind::Box, step(&Scene::spoonCollision2),
       false},
      {"BlenderJug", {}, ColliderKind::Box, "Glass", ColliderKind::Box, step(&Scene::jugCollision), false},
  };
  // Release: a fixed sorting order, hint shown.
  t.release = {
      {"Knife", {}, {}, hint(&Scene::knifeIndicator), {}},
      {"StrawberryPlate", {}, {}, hint(&Scene::cuttedStrawberryPlateIndicator), {}},
      {"BananaPlate", {}, {}, hint(&Scene::cuttedBananaPlateIndicator), {}},
      {"Milk", {}, {}, hint(&Scene::milkIndicator), {}},
      {"Spoon", spoonCounterIs(0), 35, hint(&Scene::spoonIndicator1), {}},
      {"Spoon", spoonCounterIs(1), 35, hint(&Scene::spoonIndicator2), sugarOrder(37)},
      {"BlenderJug", {}, {}, jugHint, {}},
  };
  return t;
}

}  // namespace

const kit::DragTable& DragMilkShakeScene::table() const {
  static const kit::DragTable t = makeTable();
  return t;
}

}  // namespace game
