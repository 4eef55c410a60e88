#pragma once
// Particle effects from presets: a burst and/or a steady rate, each particle with a lifetime, velocity,
// gravity, spin, size, colour and a fade at the end of its life. Particles live in world space and draw
// with the system's sorting order. Capacity is fixed per system, so a playing effect allocates nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"

namespace eng {

struct ParticlePreset {
  std::string name;
  int sprite = -1;
  int burst = 0;       // particles at play()
  float rate = 0;      // per second while emitting
  float duration = 1;  // seconds of emission (rate), restarted when looping
  bool loop = false;
  Vec2 lifetime{1, 1};    // min, max seconds
  Vec2 speed{1, 2};       // world units per second
  Vec2 angle{60, 120};    // degrees, 90 = up (relative to the object's z rotation)
  float gravity = 0;      // world units per second squared, downwards
  Vec2 size{0.2f, 0.2f};  // world units
  Vec2 spin{0, 0};        // degrees per second
  Vec2 spawn{0, 0};       // half extents of the emitting box
  std::vector<Color> colors{Color{}};
  float fadeOut = 0.3f;  // last fraction of life over which alpha goes to 0
  int maxParticles = 200;
};

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec2 pos, vel;
    float age, life, size, rot, spin;
    Color color;
  };
  std::shared_ptr<const ParticlePreset> preset;
  int sortingOrder = 10;
  bool playOnAwake = false;

  void play();
  void stop();  // stops emitting; live particles finish
  void clear();
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool emitting() const { return emitting_; }
  const std::vector<Particle>& particles() const { return particles_; }

  void awake() override;
  void onEnable() override {
    if (playOnAwake) play();
  }
  void update(float dt) override;
  const char* typeName() const override { return "ParticleSystem"; }

 private:
  void emit(int n);
  void trace(const char* action) const;
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float emitTime_ = 0, carry_ = 0;
  Random random_{7};
};

}  // namespace eng
