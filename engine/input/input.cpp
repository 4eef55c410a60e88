#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

#include "engine/components/canvas_layers.h"
#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/core/engine.h"

namespace eng {

void Input::queue(Phase p, int finger, Vec2 px) {
  if (finger < 0 || finger >= kFingers) return;
  queue_.push_back({p, finger, px});
}

void Input::discardQueued() { queue_.clear(); }

void Input::deliverQueued() {
  delivering_.swap(queue_);
  queue_.clear();
  for (auto& p : presses_) p.moved = false;
  for (const Event& e : delivering_) deliver(e);
  delivering_.clear();
  // A finger held still is still dragging: its object hears of it every frame after the press, so a
  // target that moves onto a held object is seen.
  for (int f = 0; f < kFingers; ++f) {
    const Press& p = presses_[f];
    if (p.down && !p.ignored && !p.moved && !p.pressedNow) deliver({Phase::Move, f, p.last});
    presses_[f].pressedNow = false;
  }
}

bool Input::pressedThisFrame(Vec2* px, bool* onUi) const {
  if (pressFrame_ != engine_.time().frameCount) return false;
  if (px) *px = pressPx_;
  if (onUi) *onUi = pressOnUi_;
  return true;
}

int Input::fingersDown() const {
  int n = 0;
  for (auto& p : presses_) n += p.down && !p.ignored ? 1 : 0;
  return n;
}

bool Input::recentMiss(float seconds, Vec2* px) const {
  if (!missKept_ || engine_.time().realTime - missTime_ > seconds) return false;
  if (px) *px = missPx_;
  return true;
}

bool Input::missedThisFrame(Vec2* px) const {
  if (!missKept_ || missFrame_ != engine_.time().frameCount) return false;
  if (px) *px = missPx_;
  return true;
}

SceneObject* Input::pressedObject(int finger) const {
  if (finger < 0 || finger >= kFingers || !presses_[finger].down) return nullptr;
  return engine_.resolve(presses_[finger].target);
}

void Input::forget(ObjectRef o) {
  // The finger stays down without a target, so its later moves and its release reach no object.
  for (auto& p : presses_)
    if (p.target == o) p.target = {};
}

void Input::releaseAll() {
  for (int f = 0; f < kFingers; ++f)
    if (presses_[f].down) deliver({Phase::Up, f, presses_[f].last});
}

// Objects wait beyond the screen's edges (a scroller parked below it, props that slide in), and no
// dim or panel covers them there. A window wider than the game shows bars at its sides, and a press on a
// bar lies outside the screen: it presses nothing, as a press beside the game should.
bool Input::offScreen(Vec2 px) const {
  Vec2 s = engine_.screenSize();
  return px.x < 0 || px.y < 0 || px.x > s.x || px.y > s.y;
}

void Input::deliver(const Event& e) {
  Press& p = presses_[e.finger];
  if (interceptor && interceptor(e.phase, e.finger, e.px)) {
    if (e.phase == Phase::Up) p = Press{};
    return;
  }
  switch (e.phase) {
    case Phase::Down: {
      if (p.down) return;  // a second press of a finger already down: keep the first
      p = Press{};
      p.down = true;
      p.pressedNow = true;
      p.last = e.px;
      if ((!multiTouch && fingersDown() > 1) || offScreen(e.px)) {
        p.ignored = true;
        return;
      }
      SceneObject* hit = pick(e.px);
      // A press on a prop that takes no presses, or on a board laid under buttons beside it (a strip
      // under its options), may still be meant for one of them; a dim or dialog over buttons hides them
      // from the slop, and a press on a dim (over the whole screen) or on a panel's own board is never
      // taken to a button of the panel (its home button).
      const SceneObject* board = hit && Engine::onCanvas(*hit) ? hit : nullptr;
      if (!hit || (!takesPresses(*hit) && !coversScreen(*hit))) {
        Vec2 at;
        if (SceneObject* nearby = nearestPressable(e.px, at, board)) {
          hit = nearby;
          p.shift = at - e.px;
        }
      }
      if (pressFrame_ != engine_.time().frameCount) {
        pressFrame_ = engine_.time().frameCount;
        pressPx_ = e.px;
        pressOnUi_ = hit && Engine::onCanvas(*hit);
      }
      missKept_ = !hit || (!Engine::onCanvas(*hit) && !takesPresses(*hit));
      missPx_ = e.px;
      missTime_ = engine_.time().realTime;
      missFrame_ = engine_.time().frameCount;
      if (!hit) return;
      p.target = hit->ref();
      send(*hit, e.phase, e.finger, e.px + p.shift);
      return;
    }
    case Phase::Move: {
      if (!p.down || p.ignored) return;
      p.last = e.px;
      p.moved = true;
      if (SceneObject* t = engine_.resolve(p.target); t && !t->destroyPending())
        send(*t, e.phase, e.finger, e.px + p.shift);
      return;
    }
    case Phase::Up: {
      if (!p.down) return;
      Press was = p;
      p = Press{};
      if (was.ignored) return;
      if (SceneObject* t = engine_.resolve(was.target); t && !t->destroyPending())
        send(*t, e.phase, e.finger, e.px + was.shift);
      return;
    }
  }
}

void Input::send(SceneObject& o, Phase phase, int finger, Vec2 px) {
  PointerEvent ev{finger, px, engine_.screenToWorld(px), engine_.screenToUi(px)};
  ObjectRef ref = o.ref();
  // A handler may add components or destroy the object, so the size is read anew each round and
  // the reference is checked before `o` is touched again.
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    if (!c->effective()) continue;
    if (phase == Phase::Down) c->onPointerDown(ev);
    if (phase == Phase::Move) c->onPointerDrag(ev);
    if (phase == Phase::Up) c->onPointerUp(ev);
    if (!engine_.resolve(ref)) return;
  }
}

