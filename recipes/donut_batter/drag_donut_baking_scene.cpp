#include "recipes/donut_batter/drag_donut_baking_scene.h"

#include "recipes/donut_batter/donut_baking_scene.h"

namespace game {

namespace {

using kit::ColliderKind;
using Scene = DonutBakingScene;

// The rows reach the scene controller through its instance; with no batter scene running they do nothing.
std::function<eng::ObjectRef()> hint(eng::ObjectRef Scene::*field) {
  return [field] { return Scene::instance ? Scene::instance->*field : eng::ObjectRef{}; };
}
std::function<void()> step(void (Scene::*method)()) {
  return [method] {
    if (Scene::instance) (Scene::instance->*method)();
  };
}
kit::HitRow ontoBowl(const char* tag, void (Scene::*method)()) {
  return {.key = tag,
          .guard = {},
          .own = ColliderKind::Box,
          .targetTag = "Bowl",
          .target = ColliderKind::Box,
          .hit = step(method),
          .removeBox = true};
}

kit::DragTable makeTable() {
  kit::DragTable t;
  t.press = {
      {.key = "Milk", .guard = {}, .order = 19, .hint = hint(&Scene::milkIndicator), .also = {}},
      {.key = "Yeast", .guard = {}, .order = 19, .hint = hint(&Scene::yeastIndicator), .also = {}},
      {.key = "Flour", .guard = {}, .order = 25, .hint = hint(&Scene::flourIndicator), .also = {}},
      {.key = "Butter", .guard = {}, .order = {}, .hint = hint(&Scene::butterBowlIndicator), .also = {}},
      {.key = "Sugar", .guard = {}, .order = {}, .hint = hint(&Scene::sugarIndicator), .also = {}},
      {.key = "Blender", .guard = {}, .order = {}, .hint = hint(&Scene::blenderIndicator), .also = {}},
      {.key = "Wrap", .guard = {}, .order = {}, .hint = hint(&Scene::wrapIndicator), .also = {}},
  };
  t.drag = {
      ontoBowl("Milk", &Scene::milkCollison),    ontoBowl("Yeast", &Scene::yeastCollison),
      ontoBowl("Flour", &Scene::FlourCollision), ontoBowl("Butter", &Scene::ButterBowlCollision),
      ontoBowl("Sugar", &Scene::SugarCollision), ontoBowl("Blender", &Scene::BlenderCollision),
      ontoBowl("Wrap", &Scene::wrapCollision),
  };
  // Released short of the bowl: back to the rest place; the packs go back to sorting order 5.
  t.release = {
      {.key = "Milk", .guard = {}, .order = 5, .hint = hint(&Scene::milkIndicator), .also = {}},
      {.key = "Yeast", .guard = {}, .order = 5, .hint = hint(&Scene::yeastIndicator), .also = {}},
      {.key = "Flour", .guard = {}, .order = 5, .hint = hint(&Scene::flourIndicator), .also = {}},
      {.key = "Butter", .guard = {}, .order = {}, .hint = hint(&Scene::butterBowlIndicator), .also = {}},
      {.key = "Sugar", .guard = {}, .order = {}, .hint = hint(&Scene::sugarIndicator), .also = {}},
      {.key = "Blender", .guard = {}, .order = {}, .hint = hint(&Scene::blenderIndicator), .also = {}},
      {.key = "Wrap", .guard = {}, .order = {}, .hint = hint(&Scene::wrapIndicator), .also = {}},
  };
  return t;
}

}  // namespace

const kit::DragTable& DragDonutBakingScene::table() const {
  static const kit::DragTable t = makeTable();
  return t;
}

}  // namespace game
