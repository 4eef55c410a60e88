#include "kit/drag_controller.h"

#include <algorithm>
#include <cmath>

#include "base/input_lock.h"
#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "kit/recipe_frame.h"

namespace kit {

namespace {

// Any kind other than Box means the polygon collider. The result is null if the object has none.
eng::Collider* colliderOf(eng::SceneObject& o, ColliderKind kind) {
  if (kind == ColliderKind::Box) return o.get<eng::BoxCollider>();
  return o.get<eng::PolygonCollider>();
}

// A row without a guard always applies.
bool holds(const Guard& g) { return !g || g(); }

}  // namespace

// ---------------------------------------------------------------- shared mechanics

void DragMechanics::awake() { Pos = object().position(); }

void DragMechanics::start() {
  engine().input().multiTouch = false;
  // Read again because the object may have been moved since awake(); this is the place putBack()
  // returns to.
  Pos = object().position();
}

eng::Vec3 DragMechanics::worldPoint(const eng::PointerEvent& e) const { return {e.world.x, e.world.y, screenPoint_.z}; }

// With the object at (5, 3) and the finger at (4, 1) the offset is (1, 2), so the object does not
// jump to the finger when the drag begins.
void DragMechanics::takeOffset(const eng::PointerEvent& e) { offset_ = object().position() - worldPoint(e); }

void DragMechanics::followFinger(const eng::PointerEvent& e) {
  eng::Vec3 w = worldPoint(e);
  // The depth is always 0 while dragged, whatever it was before.
  object().setPosition({w.x + offset_.x, w.y + offset_.y, 0});
}

// A desktop pointer is never hidden by the game, so nothing needs to be shown again before this.
void DragMechanics::putBack() { object().setPosition(Pos); }

// ---------------------------------------------------------------- Drag

void Drag::onPointerDown(const eng::PointerEvent& e) {
  takeOffset(e);
  actionDownEvent_.raise();
}

void Drag::onPointerDrag(const eng::PointerEvent& e) {
  followFinger(e);
  actionMoveEvent_.raise();
}

void Drag::onPointerUp(const eng::PointerEvent&) {
  putBack();
  actionUpEvent_.raise();
}

// ---------------------------------------------------------------- DragController

bool DragController::matches(const std::string& key) const {
  return key == (table().byName ? object().name() : object().tag());
}

void DragController::applyRows(const std::vector<PressRow>& rows, bool show) {
  for (const PressRow& row : rows) {
    if (!matches(row.key) || !holds(row.guard)) continue;
    if (row.order) setSortingOrder(object().ref(), *row.order);
    if (row.hint)
      if (eng::SceneObject* h = row.hint().get()) h->setActive(show);
    if (row.also) row.also();
  }
}

void DragController::onPointerDown(const eng::PointerEvent& e) {
  if (game::InputLock::held()) return;
  if (tap_ == TapState::Travelling) return;
  if (tap_ == TapState::Lifted) {  // a tap on the lifted object: back to where it rests
    settle();
    letGo();
    swallowUp_ = true;  // its release must not lift it again
    return;
  }
  takeOffset(e);
  downWorld_ = e.world;
  dragging_ = !playByTaps;
  applyRows(table().press, false);
  actionDownEvent_.raise();
}

void DragController::onPointerDrag(const eng::PointerEvent& e) {
  if (game::InputLock::held()) return;
  if (tap_ != TapState::Resting) return;
  if (!dragging_) {
    // With taps on, a press becomes a drag only once the finger has really moved.
    eng::Vec2 d{e.world.x - downWorld_.x, e.world.y - downWorld_.y};
    if (d.x * d.x + d.y * d.y < 0.3f * 0.3f) return;
    dragging_ = true;
  }
  followFinger(e);
  testHits();
  actionMoveEvent_.raise();
}

bool DragController::testHits() {
  // A hit's removals wait until every row has been tested: a later row still sees the object's own
  // collider, and from the next frame on the controller is gone.
  bool hit = false, removeBox = false;
  for (const HitRow& row : table().drag) {
    if (!matches(row.key)) continue;
    eng::Collider* own = colliderOf(object(), row.own);
    eng::SceneObject* target = engine().findByTag(row.targetTag);
    // No active target (or no collider of the named kind on it): no overlap is possible.
    eng::Collider* theirs = target ? colliderOf(*target, row.target) : nullptr;
    if (!own || !theirs || !theirs->effective()) continue;
    if (!own->overlaps(*theirs) || !holds(row.guard)) continue;
    if (row.hit) row.hit();
    hit = true;
    removeBox = removeBox || row.removeBox;
  }
  if (hit) {
    object().remove(this);
    if (removeBox)
      if (auto* box = object().get<eng::BoxCollider>()) object().remove(box);
  }
  return hit;
}

void DragController::onPointerUp(const eng::PointerEvent&) {
  if (game::InputLock::held()) return;
  if (swallowUp_) {
    swallowUp_ = false;
    return;
  }
  if (tap_ != TapState::Resting) return;
  if (playByTaps && !dragging_) {
    lift();
    return;
  }
  letGo();
}

void DragController::letGo() {
  putBack();
  applyRows(table().release, true);
  actionUpEvent_.raise();
}

void DragController::lift() {
  tap_ = TapState::Lifted;
  liftFrame_ = engine().time().frameCount;
  restScale_ = object().localScale();
  pulseT_ = 0;
  guide_.lift(object());
}

void DragController::settle() {
  object().setLocalScale(restScale_);
  tap_ = TapState::Resting;
  guide_.land();
}

void DragController::onDestroy() {
  guide_.land();
  guide_.release();
}

eng::SceneObject* DragController::hintNow() const {
  for (const PressRow& row : table().press)
    if (row.hint && matches(row.key) && holds(row.guard)) return row.hint().get();
  return nullptr;
}

void DragController::update(float dt) {
  if (playByTaps) {
    eng::SceneObject* target = nullptr;
    if (tap_ == TapState::Lifted)
      if (std::string tag = targetTagNow(); !tag.empty()) target = engine().findByTag(tag);
    guide_.update(object(), hintNow(), target,
                  tap_ == TapState::Resting  ? TapGuide::Phase::Waiting
                  : tap_ == TapState::Lifted ? TapGuide::Phase::Lifted
                                             : TapGuide::Phase::Travelling,
                  dt);
  }
  if (tap_ == TapState::Lifted) {
    // Lifted: it rises above where it rests, grows and bobs a little, so the child sees it is waiting
    // for a second tap.
    pulseT_ += dt;
    float s = TapGuide::kLiftScale + 0.03f * std::sin(pulseT_ * 5.0f);
    object().setLocalScale({restScale_.x * s, restScale_.y * s, restScale_.z});
    object().setPosition({Pos.x, Pos.y + TapGuide::kLift * std::min(1.0f, pulseT_ * 8), Pos.z});
    eng::Vec2 px;
    bool onUi = false;
    if (!game::InputLock::held() && engine().time().frameCount != liftFrame_ &&
        engine().input().pressedThisFrame(&px, &onUi) && !onUi) {
      eng::Vec2 w = engine().screenToWorld(px);
      travelFrom_ = object().position();
      travelTo_ = {w.x, w.y, 0};
      travelT_ = 0;
      tap_ = TapState::Travelling;
    }
    return;
  }
  if (tap_ != TapState::Travelling) return;
  travelT_ = std::min(1.0f, travelT_ + dt / kTravelSeconds);
  float t = travelT_ * travelT_ * (3 - 2 * travelT_);
  float arc = std::sin(travelT_ * 3.14159265f) * 0.8f;
  object().setPosition(
      {travelFrom_.x + (travelTo_.x - travelFrom_.x) * t, travelFrom_.y + (travelTo_.y - travelFrom_.y) * t + arc, 0});
  if (travelT_ < 1) return;
  settle();
  // Where it landed, as if a finger had dragged it there and let go.
  if (!testHits()) letGo();
}

// The first matching row whose guard holds now decides, so table order matters. The result is
// empty if there is none.
std::string DragController::targetTagNow() const {
  for (const HitRow& row : table().drag)
    if (matches(row.key) && holds(row.guard)) return row.targetTag;
  return {};
}

std::vector<DragController*> activeDragControllers(eng::Engine& engine) {
  std::vector<DragController*> out;
  engine.forEachObject([&](eng::SceneObject& o) {
    // This also leaves out objects that are active themselves but sit under an inactive parent.
    if (o.destroyPending() || !o.activeInHierarchy()) return;
    std::vector<DragController*> found;
    o.getAll(found);
    for (DragController* d : found)
      if (d->effective()) out.push_back(d);
  });
  return out;
}

}  // namespace kit
