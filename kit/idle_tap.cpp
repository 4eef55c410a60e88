#include "kit/idle_tap.h"

#include <cmath>

#include "base/input_lock.h"
#include "engine/components/audio_source.h"
#include "engine/components/particle_system.h"
#include "engine/components/sprite_renderer.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/sprite_catalog.h"
#include "kit/recipe_frame.h"

namespace kit {

namespace {

bool answersPress(const eng::SceneObject* o) {
  if (!o) return false;
  for (auto& c : o->components())
    if (c->effective() && c->takesPresses()) return true;
  return false;
}

// Whether the world point lies on the picture of `o` (its sprite's box, turned with it).
bool onPicture(const eng::SceneObject& o, eng::Vec2 w) {
  auto* r = o.get<eng::SpriteRenderer>();
  const eng::SpriteInfo* info = r ? o.engine().sprites().info(r->sprite) : nullptr;
  if (!info) return false;
  eng::WorldTransform t = o.world();
  const auto& m = t.linear.m;
  float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  if (std::fabs(det) < 1e-12f) return false;
  float dx = w.x - t.position.x, dy = w.y - t.position.y;
  float lx = (m[1][1] * dx - m[0][1] * dy) / det, ly = (-m[1][0] * dx + m[0][0] * dy) / det;
  return std::fabs(lx) <= info->size.x * 0.005f && std::fabs(ly) <= info->size.y * 0.005f;
}

}  // namespace

void IdleTap::update(float dt) {
  if (rest_ > 0) rest_ -= dt;
  eng::Input& input = engine().input();
  eng::Vec2 px;
  bool onUi = false;
  if (!input.pressedThisFrame(&px, &onUi) || onUi || rest_ > 0 || game::InputLock::held()) return;
  // A press something else answers (directly or by the touch slop) is its own.
  if (answersPress(input.pressedObject(0)) || answersPress(input.pick(px))) return;
  eng::SceneObject* picture = object().parent();
  eng::Vec2 w = engine().screenToWorld(px);
  if (!picture || !onPicture(*picture, w)) return;
  object().setPosition({w.x, w.y, object().position().z});
  if (auto* p = object().get<eng::ParticleSystem>()) play(eng::refTo(p));
  if (auto* s = object().get<eng::AudioSource>()) play(eng::refTo(s));
  rest_ = kRestSeconds;
  ++answers_;
}

}  // namespace kit
