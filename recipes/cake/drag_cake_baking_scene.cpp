/*
 * Supplies the rows by which the shared drag mechanics handle the cake scene's draggable things:
 * what a press, a drag frame and a release do for a given key. The rows point to members of
 * CakeBakingScene, its hints and step methods, so the table is tied to no particular scene object.
 * makeTable() fills the three lists and table() hands out the finished result. A thing with two
 * steps has two rows of the same key, told apart by guards on the scene's counters.
 */
#include "recipes/cake/drag_cake_baking_scene.h"

#include "kit/drag_rows.h"
#include "recipes/cake/cake_baking_scene.h"

namespace game {

namespace {

using Scene = CakeBakingScene;
using kit::counterIs;
using kit::hint;
using kit::step;

kit::DragTable makeTable() {
  using kit::ColliderKind::Polygon;
  // With spoonCounter at 0 a dragged Spoon is tested against SugarBowl; at 1 it is tested against
  // Bowl; at 2 no Spoon row applies. Its guards in the three lists must change together, or the
  // hint would no longer fit the step. The egg is split by eggCounter in the drag list alone.
  // Designated initializers must follow the order in which the row's struct declares its fields.
  kit::DragTable t;
  // Press: sorting order of the dragged sprite, hint hidden.
  t.press = {
      {.key = "Milk", .order = 16, .hint = hint(&Scene::milkIndicator)},
      {.key = "Egg", .order = 16, .hint = hint(&Scene::eggIndicator)},
      {.key = "Spoon",
       .guard = counterIs(&Scene::spoonCounter, 0),
       .order = 15,
       .hint = hint(&Scene::emptySpoonIndicator)},
      {.key = "Spoon",
       .guard = counterIs(&Scene::spoonCounter, 1),
       .order = 15,
       .hint = hint(&Scene::filledSpoonIndicator)},
      {.key = "Flour", .hint = hint(&Scene::flourIndication)},
      {.key = "Butter", .hint = hint(&Scene::butterIndication)},
      {.key = "Bowl", .hint = hint(&Scene::bowlIndication)},
      {.key = "MicrowaveBowl", .hint = hint(&Scene::microwaveBowlIndicator)},
  };
  // Drag frames: own collider against the target's box; the step method; what goes with the controller.
  t.drag = {
      {.key = "Milk", .targetTag = "Bowl", .hit = step(&Scene::milkCollision), .removeBox = true},
      {.key = "Egg",
       .guard = counterIs(&Scene::eggCounter, 0),
       .targetTag = "Bowl",
       .hit = step(&Scene::eggCollision),
       .removeBox = true},
      {.key = "Egg",
       .guard = counterIs(&Scene::eggCounter, 1),
       .targetTag = "Bowl",
       .hit = step(&Scene::egg2Collision),
       .removeBox = true},
      {.key = "Spoon",
       .guard = counterIs(&Scene::spoonCounter, 0),
       .own = Polygon,
       .targetTag = "SugarBowl",
       .hit = step(&Scene::spoonCollisionWithSugar)},
      {.key = "Spoon",
       .guard = counterIs(&Scene::spoonCounter, 1),
       .own = Polygon,
       .targetTag = "Bowl",
       .hit = step(&Scene::SpoonCollisionWithBowl)},
      {.key = "Flour", .targetTag = "Bowl", .hit = step(&Scene::flourCollision), .removeBox = true},
      {.key = "Butter", .targetTag = "Bowl", .hit = step(&Scene::ButterCollision), .removeBox = true},
      {.key = "Bowl", .targetTag = "Blender", .hit = step(&Scene::BowlCollision), .removeBox = true},
      {.key = "MicrowaveBowl", .targetTag = "Microwave", .hit = step(&Scene::BowlInMicrowave)},
  };
  // Release: a fixed sorting order (not the one the sprite had before the press), hint shown.
  t.release = {
      {.key = "Milk", .order = 5, .hint = hint(&Scene::milkIndicator)},
      {.key = "Egg", .order = 3, .hint = hint(&Scene::eggIndicator)},
      {.key = "Spoon",
       .guard = counterIs(&Scene::spoonCounter, 0),
       .order = 5,
       .hint = hint(&Scene::emptySpoonIndicator)},
      {.key = "Spoon",
       .guard = counterIs(&Scene::spoonCounter, 1),
       .order = 15,
       .hint = hint(&Scene::filledSpoonIndicator)},
      {.key = "Flour", .hint = hint(&Scene::flourIndication)},
      {.key = "Butter", .hint = hint(&Scene::butterIndication)},
      {.key = "Bowl", .hint = hint(&Scene::bowlIndication)},
      {.key = "MicrowaveBowl", .hint = hint(&Scene::microwaveBowlIndicator)},
  };
  return t;
}

}  // namespace

const kit::DragTable& DragCakeBakingScene::table() const {
  // Built on the first call and shared by the controllers of this class afterwards, so nothing
  // that belongs to one dragged object may go into it.
  static const kit::DragTable t = makeTable();
  return t;
}

}  // namespace game
