#include "kit/drag_controller.h"

#include "app/setting_handler.h"
#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "kit/recipe_frame.h"

namespace kit {

namespace {

eng::Collider* colliderOf(eng::SceneObject& o, ColliderKind kind) {
  if (kind == ColliderKind::Box) return o.get<eng::BoxCollider>();
  return o.get<eng::PolygonCollider>();
}

bool holds(const Guard& g) { return !g || g(); }

}  // namespace

// ---------------------------------------------------------------- shared mechanics

void DragMechanics::awake() { Pos = object().position(); }

void DragMechanics::start() {
  engine().input().multiTouch = false;
  Pos = object().position();
}

eng::Vec3 DragMechanics::worldPoint(const eng::PointerEvent& e) const {
  return {e.world.x, e.world.y, screenPoint_.z};
}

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
    if (row.order)
      setSortingOrder(object().ref(), *row.order);
    if (row.hint)
      if (eng::SceneObject* h = row.hint().get()) h->setActive(show);
    if (row.also) row.also();
  }
}

void DragController::onPointerDown(const eng::PointerEvent& e) {
  if (game::SettingHandler::inputLocked()) return;
  takeOffset(e);
  applyRows(table().press, false);
  actionDownEvent_.raise();
}

void DragController::onPointerDrag(const eng::PointerEvent& e) {
  if (game::SettingHandler::inputLocked()) return;
  followFinger(e);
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
  actionMoveEvent_.raise();
}

void DragController::onPointerUp(const eng::PointerEvent&) {
  if (game::SettingHandler::inputLocked()) return;
  putBack();
  applyRows(table().release, true);
  actionUpEvent_.raise();
}

std::string DragController::targetTagNow() const {
  for (const HitRow& row : table().drag)
    if (matches(row.key) && holds(row.guard)) return row.targetTag;
  return {};
}

std::vector<DragController*> activeDragControllers(eng::Engine& engine) {
  std::vector<DragController*> out;
  engine.forEachObject([&](eng::SceneObject& o) {
    if (o.destroyPending() || !o.activeInHierarchy()) return;
    std::vector<DragController*> found;
    o.getAll(found);
    for (DragController* d : found)
      if (d->effective()) out.push_back(d);
  });
  return out;
}

}  // namespace kit