SceneObject* Input::pick(Vec2 px) const {
  if (SceneObject* ui = pickUi(px)) return ui;
  return pickWorld(px);
}

namespace {
// Depth-first order of the live, active objects under `o`; a canvas below it is a layer of its own.
void order(const Engine& e, SceneObject& o, std::vector<SceneObject*>& out, bool layerRoot = true) {
  if (!o.activeSelf() || o.destroyPending() || (!layerRoot && startsOwnLayer(o))) return;
  out.push_back(&o);
  for (ObjectRef r : o.children())
    if (SceneObject* c = e.resolve(r)) order(e, *c, out, false);
}
}  // namespace

SceneObject* Input::pickUi(Vec2 px) const {
  std::vector<std::pair<long long, SceneObject*>> canvases;
  std::vector<SceneObject*> scratch;
  collectCanvasLayers(engine_, canvases, scratch);
  std::sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first > b.first; });
  Vec2 ui = engine_.screenToUi(px);
  std::vector<SceneObject*> list;
  for (auto& [key, root] : canvases) {
    list.clear();
    order(engine_, *root, list);
    for (size_t i = list.size(); i-- > 0;) {
      SceneObject* o = list[i];
      auto* rect = o->get<UiRect>();
      if (!rect) continue;
      auto* b = o->get<Button>();
      auto* img = o->get<Image>();
      bool catches = (b && b->effective() && b->interactable) || (img && img->effective() && img->raycastTarget);
      if (!catches) continue;
      Vec2 l;
      if (!worldToLocal2D(*o, ui, l)) continue;
      if (std::fabs(l.x) <= rect->size.x * 0.5f && std::fabs(l.y) <= rect->size.y * 0.5f) return o;
    }
  }
  return nullptr;
}

// Props that take no presses (an egg beside the one to drag, a bowl) hide nothing from the slop; the
// user interface does (dims, dialogs, panels, boards).
SceneObject* Input::pickPressable(Vec2 px) const {
  if (SceneObject* ui = pickUi(px)) return ui;
  return pickWorld(px, /*pressableOnly=*/true);
}

SceneObject* Input::pickWorld(Vec2 px, bool pressableOnly) const {
  Vec2 w = engine_.screenToWorld(px);
  std::vector<SceneObject*> list;
  for (ObjectRef r : engine_.roots()) {
    SceneObject* o = engine_.resolve(r);
    if (!o || o->get<Canvas>()) continue;
    order(engine_, *o, list);
  }
  SceneObject* best = nullptr;
  int bestOrder = 0;
  for (SceneObject* o : list) {
    bool hit = false;
    for (auto& c : o->components())
      if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->effective() && col->containsWorld(w)) hit = true;
    if (!hit || (pressableOnly && !takesPresses(*o))) continue;
    auto* sr = o->get<SpriteRenderer>();
    int so = sr ? sr->sortingOrder : 0;
    if (!best || so >= bestOrder) {
      best = o;
      bestOrder = so;
    }
  }
  return best;
}

