#include "recipes/donut_frying/drag_donut_frying_scene.h"

#include "recipes/donut_frying/donut_frying_scene.h"

namespace game {

namespace {

using kit::ColliderKind;
using Scene = DonutFryingScene;

// The rows reach the scene controller through its instance; with no frying scene running they do nothing.
std::function<eng::ObjectRef()> hint(eng::ObjectRef Scene::*field) {
  return [field] { return Scene::instance ? Scene::instance->*field : eng::ObjectRef{}; };
}
std::function<void()> step(void (Scene::*method)()) {
  return [method] {
    if (Scene::instance) (Scene::instance->*method)();
  };
}

// Sorting orders stay as they are on press and release; a hit takes the controller and the box with it.
kit::DragTable makeTable() {
  kit::DragTable t;
  t.press = {
      {.key = "Donut1", .hint = hint(&Scene::doughnut1Indicator)},
      {.key = "Donut2", .hint = hint(&Scene::doughnut2Indicator)},
  };
  t.drag = {
      {.key = "Donut1",
       .guard = {},
       .own = ColliderKind::Box,
       .targetTag = "Tray",
       .target = ColliderKind::Box,
       .hit = step(&Scene::Donut1Collision),
       .removeBox = true},
      {.key = "Donut2",
       .guard = {},
       .own = ColliderKind::Box,
       .targetTag = "Tray",
       .target = ColliderKind::Box,
       .hit = step(&Scene::Donut2Collision),
       .removeBox = true},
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
