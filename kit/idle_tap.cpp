#include "kit/idle_tap.h"

#include <cmath>

#include "base/input_lock.h"
#include "engine/components/audio_source.h"
#include "engine/components/colliders.h"
#include "engine/components/particle_system.h"
#include "engine/components/sprite_renderer.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/sprite_catalog.h"
#include "kit/recipe_frame.h"

namespace kit {

namespace {

// Whether the world point lies on the picture of `o` (its sprite's box, turned with it).
bool onPicture(const eng::SceneObject& o, eng::Vec2 w) {
  auto* r = o.get<eng::SpriteRenderer>();
  const eng::SpriteInfo* info = r ? o.engine().sprites().info(r->sprite) : nullptr;
  if (!info) return false;
  eng::Vec2 l;
  if (!eng::worldToLocal2D(o, w, l)) return false;
  return std::fabs(l.x) <= info->size.x * 0.005f && std::fabs(l.y) <= info->size.y * 0.005f;
}

}  // namespace

void IdleTap::update(float dt) {
  if (rest_ > 0) rest_ -= dt;
  eng::Input& input = engine().input();
  eng::Vec2 px;
  // Only a press that reached nothing that takes presses (a button that switched itself off on its
  // press still took it) and no user interface.
  if (!input.missedThisFrame(&px) || rest_ > 0 || game::InputLock::held()) return;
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
