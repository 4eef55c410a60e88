#pragma once
// 2D colliders. Presses hit them through the object's transform; overlap tests use their world-space
// axis-aligned bounding boxes, where touching counts as overlapping.
#include <vector>

#include "engine/core/component.h"

namespace eng {

class Collider : public Component {
 public:
  virtual Aabb worldBounds() const = 0;
  virtual bool containsWorld(Vec2 p) const = 0;
  bool overlaps(const Collider& other) const { return worldBounds().overlaps(other.worldBounds()); }
};

class BoxCollider : public Collider {
 public:
  Vec2 size{1, 1};
  Vec2 offset{};
  Aabb worldBounds() const override;
  bool containsWorld(Vec2 p) const override;
  const char* typeName() const override { return "BoxCollider"; }
};

class PolygonCollider : public Collider {
 public:
  std::vector<Vec2> points;  // local, in order around the outline
  Aabb worldBounds() const override;
  bool containsWorld(Vec2 p) const override;
  const char* typeName() const override { return "PolygonCollider"; }
};

// The point in the object's local x/y plane under a world (or canvas) point; false if the object's
// transform is flat in x or y.
bool worldToLocal2D(const SceneObject& o, Vec2 p, Vec2& local);

}  // namespace eng