bool Input::coversScreen(const SceneObject& o) const {
  auto* rect = o.get<UiRect>();
  if (!rect || !Engine::onCanvas(o)) return false;
  Vec3 s = o.world().scale;
  Vec2 canvas = engine_.canvasSize();
  return std::fabs(rect->size.x * s.x) >= canvas.x - 1 && std::fabs(rect->size.y * s.y) >= canvas.y - 1;
}

bool Input::takesPresses(const SceneObject& o) const {
  for (auto& c : o.components())
    if (c->effective() && c->takesPresses()) return true;
  return false;
}

namespace {
float clampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

SceneObject* Input::nearestPressable(Vec2 px, Vec2& at, const SceneObject* board) const {
  const float ppu = engine_.pixelsPerWorldUnit();
  const float reach = kSlopUnits * ppu;
  SceneObject* best = nullptr;
  float bestD = 0, secondD = INFINITY;
  auto consider = [&](SceneObject& o, Vec2 point) {
    float d = distance(point, px);
    // Nearest point off the screen, or covered there: not within reach of this finger.
    if (d > reach || offScreen(point) || pickPressable(point) != &o) return;
    if (&o == best) {
      if (d < bestD) bestD = d, at = point;
      return;
    }
    if (!best || d < bestD) {
      secondD = best ? bestD : secondD;
      best = &o;
      bestD = d;
      at = point;
    } else if (d < secondD) {
      secondD = d;
    }
  };

  // Buttons of the user interface: the point of the rectangle nearest to the finger.
  std::vector<std::pair<long long, SceneObject*>> canvases;
  std::vector<SceneObject*> list;
  collectCanvasLayers(engine_, canvases, list);
  Vec2 ui = engine_.screenToUi(px);
  for (auto& [key, root] : canvases) {
    list.clear();
    order(engine_, *root, list);
    for (SceneObject* o : list) {
      auto* rect = o->get<UiRect>();
      auto* b = o->get<Button>();
      Vec2 l;
      if (!rect || !b || !b->effective() || !b->takesPresses() || !worldToLocal2D(*o, ui, l)) continue;
      if (board && o->parent() != board->parent()) continue;  // only the buttons laid beside the board
      // Just inside the edge, so the hit test of that point surely finds the rectangle.
      float hx = rect->size.x * 0.499f, hy = rect->size.y * 0.499f;
      Vec3 q = o->world().apply({clampTo(l.x, -hx, hx), clampTo(l.y, -hy, hy), 0});
      consider(*o, engine_.uiToScreen({q.x, q.y}));
    }
  }

  // World objects: the point of the collider's box nearest to the finger, moved towards the box's middle
  // until it lies in the collider (a polygon need not fill its box).
  list.clear();
  for (ObjectRef r : engine_.roots()) {
    SceneObject* o = engine_.resolve(r);
    if (o && !o->get<Canvas>()) order(engine_, *o, list);
  }
  Vec2 w = engine_.screenToWorld(px);
  for (SceneObject* o : list) {
    if (!takesPresses(*o)) continue;
    for (auto& c : o->components()) {
      auto* col = dynamic_cast<Collider*>(c.get());
      if (!col || !col->effective()) continue;
      Aabb b = col->worldBounds();
      const float e = 1e-3f;
      Vec2 q{clampTo(w.x, b.min.x + e, b.max.x - e), clampTo(w.y, b.min.y + e, b.max.y - e)};
      Vec2 mid{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2};
      for (int step = 0; step <= 8 && !col->containsWorld(q); ++step)
        q = {q.x + (mid.x - q.x) * 0.25f, q.y + (mid.y - q.y) * 0.25f};
      if (col->containsWorld(q)) consider(*o, engine_.worldToScreen(q));
    }
  }
  // Two equally near: the finger says neither.
  if (best && secondD - bestD < kTieUnits * ppu) return nullptr;
  return best;
}

}  // namespace eng
