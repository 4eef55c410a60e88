// The autoplayer's hand in the milkshake: it picks the fruit (strawberry or banana, by the run's seed)
// and taps the level-complete panel, whose operation is the milkshake's own. Everything between (the
// knife, the plates, the milk, the spoon, the switch, the jug, the decoration layers) the generic
// player does.
#include <memory>

#include "base/scene_index.h"
#include "engine/components/ui_elements.h"
#include "engine/core/engine.h"
#include "recipes/milkshake/milkshake_scene.h"
#include "tools/autoplay/autoplayer.h"
#include "tools/autoplay/scene_player.h"

namespace tools {

namespace {

eng::SceneObject* buttonWith(eng::SceneObject* root, const char* method, int arg = -1) {
  eng::SceneObject* found = nullptr;
  std::vector<eng::SceneObject*> stack{root};
  while (!stack.empty() && !found) {
    eng::SceneObject* o = stack.back();
    stack.pop_back();
    if (!o || !o->activeInHierarchy()) continue;
    if (auto* b = o->get<eng::Button>(); b && b->effective() && b->method == method && (arg < 0 || b->arg.value == arg))
      found = o;
    for (eng::ObjectRef c : o->children()) stack.push_back(c.get());
  }
  return found;
}

class MilkShakePlayer : public ScenePlayer {
 public:
  bool decide(Autoplayer& a) override {
    game::MilkShakeScene* scene = game::MilkShakeScene::instance;
    if (!scene) return false;
    // The second draw of the visit: the first one's lowest bit is the same for seeds 1 and 2, and the
    // fruit should differ between neighbouring seeds.
    if (strawberry_ < 0) {
      a.random().range(0, 2);
      strawberry_ = a.random().range(0, 2);
    }
    eng::Vec2 px;
    if (eng::SceneObject* fruit = buttonWith(scene->fruitPanel.get(), "OnClick_Fruit", strawberry_);
        fruit && a.reachable(*fruit, px)) {
      a.rememberChoice("OnClick_Fruit", strawberry_);
      a.tap(px, strawberry_ ? "strawberry" : "banana", fruit);
      return true;
    }
    if (eng::SceneObject* tap = buttonWith(scene->levelEnd.levelCompletePanel.get(), "OnClick_Tap");
        tap && a.reachable(*tap, px)) {
      a.tap(px, tap->name(), tap);
      return true;
    }
    return false;
  }

 private:
  int strawberry_ = -1;  // 1 the strawberry, 0 the banana
};

const ScenePlayerRegistration registered{game::scene::MilkShake, [] { return std::make_unique<MilkShakePlayer>(); }};

}  // namespace

}  // namespace tools
