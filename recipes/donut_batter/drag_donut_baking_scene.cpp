/*
 * Builds the one table that ties the seven draggable items to the scene: which hint goes with an
 * item, which scene method runs when it meets the bowl, and which sorting order it takes. The drag
 * controller asks for it through table(). Press, drag and release rows share the same keys, so an
 * item added or renamed must be changed in all three lists.
 */
#include "recipes/donut_batter/drag_donut_baking_scene.h"

#include "kit/drag_rows.h"
#include "recipes/donut_batter/donut_baking_scene.h"

namespace game {

namespace {

using Scene = DonutBakingScene;
using kit::hint;
using kit::step;

// Takes a member pointer, not an object, so the rows can be built without a running scene.
kit::HitRow ontoBowl(const char* tag, void (Scene::*method)()) {
  return {.key = tag, .targetTag = "Bowl", .hit = step(method), .removeBox = true};
}

kit::DragTable makeTable() {
  kit::DragTable t;
  // Only the three packs set an order; the other rows leave that field at its default.
  t.press = {
      {.key = "Milk", .order = 19, .hint = hint(&Scene::milkIndicator)},
      {.key = "Yeast", .order = 19, .hint = hint(&Scene::yeastIndicator)},
      {.key = "Flour", .order = 25, .hint = hint(&Scene::flourIndicator)},
      {.key = "Butter", .hint = hint(&Scene::butterBowlIndicator)},
      {.key = "Sugar", .hint = hint(&Scene::sugarIndicator)},
      {.key = "Blender", .hint = hint(&Scene::blenderIndicator)},
      {.key = "Wrap", .hint = hint(&Scene::wrapIndicator)},
  };
  t.drag = {
      ontoBowl("Milk", &Scene::milkCollison),    ontoBowl("Yeast", &Scene::yeastCollison),
      ontoBowl("Flour", &Scene::FlourCollision), ontoBowl("Butter", &Scene::ButterBowlCollision),
      ontoBowl("Sugar", &Scene::SugarCollision), ontoBowl("Blender", &Scene::BlenderCollision),
      ontoBowl("Wrap", &Scene::wrapCollision),
  };
  // Released short of the bowl: back to the rest place; the packs go back to sorting order 5.
  t.release = {
      {.key = "Milk", .order = 5, .hint = hint(&Scene::milkIndicator)},
      {.key = "Yeast", .order = 5, .hint = hint(&Scene::yeastIndicator)},
      {.key = "Flour", .order = 5, .hint = hint(&Scene::flourIndicator)},
      {.key = "Butter", .hint = hint(&Scene::butterBowlIndicator)},
      {.key = "Sugar", .hint = hint(&Scene::sugarIndicator)},
      {.key = "Blender", .hint = hint(&Scene::blenderIndicator)},
      {.key = "Wrap", .hint = hint(&Scene::wrapIndicator)},
  };
  return t;
}

}  // namespace

const kit::DragTable& DragDonutBakingScene::table() const {
  // Built on the first call and then shared by every controller, so the returned reference stays
  // valid.
  static const kit::DragTable t = makeTable();
  return t;
}

}  // namespace game
