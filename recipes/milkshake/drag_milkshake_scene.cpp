#include "recipes/milkshake/drag_milkshake_scene.h"

#include "kit/drag_rows.h"
#include "kit/recipe_frame.h"
#include "recipes/milkshake/milkshake_scene.h"

namespace game {

namespace {

using Scene = MilkShakeScene;

using kit::counterIs;
using kit::hint;
using kit::step;

// The knife may hit a fruit only in its turn, and only while the fruit still has its box collider
// (enabled or not): a fully cut fruit loses it.
kit::Guard strawberryTurn(int counter, eng::ObjectRef Scene::*fruit) {
  return kit::when<Scene>([counter, fruit](const Scene& s) {
    return s.strawberryCheck && s.strawberryCounter == counter && kit::hasBox(s.*fruit);
  });
}
kit::Guard bananaTurn(int counter, eng::ObjectRef Scene::*fruit) {
  return kit::when<Scene>([counter, fruit](const Scene& s) {
    return !s.strawberryCheck && s.bananaCounter == counter && kit::hasBox(s.*fruit);
  });
}
// The spoon's sugar heap rides above the spoon: its sorting order goes with the spoon's.
std::function<void()> sugarOrder(int order) {
  return kit::onScene<Scene>([order](Scene& s) { kit::setSortingOrder(s.spoonSugar, order); });
}
// The jug's hint is the one of the chosen fruit.
eng::ObjectRef jugHint() {
  const Scene* s = Scene::instance;
  if (!s) return {};
  return s->strawberryCheck ? s->strawberryJugIndicator : s->bananaJugIndicator;
}

kit::DragTable makeTable() {
  using kit::ColliderKind::Polygon;
  kit::DragTable t;
  // Press: sorting order of the dragged sprite, hint hidden.
  t.press = {
      {.key = "Knife", .hint = hint(&Scene::knifeIndicator)},
      {.key = "StrawberryPlate", .hint = hint(&Scene::cuttedStrawberryPlateIndicator)},
      {.key = "BananaPlate", .hint = hint(&Scene::cuttedBananaPlateIndicator)},
      {.key = "Milk", .hint = hint(&Scene::milkIndicator)},
      {.key = "Spoon", .guard = counterIs(&Scene::spoonCounter, 0), .order = 45, .hint = hint(&Scene::spoonIndicator1)},
      {.key = "Spoon",
       .guard = counterIs(&Scene::spoonCounter, 1),
       .order = 45,
       .hint = hint(&Scene::spoonIndicator2),
       .also = sugarOrder(47)},
      {.key = "BlenderJug", .hint = jugHint},
  };
  // Drag frames: own collider against the target's box; only the controller goes on a hit.
  t.drag = {
      {.key = "Knife",
       .guard = strawberryTurn(0, &Scene::strawberry1),
       .own = Polygon,
       .targetTag = "Strawberry1",
       .hit = step(&Scene::Strawberry1Collision)},
      {.key = "Knife",
       .guard = strawberryTurn(1, &Scene::strawberry2),
       .own = Polygon,
       .targetTag = "Strawberry2",
       .hit = step(&Scene::Strawberry2Collision)},
      {.key = "Knife",
       .guard = strawberryTurn(2, &Scene::strawberry3),
       .own = Polygon,
       .targetTag = "Strawberry3",
       .hit = step(&Scene::Strawberry3Collision)},
      {.key = "Knife",
       .guard = bananaTurn(1, &Scene::banana1),
       .own = Polygon,
       .targetTag = "Banana1",
       .hit = step(&Scene::banana1Collision)},
      {.key = "Knife",
       .guard = bananaTurn(2, &Scene::banana2),
       .own = Polygon,
       .targetTag = "Banana2",
       .hit = step(&Scene::banana2Collision)},
      {.key = "StrawberryPlate", .targetTag = "Blender", .hit = step(&Scene::strawberryPlateCollision)},
      {.key = "BananaPlate", .targetTag = "Blender", .hit = step(&Scene::bananaPlateCollision)},
      {.key = "Milk", .targetTag = "Blender", .hit = step(&Scene::MilkCollision)},
      {.key = "Spoon",
       .guard = counterIs(&Scene::spoonCounter, 0),
       .own = Polygon,
       .targetTag = "SugarBowl",
       .hit = step(&Scene::spoonCollision1)},
      {.key = "Spoon",
       .guard = counterIs(&Scene::spoonCounter, 1),
       .own = Polygon,
       .targetTag = "Blender",
       .hit = step(&Scene::spoonCollision2)},
      {.key = "BlenderJug", .targetTag = "Glass", .hit = step(&Scene::jugCollision)},
  };
  // Release: a fixed sorting order, hint shown.
  t.release = {
      {.key = "Knife", .hint = hint(&Scene::knifeIndicator)},
      {.key = "StrawberryPlate", .hint = hint(&Scene::cuttedStrawberryPlateIndicator)},
      {.key = "BananaPlate", .hint = hint(&Scene::cuttedBananaPlateIndicator)},
      {.key = "Milk", .hint = hint(&Scene::milkIndicator)},
      {.key = "Spoon", .guard = counterIs(&Scene::spoonCounter, 0), .order = 35, .hint = hint(&Scene::spoonIndicator1)},
      {.key = "Spoon",
       .guard = counterIs(&Scene::spoonCounter, 1),
       .order = 35,
       .hint = hint(&Scene::spoonIndicator2),
       .also = sugarOrder(37)},
      {.key = "BlenderJug", .hint = jugHint},
  };
  return t;
}

}  // namespace

const kit::DragTable& DragMilkShakeScene::table() const {
  static const kit::DragTable t = makeTable();
  return t;
}

}  // namespace game
