// The donut dough's rolling pin: the autoplayer presses the pin and rolls it up over the dough, then back
// down, one stroke at a time, until the bar is full and the pin rolls away. The cutter, a plain drag, is
// left to the generic player.
#include "engine/components/colliders.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "recipes/donut_dough/drag_and_clamp.h"
#include "tools/autoplay/autoplayer.h"
#include "tools/autoplay/scene_player.h"

namespace tools {

namespace {

class DonutDoughPlayer : public ScenePlayer {
 public:
  bool decide(Autoplayer& a) override {
    eng::Engine& e = a.engine();
    eng::SceneObject* pin = nullptr;
    e.forEachObject([&](eng::SceneObject& o) {
      if (auto* c = o.get<game::DragAndClamp>(); !pin && c && c->effective()) pin = &o;
    });
    auto* box = pin ? pin->get<eng::BoxCollider>() : nullptr;
    if (!box || !box->effective()) return false;
    // The pin's picture lies above its pivot: press the middle of its collider.
    eng::Aabb b = box->worldBounds();
    eng::Vec2 mid{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2};
    eng::Vec2 from = e.worldToScreen(mid);
    if (e.input().pick(from) != pin) return false;
    const auto* clamp = pin->get<game::DragAndClamp>();
    float y = pin->position().y;
    // Up from the lower half of the range, down from the upper half.
    float to = (y - clamp->minY < clamp->maxY - y) ? clamp->maxY : clamp->minY;
    bool early = a.clumsy() && a.random().range(0, 4) == 0;
    a.drag(from, e.worldToScreen({mid.x, mid.y + to - y}), "roll " + pin->name(), early, pin);
    return true;
  }
};

const ScenePlayerRegistration kRegistered{"DonutDoughScene", [] { return std::make_unique<DonutDoughPlayer>(); }};

}  // namespace

}  // namespace tools
