#pragma once
// Play without dragging, as the child sees it. While the object waits, its hint hand taps on it (the
// drag's demonstration would teach the wrong gesture); once it is lifted, it is raised and glows, and the
// hand taps on where it should go; while it travels the hand is away. A drag controller keeps one guide
// and gives the hint back to its own animation, where it rests, when it goes.
#include "engine/core/math.h"
#include "engine/core/object_ref.h"

namespace eng {
class SceneObject;
}

namespace kit {

class TapGuide {
 public:
  enum class Phase { Waiting, Lifted, Travelling };
  static constexpr float kLift = 0.3f;        // world units the lifted object rises
  static constexpr float kLiftScale = 1.15f;  // and grows

  // Once per frame while the game is played by taps: `hint` is the hint of the object's step now (may be
  // null), `target` the object it should go to (may be null).
  void update(eng::SceneObject& object, eng::SceneObject* hint, eng::SceneObject* target, Phase phase, float dt);
  // The glow behind the object, and the hand (hidden by the press) shown again.
  void lift(eng::SceneObject& object);
  // The glow goes (the object is put back or has arrived).
  void land();
  // The hint back to its own animation, where it rested.
  void release();
  eng::ObjectRef glow() const { return glow_; }

 private:
  void take(eng::SceneObject& hint);
  eng::ObjectRef hint_, glow_;
  eng::Vec3 hintRest_{}, hintScale_{1, 1, 1};
  bool hintAnimated_ = false;
  float t_ = 0;
};

}  // namespace kit
