/*
 * Supplies the cutter's drag table, whose single hit row calls CutterCollision when the cutter
 * meets the object tagged Dough.
 */
#include "recipes/donut_dough/drag_dough_making_scene.h"

#include "kit/drag_rows.h"
#include "recipes/donut_dough/donut_dough_scene.h"

namespace game {

namespace {

using Scene = DonutDoughScene;

kit::DragTable makeTable() {
  kit::DragTable t;
  t.press = {{.key = "Cutter", .hint = kit::hint(&Scene::cutterIndicator)}};
  t.drag = {{.key = "Cutter", .targetTag = "Dough", .hit = kit::step(&Scene::CutterCollision)}};
  t.release = t.press;
  return t;
}

}  // namespace

const kit::DragTable& DragDoughMakingScene::table() const {
  // Built on the first call, then shared by all controllers of this class.
  static const kit::DragTable t = makeTable();
  return t;
}

}  // namespace game
