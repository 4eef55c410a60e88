/*
 * Turns a press on a world object into a named call on another object, either directly or one
 * frame later through the pressSoon flag.
 */
#include "base/my_button.h"

#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"

namespace game {

void MyButton::bindFields(eng::FieldBinder& b) {
  b.object("targetObject", targetObject);
  b.text("methodName", methodName);
  b.integer("parameterInt", parameterInt);
  b.operation("methodName", targetObject, methodName);
}

// Since -1 stands for no argument, an operation cannot be sent the number -1 from here.
void MyButton::onPointerDown(const eng::PointerEvent&) {
  if (!effective()) return;
  eng::SceneObject* target = targetObject.get();
  if (!target || target->destroyPending()) {
    eng::Log::error(object().path() + ": tap button has no target object for '" + methodName + "'");
    return;
  }
  // sendMessage reports a target where no component has the operation.
  eng::sendMessage(*target, methodName,
                   parameterInt == -1 ? eng::MethodArg::none() : eng::MethodArg::integer(parameterInt));
}

// The flag is cleared before the press is forwarded, so one request gives one call; onPointerDown
// still checks that the button is on.
void MyButton::update(float) {
  if (!pressSoon_) return;
  pressSoon_ = false;
  onPointerDown({});
}

}  // namespace game
