#include "kit/tap_guide.h"

#include <algorithm>
#include <cmath>

#include "engine/components/animator.h"
#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_catalog.h"

namespace kit {

namespace {

constexpr float kTapSeconds = 0.9f;
// The hand's fingertip from the middle of its picture (ui/hand_hint, 180x200, drawn as 1.8 x 2 units).
constexpr eng::Vec2 kFingertip{-0.694f, 0.772f};

// Where a finger would go on it: the middle of its collider, or its place.
eng::Vec2 middleOf(const eng::SceneObject& o) {
  for (auto& c : o.components())
    if (auto* col = dynamic_cast<eng::Collider*>(c.get()); col && col->effective()) {
      eng::Aabb b = col->worldBounds();
      return {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2};
    }
  eng::Vec3 p = o.position();
  return {p.x, p.y};
}

}  // namespace

void TapGuide::take(eng::SceneObject& hint) {
  release();
  hint_ = hint.ref();
  hintRest_ = hint.localPosition();
  hintScale_ = hint.localScale();
  auto* a = hint.get<eng::Animator>();
  hintAnimated_ = a && a->enabled();
  if (a) a->setEnabled(false);
  // The drag's demonstration fades the hand in and out: it is drawn at full strength now.
  if (auto* r = hint.get<eng::SpriteRenderer>()) r->color.a = 1;
  t_ = 0;
}

void TapGuide::release() {
  eng::SceneObject* h = hint_.get();
  hint_ = {};
  if (!h) return;
  h->setLocalPosition(hintRest_);
  h->setLocalScale(hintScale_);
  if (auto* a = h->get<eng::Animator>(); a && hintAnimated_) a->setEnabled(true);
}

void TapGuide::update(eng::SceneObject& object, eng::SceneObject* hint, eng::SceneObject* target, Phase phase,
                      float dt) {
  if (hint && hint != hint_.get()) take(*hint);
  t_ += dt;
  // A tap along the finger, as the hand's tap clip shows it.
  float tap = 0.5f - 0.5f * std::cos(t_ * 6.2831853f / kTapSeconds);
  eng::Vec3 bob{-0.12f * tap, 0.14f * tap, 0};

  if (eng::SceneObject* g = glow_.get()) {
    // The halo follows the lifted object and its size.
    eng::Vec3 p = object.position();
    g->setPosition({p.x, p.y, p.z});
    float size = 1;
    if (auto* r = object.get<eng::SpriteRenderer>())
      if (const eng::SpriteInfo* info = object.engine().sprites().info(r->sprite)) {
        eng::Vec3 s = object.world().scale;
        size = std::max(info->size.x * std::fabs(s.x), info->size.y * std::fabs(s.y)) * 0.01f;
      }
    float pulse = 1.3f + 0.08f * std::sin(t_ * 5);
    g->setLocalScale({size * pulse, size * pulse, 1});
  }

  eng::SceneObject* h = hint_.get();
  if (!h) return;
  switch (phase) {
    case Phase::Waiting:
      h->setLocalPosition(hintRest_ + bob);
      break;
    case Phase::Lifted:
      if (target) {
        eng::Vec2 at = middleOf(*target);
        float s = std::fabs(h->world().scale.x);
        h->setPosition({at.x - kFingertip.x * s + bob.x, at.y - kFingertip.y * s + bob.y, 0});
        h->setActive(true);
      }
      break;
    case Phase::Travelling:
      h->setActive(false);
      break;
  }
}

void TapGuide::lift(eng::SceneObject& object) {
  land();
  eng::Engine& e = object.engine();
  int sprite = e.sprites().id("fx/lift_glow");
  eng::SceneObject& g = e.create("LiftGlow");
  auto& r = g.add<eng::SpriteRenderer>();
  r.sprite = sprite;
  auto* own = object.get<eng::SpriteRenderer>();
  r.sortingOrder = own ? own->sortingOrder - 1 : 0;
  g.setPosition(object.position());
  glow_ = g.ref();
  t_ = 0;
}

void TapGuide::land() {
  if (eng::SceneObject* g = glow_.get()) g->engine().destroy(g);
  glow_ = {};
}

}  // namespace kit
