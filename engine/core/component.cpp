/*
 * Reports changes of a component's enabled flag to the engine, which runs the callbacks, and works
 * out whether the component currently takes part in the frame.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace eng {

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (object_) object_->engine().componentEnabledChanged(*this);
}

bool Component::effective() const {
  return enabled_ && !destroyed_ && object_ && !object_->destroyPending() && object_->activeInHierarchy();
}

ObjectRef Component::objectRef() const { return object_ ? object_->ref() : ObjectRef{}; }

// Needs an attached component, as object_ is null before that.
Engine& Component::engine() const { return object_->engine(); }

}  // namespace eng
