#pragma once
// Base of everything that attaches to a scene object.
//
// Lifecycle: awake() once, when the object is first active in the hierarchy (for a scene file: after the
// whole scene is built and bound); onEnable()/onDisable() as the component becomes (in)effective;
// start() before its first update (the frame after it was added, or after its object was first
// activated); update() once per frame while effective; onDestroy() when it goes, at the end of the frame.
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/method_table.h"
#include "engine/core/object_ref.h"

namespace eng {

class Engine;
class SceneObject;
class FieldBinder;

struct PointerEvent {
  int finger = 0;
  Vec2 screen;  // pixels, y down
  Vec2 world;   // through the main camera
  Vec2 ui;      // canvas units, origin at the centre, y up
};

class Component {
 public:
  virtual ~Component() = default;

  virtual void awake() {}
  virtual void start() {}
  virtual void update(float /*dt*/) {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerDrag(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  // Whether a press meant for this object does something now (a button, a thing to drag): a press that
  // misses every such object by a little is given to the nearest one (Input's touch slop).
  virtual bool takesPresses() const { return false; }

  // The operations this component offers by name (nullptr: none).
  virtual const MethodTable* methods() const { return nullptr; }
  // Names the fields a scene file may bind (controllers override; see content/scene loader).
  virtual void bindFields(FieldBinder&) {}
  virtual const char* typeName() const = 0;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool effective() const;

  SceneObject& object() const { return *object_; }
  ObjectRef objectRef() const;
  uint64_t serial() const { return serial_; }
  Engine& engine() const;
  bool destroyed() const { return destroyed_; }

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* object_ = nullptr;
  uint64_t serial_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not
  bool destroyed_ = false;
};

template <class T>
Ref<T> refTo(const T* c) {
  if (!c) return {};
  return Ref<T>{c->objectRef(), c->serial()};
}

}  // namespace eng
