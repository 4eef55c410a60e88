#pragma once
// Step scripts: a recipe step written top to bottom, the way a child sees it happen.
//
//   kit::script(*this)
//       .moveTo(milk, 0.901f, 1.5f, 0.8f)           // waits for the move
//       .rotateTo(milk, 54.923f, 0.8f)
//       .call([this] { play(milkSound); })
//       .together(MoveY(bowlMilk, -0.88f, 2), ScaleY(bowlMilk, 1, 2))  // waits for both
//       .call([this] { makeDraggable(egg1, eggIndicator); });
//
// Each tween starts when the script reaches it, and the next step runs from within its completion, so
// no frame passes between (a script is as quick as the nested completions it replaces). Steps up to the
// first tween or wait run at once, in the call that makes the script. The script belongs to its
// component: it ends with it. A tween of an object that is not in the scene lets the script go on at
// once and logs the step, so a content fault never leaves a scene stuck.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/components/ui_elements.h"
#include "engine/core/component.h"
#include "engine/core/scheduler.h"
#include "engine/tween/tween_manager.h"

namespace kit {

// A tween described, made only when a script reaches it. Positions and scales are local, rotations go to
// the world angles (0, 0, a) the shortest way; with a Vec3, a position has its depth and a rotation goes
// to the world Euler angles in degrees, each axis the shortest way (a knife turning in depth). A fade
// takes the object's own sprite to the alpha.
struct Motion {
  eng::ObjectRef object;  // what moves (for the message when it is missing)
  const char* what = "";
  std::function<eng::TweenHandle()> start;
};
Motion Move(eng::ObjectRef o, float x, float y, float seconds);
Motion Move(eng::ObjectRef o, eng::Vec3 to, float seconds);
Motion MoveX(eng::ObjectRef o, float x, float seconds);
Motion MoveY(eng::ObjectRef o, float y, float seconds);
Motion Rotate(eng::ObjectRef o, float angle, float seconds);
Motion Rotate(eng::ObjectRef o, eng::Vec3 euler, float seconds);
Motion Scale(eng::ObjectRef o, eng::Vec3 scale, float seconds);
Motion ScaleX(eng::ObjectRef o, float x, float seconds);
Motion ScaleY(eng::ObjectRef o, float y, float seconds);
Motion Fade(eng::ObjectRef o, float alpha, float seconds);
Motion Punch(eng::ObjectRef o, eng::Vec3 punch, float seconds, int vibrato, float elasticity);
Motion Fill(eng::Ref<eng::Image> image, float amount, float seconds);

class Script {
 public:
  Script(eng::Component& owner, std::string name);

  // One tween, then on.
  Script& moveTo(eng::ObjectRef o, float x, float y, float seconds) { return together(Move(o, x, y, seconds)); }
  Script& moveX(eng::ObjectRef o, float x, float seconds) { return together(MoveX(o, x, seconds)); }
  Script& moveY(eng::ObjectRef o, float y, float seconds) { return together(MoveY(o, y, seconds)); }
  Script& rotateTo(eng::ObjectRef o, float angle, float seconds) { return together(Rotate(o, angle, seconds)); }
  Script& scaleTo(eng::ObjectRef o, eng::Vec3 s, float seconds) { return together(Scale(o, s, seconds)); }
  Script& scaleY(eng::ObjectRef o, float y, float seconds) { return together(ScaleY(o, y, seconds)); }
  Script& fade(eng::ObjectRef o, float alpha, float seconds) { return together(Fade(o, alpha, seconds)); }
  Script& fill(eng::Ref<eng::Image> image, float amount, float seconds) {
    return together(Fill(std::move(image), amount, seconds));
  }
  // Tweens that start together; the script goes on when the last has completed.
  template <class... M>
  Script& together(M... motions) {
    return group({std::move(motions)...}, true);
  }
  // Tweens that start here and run on by themselves; the script goes on at once.
  template <class... M>
  Script& start(M... motions) {
    return group({std::move(motions)...}, false);
  }
  Script& call(std::function<void()> fn);
  // Game seconds (scaled time); counted from the frame after the wait is reached.
  Script& wait(float seconds);
  // The owner's operation `method` called by name after `delay` seconds; the script goes on at once.
  Script& invoke(const char* method, float delay);

 private:
  Script& group(std::vector<Motion> motions, bool waitForThem);
  eng::Component* owner_;
  eng::Sequence* sequence_;
};

// A new script owned by `owner`; `name` lets the owner stop it by name (Scheduler::stop).
inline Script script(eng::Component& owner, std::string name = {}) { return Script(owner, std::move(name)); }

}  // namespace kit
