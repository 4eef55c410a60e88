#include "recipes/donut_dough/drag_dough_making_scene.h"

#include "recipes/donut_dough/donut_dough_scene.h"

namespace game {

namespace {

using Scene = DonutDoughScene;

// With no dough scene running the rows do nothing.
eng::ObjectRef cutterHint() { return Scene::instance ? Scene::instance->cutterIndicator : eng::ObjectRef{}; }

kit::DragTable makeTable() {
  kit::DragTable t;
  t.press = {{.key = "Cutter", .guard = {}, .order = {}, .hint = cutterHint, .also = {}}};
  t.drag = {{.key = "Cutter",
             .guard = {},
             .own = kit::ColliderKind::Box,
             .targetTag = "Dough",
             .target = kit::ColliderKind::Box,
             .hit =
                 [] {
                   if (Scene::instance) Scene::instance->CutterCollision();
                 },
             .removeBox = false}};
  t.release = {{.key = "Cutter", .guard = {}, .order = {}, .hint = cutterHint, .also = {}}};
  return t;
}

}  // namespace

const kit::DragTable& DragDoughMakingScene::table() const {
  static const kit::DragTable t = makeTable();
  return t;
}

}  // namespace game
