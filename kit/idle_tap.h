#pragma once
// Something to do while a scene waits (an oven counting down, dough rising, donuts frying) and an answer
// from things that look pressable but run themselves (the stove's knobs): a tap on the picture of this
// object's parent that reaches nothing that takes presses makes a small sparkle where the finger is and
// a soft sound (this object's own particle system and sound). It changes no step, no timing and no
// stored value: it reads presses, never takes one, and moves only itself.
//
//   {"name": "TapAnswer", "components": [{"type": "ParticleSystem", "preset": "tap_sparkle", "order": 40},
//                                        {"type": "AudioSource", "clip": "pop"}, {"type": "IdleTap"}]}
#include "engine/core/component.h"

namespace kit {

class IdleTap : public eng::Component {
 public:
  static constexpr float kRestSeconds = 0.35f;  // between two answers, so a drumming finger is not noisy

  void update(float dt) override;
  const char* typeName() const override { return "IdleTap"; }
  int answers() const { return answers_; }

 private:
  float rest_ = 0;
  int answers_ = 0;
};

}  // namespace kit
