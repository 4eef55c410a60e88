#pragma once
// Flat step scripts for the cupcake's steps, until the recipe kit has its own: a step written top to
// bottom, each tween waited for before the next line runs.
//
//   script(*this)
//       .moveTo(milk, -0.1f, 0.8f, 0.8f)
//       .call([this] { kit::setSortingOrder(milk, 5); })
//       .start(MoveY(bowlMilk, -1.32f, 2))   // runs on by itself
//       .scaleY(bowlMilk, 1, 2)              // waited for
//       .call([this] { ... });
//
// Steps up to the first tween or wait run at once, in the call that builds the script; the next step
// runs from within the completion of the tween it waits for, so no frame passes between. Everything a
// script starts belongs to its owner and ends with it. A tween of an object that is not in the scene
// counts as done at once, so a content fault never leaves the scene stuck.
#include <functional>
#include <memory>
#include <vector>

#include "engine/components/sprite_renderer.h"
#include "engine/core/component.h"
#include "engine/tween/tween_manager.h"

namespace game::cupcake {

// A tween described, made only when the script reaches it.
using Motion = std::function<eng::TweenHandle()>;
Motion Move(eng::ObjectRef o, float x, float y, float seconds);
Motion MoveX(eng::ObjectRef o, float x, float seconds);
Motion MoveY(eng::ObjectRef o, float y, float seconds);
Motion Rotate(eng::ObjectRef o, float angle, float seconds);  // to the world angles (0, 0, angle)
Motion Scale(eng::ObjectRef o, eng::Vec3 scale, float seconds);
Motion ScaleY(eng::ObjectRef o, float y, float seconds);
Motion Fade(eng::ObjectRef o, float alpha, float seconds);  // the object's own sprite

class Script {
 public:
  explicit Script(eng::Component& owner);

  Script& moveTo(eng::ObjectRef o, float x, float y, float s) { return together(Move(o, x, y, s)); }
  Script& moveX(eng::ObjectRef o, float x, float s) { return together(MoveX(o, x, s)); }
  Script& moveY(eng::ObjectRef o, float y, float s) { return together(MoveY(o, y, s)); }
  Script& rotateTo(eng::ObjectRef o, float angle, float s) { return together(Rotate(o, angle, s)); }
  Script& scaleTo(eng::ObjectRef o, eng::Vec3 v, float s) { return together(Scale(o, v, s)); }
  Script& scaleY(eng::ObjectRef o, float y, float s) { return together(ScaleY(o, y, s)); }
  Script& fade(eng::ObjectRef o, float alpha, float s) { return together(Fade(o, alpha, s)); }
  // Tweens that start together; the script goes on when the last has completed.
  template <class... M>
  Script& together(M... motions) {
    return add({Step::Tweens, {std::move(motions)...}, {}, 0});
  }
  // Tweens that start here and run on by themselves; the script goes on at once.
  template <class... M>
  Script& start(M... motions) {
    return add({Step::Start, {std::move(motions)...}, {}, 0});
  }
  Script& call(std::function<void()> fn) { return add({Step::Call, {}, std::move(fn), 0}); }
  // Game seconds (scaled time).
  Script& wait(float seconds) { return add({Step::Wait, {}, {}, seconds}); }

 private:
  struct Step {
    enum Kind { Tweens, Start, Call, Wait } kind;
    std::vector<Motion> motions;
    std::function<void()> fn;
    float seconds;
  };
  struct State {
    eng::Component* owner;
    std::vector<Step> steps;
    size_t next = 0;
    bool running = false;  // inside run(): steps added now wait for it
    bool waiting = false;  // a tween or a wait is under way
  };
  Script& add(Step step);
  static void run(const std::shared_ptr<State>& s);
  std::shared_ptr<State> state_;
};

inline Script script(eng::Component& owner) { return Script(owner); }

}  // namespace game::cupcake
