#pragma once
// A node of the scene: name, tag, active flag, parent and ordered children, a transform, components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"

namespace eng {

class Engine;

// World transform of a node: position plus a 3x3 linear part (rotation times scale).
struct WorldTransform {
  Vec3 position;
  Mat3 linear;
  Vec3 euler;  // summed along the chain (exact for rotations about z, the 2D case)
  Vec3 scale;  // product along the chain
  Vec3 apply(Vec3 local) const { return position + linear * local; }
};

class SceneObject {
 public:
  SceneObject(Engine& engine, ObjectRef self, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  ObjectRef ref() const { return self_; }
  Engine& engine() const { return engine_; }
  // "Root/Child/Grandchild", used in log messages.
  std::string path() const;

  // --- activation
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool on);

  // --- hierarchy
  SceneObject* parent() const { return parent_.get(); }
  const std::vector<ObjectRef>& children() const { return children_; }
  // Re-parents keeping the world position (and, for 2D rotations, the world rotation and scale).
  void setParent(SceneObject* parent, bool keepWorld = true);
  SceneObject* findChild(std::string_view name) const;
  // Slash-separated path below this object.
  SceneObject* findPath(std::string_view path) const;

  // --- transform
  Vec3 localPosition() const { return localPos_; }
  void setLocalPosition(Vec3 p) { localPos_ = p; }
  Vec3 localEuler() const { return localEuler_; }
  void setLocalEuler(Vec3 e) { localEuler_ = e; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  WorldTransform world() const;
  Vec3 position() const { return world().position; }
  void setPosition(Vec3 worldPos);
  Vec3 euler() const { return world().euler; }
  void setEuler(Vec3 worldEuler);
  // Offset that a UI anchor adds to the local position (zero for world objects).
  Vec3 anchorOffset() const;

  // --- components
  template <class T, class... A>
  T& add(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& r = *c;
    attach(std::move(c));
    return r;
  }
  // First component of type T (or derived), enabled or not; nullptr if none.
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void getAll(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* componentBySerial(uint64_t serial) const;
  // Removal takes effect at the end of the frame; the component stops getting calls at once.
  void remove(Component* c);

  bool dontDestroyOnLoad() const { return persistent_; }
  bool destroyPending() const { return destroyPending_; }
  int sceneGeneration() const { return sceneGeneration_; }

 private:
  friend class Engine;
  void attach(std::unique_ptr<Component> c);
  void propagateActive(bool wasActive);
  void collectWorld(WorldTransform& out) const;

  Engine& engine_;
  ObjectRef self_;
  // The flags and the position fill bytes 16 to 31, one aligned block that never straddles a cache line:
  // a tween reads both every frame, so moving an object costs one line of memory.
  bool active_ = true;
  bool destroyPending_ = false;
  bool persistent_ = false;
  Vec3 localPos_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
  ObjectRef parent_;
  std::string name_;
  std::string tag_;
  std::vector<ObjectRef> children_;
  std::vector<std::unique_ptr<Component>> components_;
  int sceneGeneration_ = 0;
};

template <class T>
T* Ref<T>::get() const {
  SceneObject* o = object.get();
  if (!o || serial == 0) return nullptr;
  Component* c = o->componentBySerial(serial);
  return c ? static_cast<T*>(c) : nullptr;
}

}  // namespace eng
