#include "recipes/donut_frying/drag_donut_frying_scene.h"

#include "kit/drag_rows.h"
#include "recipes/donut_frying/donut_frying_scene.h"

namespace game {

namespace {

using Scene = DonutFryingScene;
using kit::hint;
using kit::step;

// Sorting orders stay as they are on press and release; a hit takes the controller and the box with it.
kit::DragTable makeTable() {
  kit::DragTable t;
  t.press = {
      {.key = "Donut1", .hint = hint(&Scene::doughnut1Indicator)},
      {.key = "Donut2", .hint = hint(&Scene::doughnut2Indicator)},
  };
  t.drag = {
      {.key = "Donut1", .targetTag = "Tray", .hit = step(&Scene::Donut1Collision), .removeBox = true},
      {.key = "Donut2", .targetTag = "Tray", .hit = step(&Scene::Donut2Collision), .removeBox = true},
  };
  t.release = t.press;
  return t;
}

}  // namespace

const kit::DragTable& DragDonutFryingScene::table() const {
  static const kit::DragTable t = makeTable();
  return t;
}

}  // namespace game
