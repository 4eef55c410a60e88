/*
 * Runs a list of steps in order, pausing at tweens and waits without blocking the frame. The
 * factory functions wrap a tween in a closure; Script::add queues a step and starts run when
 * nothing is under way; run works through the queue until it must wait, and the completion
 * callback calls it again. The queue lives in a shared State that the callbacks hold, so a script
 * goes on after the Script object that built it is gone.
 */
#include "recipes/cupcake/step_script.h"

#include "engine/core/engine.h"
#include "engine/core/scheduler.h"

namespace game::cupcake {

namespace {
template <class F>
Motion onObject(eng::ObjectRef o, F make) {
  // Reference and values are captured by copy, and the lookup waits until the tween is due.
  return [o, make]() -> eng::TweenHandle {
    eng::SceneObject* obj = o.get();
    return obj ? make(obj->engine().tweens(), *obj) : eng::TweenHandle{};
  };
}
}  // namespace

Motion Move(eng::ObjectRef o, float x, float y, float s) {
  return onObject(o, [=](eng::TweenManager& t, eng::SceneObject& obj) { return t.moveLocal(obj, {x, y, 0}, s); });
}
Motion MoveX(eng::ObjectRef o, float x, float s) {
  return onObject(o, [=](eng::TweenManager& t, eng::SceneObject& obj) { return t.moveLocalX(obj, x, s); });
}
Motion MoveY(eng::ObjectRef o, float y, float s) {
  return onObject(o, [=](eng::TweenManager& t, eng::SceneObject& obj) { return t.moveLocalY(obj, y, s); });
}
Motion Rotate(eng::ObjectRef o, float angle, float s) {
  return onObject(o, [=](eng::TweenManager& t, eng::SceneObject& obj) { return t.rotate(obj, {0, 0, angle}, s); });
}
Motion Scale(eng::ObjectRef o, eng::Vec3 v, float s) {
  return onObject(o, [=](eng::TweenManager& t, eng::SceneObject& obj) { return t.scale(obj, v, s); });
}
Motion ScaleY(eng::ObjectRef o, float y, float s) {
  return onObject(o, [=](eng::TweenManager& t, eng::SceneObject& obj) { return t.scaleY(obj, y, s); });
}
Motion Fade(eng::ObjectRef o, float alpha, float s) {
  return onObject(o, [=](eng::TweenManager& t, eng::SceneObject& obj) {
    // An object without a sprite is treated like a missing one: the empty handle is not waited
    // for.
    auto* r = obj.get<eng::SpriteRenderer>();
    return r ? t.fade(*r, alpha, s) : eng::TweenHandle{};
  });
}

Script::Script(eng::Component& owner) : state_(std::make_shared<State>()) { state_->owner = &owner; }

Script& Script::add(Step step) {
  state_->steps.push_back(std::move(step));
  if (!state_->running && !state_->waiting) run(state_);
  return *this;
}

// Runs steps until one has to wait; the completion of what it waits for runs the rest.
void Script::run(const std::shared_ptr<State>& s) {
  s->running = true;
  while (s->next < s->steps.size()) {
    Step& step = s->steps[s->next++];
    if (step.kind == Step::Call) {
      if (step.fn) step.fn();
      continue;
    }
    if (step.kind == Step::Wait) {
      s->waiting = true;
      s->owner->engine().scheduler().start(*s->owner).wait(step.seconds).call([s] {
        // Left set, this would keep a later add from starting a script that has run out.
        s->waiting = false;
        run(s);
      });
      break;
    }
    std::vector<eng::TweenHandle> started;
    for (Motion& m : step.motions)
      if (eng::TweenHandle h = m(); h.alive()) started.push_back(h);
    // With nothing started, no completion would ever call run again, so the loop goes on itself.
    if (step.kind == Step::Start || started.empty()) continue;
    s->waiting = true;
    // Shared by the callbacks of this step: with three tweens it goes 3, 2, 1, 0, and only the
    // last to end runs on.
    auto left = std::make_shared<size_t>(started.size());
    for (eng::TweenHandle& h : started)
      h.onComplete(*s->owner, [s, left] {
        if (--*left > 0) return;
        s->waiting = false;
        run(s);
      });
    break;
  }
  s->running = false;
}

}  // namespace game::cupcake
