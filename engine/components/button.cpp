/*
 * Turns a press and release inside the button's rectangle into a click, which runs onClick and
 * then sends the named message to the target.
 */
#include "engine/components/colliders.h"
#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"

namespace eng {

bool Button::contains(Vec2 ui) const {
  auto* rect = object().get<UiRect>();
  Vec2 l;
  if (!rect || !worldToLocal2D(object(), ui, l)) return false;
  // The rectangle is centred on the local origin, edges included: a width of 100 accepts x from
  // -50 to 50.
  return std::fabs(l.x) <= rect->size.x * 0.5f && std::fabs(l.y) <= rect->size.y * 0.5f;
}

void Button::bindFields(FieldBinder& b) {
  b.object("target", target, FieldBinder::Optional);
  // Falls back to the button's own object before the method is bound against the target.
  if (!target.get()) target = objectRef();
  b.operation("method", target, method, true);
}

void Button::onPointerDown(const PointerEvent&) {
  if (!interactable) return;
  pressed_ = true;
  over_ = true;
}

void Button::onPointerDrag(const PointerEvent& e) {
  if (pressed_) over_ = contains(e.ui);
}

void Button::onPointerUp(const PointerEvent& e) {
  // Only the release point counts, so dragging off and back still clicks.
  bool click = pressed_ && interactable && contains(e.ui);
  pressed_ = false;
  if (!click) return;
  ++clicks_;
  ObjectRef self = objectRef();
  uint64_t me = serial();
  if (onClick) onClick();
  // The handler may have destroyed this button; only go on while it is still there.
  SceneObject* o = engine().resolve(self);
  if (!o || !o->componentBySerial(me)) return;
  if (!method.empty())
    if (SceneObject* t = engine().resolve(target)) sendMessage(*t, method, arg);
}

}  // namespace eng
