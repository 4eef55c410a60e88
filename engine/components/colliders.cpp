/*
 * Finds the world bounds of 2D shapes and tells whether a world point lies in them. For bounds the
 * corners go out through the object's transform; for hits the point comes in through
 * worldToLocal2D and is tested against the untransformed shape.
 */
#include "engine/components/colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"

namespace eng {

bool worldToLocal2D(const SceneObject& o, Vec2 p, Vec2& local) {
  WorldTransform w = o.world();
  const auto& m = w.linear.m;
  float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  // The x and y axes have collapsed onto a line, so there is no inverse to divide by.
  if (std::fabs(det) < 1e-12f) return false;
  float dx = p.x - w.position.x, dy = p.y - w.position.y;
  local = {(m[1][1] * dx - m[0][1] * dy) / det, (-m[1][0] * dx + m[0][0] * dy) / det};
  return true;
}

namespace {
Aabb boundsOf(const SceneObject& o, const Vec2* pts, size_t n) {
  WorldTransform w = o.world();
  Aabb b{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
  for (size_t i = 0; i < n; ++i) {
    Vec3 q = w.apply({pts[i].x, pts[i].y, 0});
    b.min = {std::min(b.min.x, q.x), std::min(b.min.y, q.y)};
    b.max = {std::max(b.max.x, q.x), std::max(b.max.y, q.y)};
  }
  // Without points the box would stay inverted at infinity.
  if (n == 0) b = {{w.position.x, w.position.y}, {w.position.x, w.position.y}};
  return b;
}
}  // namespace

Aabb BoxCollider::worldBounds() const {
  Vec2 h{size.x * 0.5f, size.y * 0.5f};
  Vec2 c[4] = {{offset.x - h.x, offset.y - h.y},
               {offset.x + h.x, offset.y - h.y},
               {offset.x + h.x, offset.y + h.y},
               {offset.x - h.x, offset.y + h.y}};
  return boundsOf(object(), c, 4);
}

bool BoxCollider::containsWorld(Vec2 p) const {
  Vec2 l;
  if (!worldToLocal2D(object(), p, l)) return false;
  return std::fabs(l.x - offset.x) <= size.x * 0.5f && std::fabs(l.y - offset.y) <= size.y * 0.5f;
}

Aabb PolygonCollider::worldBounds() const { return boundsOf(object(), points.data(), points.size()); }

bool PolygonCollider::containsWorld(Vec2 p) const {
  Vec2 l;
  if (points.size() < 3 || !worldToLocal2D(object(), p, l)) return false;
  bool in = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vec2 a = points[i], b = points[j];
    // Even-odd rule: each edge crossed to the right of the point flips the answer. The first test
    // passes only edges with ends on different sides, so b.y - a.y is never 0.
    if ((a.y > l.y) != (b.y > l.y) && l.x < (b.x - a.x) * (l.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace eng
