/*
 * Runs particle effects on the CPU. play() starts emission and fires the burst; update() then ages
 * and moves the live particles, adds new ones at the preset's rate and ends or restarts the
 * emission. Particles already out keep moving after emission has stopped, until their life is
 * over.
 */
#include "engine/components/particle_system.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/trace.h"

namespace eng {

void ParticleSystem::awake() {
  random_.reseed(serial() * 2654435761u + 1);
  if (preset) particles_.reserve(static_cast<size_t>(std::max(1, preset->maxParticles)));
}

// Each effect started or stopped is a trace line, as sounds are: what a child sees besides the tweens.
void ParticleSystem::trace(const char* action) const {
  if (Trace::global().enabled())
    Trace::global().write(engine().time().frameCount, "particles",
                          {{"action", action}, {"path", object().path()}, {"preset", preset ? preset->name : ""}});
}

void ParticleSystem::play() {
  if (!preset) return;
  trace("play");
  // Covers a preset that was set after awake(), which then reserved nothing.
  if (particles_.capacity() == 0) particles_.reserve(static_cast<size_t>(std::max(1, preset->maxParticles)));
  emitting_ = true;
  emitTime_ = 0;
  carry_ = 0;
  emit(preset->burst);
}

void ParticleSystem::stop() {
  if (emitting_) trace("stop");
  emitting_ = false;
}

void ParticleSystem::clear() {
  if (emitting_) trace("stop");
  emitting_ = false;
  particles_.clear();
}

// The preset must be set; both callers check it. Particles beyond maxParticles are dropped, not
// postponed.
void ParticleSystem::emit(int n) {
  const ParticlePreset& p = *preset;
  WorldTransform w = object().world();
  for (int i = 0; i < n && static_cast<int>(particles_.size()) < p.maxParticles; ++i) {
    Particle q;
    q.pos = {w.position.x + random_.rangef(-p.spawn.x, p.spawn.x),
             w.position.y + random_.rangef(-p.spawn.y, p.spawn.y)};
    float a = (random_.rangef(p.angle.x, p.angle.y) + w.euler.z) * kDegToRad;
    float s = random_.rangef(p.speed.x, p.speed.y);
    q.vel = {std::cos(a) * s, std::sin(a) * s};
    q.age = 0;
    q.life = std::max(0.01f, random_.rangef(p.lifetime.x, p.lifetime.y));
    q.size = random_.rangef(p.size.x, p.size.y);
    q.rot = random_.rangef(0, 360);
    q.spin = random_.rangef(p.spin.x, p.spin.y);
    q.color = p.colors.empty() ? Color{} : p.colors[random_.range(0, static_cast<int>(p.colors.size()))];
    particles_.push_back(q);
  }
}

void ParticleSystem::update(float dt) {
  if (!preset) return;
  const ParticlePreset& p = *preset;
  for (size_t i = 0; i < particles_.size();) {
    Particle& q = particles_[i];
    q.age += dt;
    if (q.age >= q.life) {
      // The last particle fills the gap and is handled next under the same index, so i stays. The
      // order of particles is not kept.
      q = particles_.back();
      particles_.pop_back();
      continue;
    }
    q.vel.y -= p.gravity * dt;
    q.pos = q.pos + q.vel * dt;
    q.rot += q.spin * dt;
    ++i;
  }
  if (!emitting_) return;
  emitTime_ += dt;
  if (p.rate > 0) {
    // The fraction is carried over: a rate of 30 at 60 frames a second adds 0.5 per frame, one
    // particle every second frame. Without it such a rate would emit nothing.
    carry_ += p.rate * dt;
    int n = static_cast<int>(carry_);
    carry_ -= static_cast<float>(n);
    emit(n);
  }
  if (emitTime_ >= p.duration) {
    if (p.loop) {
      emitTime_ = 0;
      emit(p.burst);
    } else {
      emitting_ = false;
    }
  }
}

}  // namespace eng
