#pragma once
// Generation-checked references. An ObjectRef is a slot index plus the generation the slot had when the
// object was made; once the object is destroyed the slot's generation moves on and every old ref is dead.
#include <cstdint>

namespace eng {

class SceneObject;
class Component;

struct ObjectRef {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  explicit operator bool() const { return get() != nullptr; }
  SceneObject* get() const;  // nullptr when dead or empty (resolved through the current engine)
  SceneObject* operator->() const { return get(); }
  friend bool operator==(ObjectRef, ObjectRef) = default;
};

// A component is named by its object and its serial number, unique for the process.
template <class T>
struct Ref {
  ObjectRef object;
  uint64_t serial = 0;
  T* get() const;
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
};

}  // namespace eng
