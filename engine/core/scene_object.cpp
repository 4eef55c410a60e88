/*
 * Keeps the scene tree, its active flags and its transforms. Nodes store local values and links by
 * ObjectRef; world values are not cached but rebuilt from the root on each request, so a parent's
 * change shows at once. Setting a world value works backwards through the parent's current
 * transform. The engine is told when a node's effective active state changes, when roots come and
 * go and when components are attached or removed.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/components/ui_rect.h"
#include "engine/core/engine.h"

namespace eng {

SceneObject::SceneObject(Engine& engine, ObjectRef self, std::string name)
    : engine_(engine), self_(self), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::path() const {
  std::string p = name_;
  for (SceneObject* o = parent(); o; o = o->parent()) p = o->name_ + "/" + p;
  return p;
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent())
    if (!o->active_) return false;
  return true;
}

void SceneObject::setActive(bool on) {
  if (active_ == on) return;
  // The engine hears only of a change in the effective state: under an inactive parent the flag
  // flips without a notice.
  bool was = activeInHierarchy();
  active_ = on;
  bool now = activeInHierarchy();
  if (was != now) engine_.objectActivated(*this, now);
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
  if (newParent == parent()) return;
  for (SceneObject* p = newParent; p; p = p->parent())
    if (p == this) return;  // would make a cycle
  // Both are read before the links change, because they depend on the old chain of parents.
  WorldTransform before = world();
  bool wasActive = activeInHierarchy();
  if (SceneObject* old = parent()) {
    auto& ch = old->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), self_), ch.end());
  } else {
    engine_.removeRoot(self_);
  }
  parent_ = newParent ? newParent->ref() : ObjectRef{};
  if (newParent)
    newParent->children_.push_back(self_);
  else
    engine_.addRoot(self_);
  if (keepWorld) {
    // Runs after parent_ is set, since setPosition() inverts the transform of whatever parent is
    // current. With a parent at x 10 scaled by 2 and no rotation or anchor, world x 16 becomes
    // local x 3.
    setPosition(before.position);
    Vec3 parentEuler = newParent ? newParent->world().euler : Vec3{};
    Vec3 parentScale = newParent ? newParent->world().scale : Vec3{1, 1, 1};
    localEuler_ = before.euler - parentEuler;
    // A parent scale of 0 cannot be divided out, so the world scale is then taken as the local
    // one.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {div(before.scale.x, parentScale.x), div(before.scale.y, parentScale.y),
                   div(before.scale.z, parentScale.z)};
  }
  bool now = activeInHierarchy();
  if (wasActive != now) engine_.objectActivated(*this, now);
}

SceneObject* SceneObject::findChild(std::string_view n) const {
  for (ObjectRef r : children_)
    if (SceneObject* c = r.get(); c && !c->destroyPending_ && c->name_ == n) return c;
  return nullptr;
}

// Goes down one name per pass; a missing child ends the walk with nullptr, and an empty path gives
// this object itself.
SceneObject* SceneObject::findPath(std::string_view p) const {
  const SceneObject* cur = this;
  while (!p.empty() && cur) {
    size_t slash = p.find('/');
    std::string_view head = p.substr(0, slash);
    cur = cur->findChild(head);
    p = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

// The anchor runs from the centre, with 1 meaning half the parent's size: anchor x 1 in a parent
// 400 wide adds 200. If the parent has no UiRect, the canvas size is used instead.
Vec3 SceneObject::anchorOffset() const {
  auto* rect = get<UiRect>();
  if (!rect || (rect->anchor.x == 0 && rect->anchor.y == 0)) return {};
  Vec2 parentSize = engine_.canvasSize();
  if (SceneObject* p = parent())
    if (auto* pr = p->get<UiRect>()) parentSize = pr->size;
  return {rect->anchor.x * parentSize.x * 0.5f, rect->anchor.y * parentSize.y * 0.5f, 0};
}

// Recurses to the root first, then applies each node's local transform on the way back down, so
// out holds the parent's world transform when this node's part begins.
void SceneObject::collectWorld(WorldTransform& out) const {
  if (SceneObject* p = parent()) {
    p->collectWorld(out);
  } else {
    out = WorldTransform{{}, Mat3{}, {}, {1, 1, 1}};
  }
  Mat3 rot = Mat3::euler(localEuler_);
  // Scaling the columns gives rotation times scale, so a point is scaled along the node's own axes
  // before it is rotated.
  Mat3 scaled = rot;
  for (int r = 0; r < 3; ++r) {
    scaled.m[r][0] *= localScale_.x;
    scaled.m[r][1] *= localScale_.y;
    scaled.m[r][2] *= localScale_.z;
  }
  // The position must come before the linear part is updated: a node's offset is measured in its
  // parent's space and its own rotation and scale do not move it.
  out.position = out.position + out.linear * (localPos_ + anchorOffset());
  out.linear = out.linear * scaled;
  out.euler = out.euler + localEuler_;
  out.scale = out.scale * localScale_;
}

WorldTransform SceneObject::world() const {
  WorldTransform w;
  collectWorld(w);
  return w;
}

void SceneObject::setPosition(Vec3 worldPos) {
  SceneObject* p = parent();
  if (!p) {
    localPos_ = worldPos - anchorOffset();
    return;
  }
  WorldTransform pw = p->world();
  Vec3 d = worldPos - pw.position;
  // Invert the parent's x/y part (z scale is often 0 in 2D content, so z is taken as it is).
  const auto& m = pw.linear.m;
  float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  Vec3 local{d.x, d.y, d.z};
  // When the parent flattens x/y, for example with an x scale of 0, there is no inverse and the
  // plain world offset is kept.
  if (std::fabs(det) > 1e-12f) {
    local.x = (m[1][1] * d.x - m[0][1] * d.y) / det;
    local.y = (-m[1][0] * d.x + m[0][0] * d.y) / det;
  }
  // collectWorld() adds the anchor offset back, so it is taken off here.
  localPos_ = local - anchorOffset();
}

void SceneObject::setEuler(Vec3 worldEuler) {
  Vec3 pe = parent() ? parent()->world().euler : Vec3{};
  localEuler_ = worldEuler - pe;
}

// The owner and serial are set before the engine is notified, so the component can already be
// referred to by then.
void SceneObject::attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  c->serial_ = engine_.nextSerial();
  components_.push_back(std::move(c));
  engine_.componentAttached(*components_.back());
}

Component* SceneObject::componentBySerial(uint64_t serial) const {
  for (auto& c : components_)
    if (c->serial_ == serial) return c->destroyed_ ? nullptr : c.get();
  return nullptr;
}

void SceneObject::remove(Component* c) {
  if (!c || c->object_ != this || c->destroyed_) return;
  engine_.markRemoved(*c);
}

}  // namespace eng
