/*
 * Turns descriptions of tweens into steps of a scheduler sequence. The factories pack the object,
 * a word for the log and a closure into a Motion, so the end values are fixed when the script is
 * written but the tween is made only when its step is reached. Script's calls append to one
 * sequence in the order they are chained; the steps live there, and the Script itself holds just
 * two pointers.
 */
#include "kit/script.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "kit/recipe_frame.h"

namespace kit {

Motion Move(eng::ObjectRef o, float x, float y, float s) {
  return {o, "move", [=] { return moveTo(o, x, y, s); }};
}
Motion Move(eng::ObjectRef o, eng::Vec3 to, float s) {
  return {o, "move", [=] { return moveTo(o, to, s); }};
}
Motion MoveX(eng::ObjectRef o, float x, float s) {
  return {o, "move", [=] { return kit::moveX(o, x, s); }};
}
Motion MoveY(eng::ObjectRef o, float y, float s) {
  return {o, "move", [=] { return kit::moveY(o, y, s); }};
}
Motion Rotate(eng::ObjectRef o, float a, float s) {
  return {o, "rotate", [=] { return rotateTo(o, a, s); }};
}
Motion Rotate(eng::ObjectRef o, eng::Vec3 euler, float s) {
  return {o, "rotate", [=] { return rotateTo(o, euler, s); }};
}
Motion Scale(eng::ObjectRef o, eng::Vec3 v, float s) {
  return {o, "scale", [=] { return scaleTo(o, v, s); }};
}
Motion ScaleX(eng::ObjectRef o, float x, float s) {
  return {o, "scale", [=] { return kit::scaleX(o, x, s); }};
}
Motion ScaleY(eng::ObjectRef o, float y, float s) {
  return {o, "scale", [=] { return kit::scaleY(o, y, s); }};
}
Motion Fade(eng::ObjectRef o, float alpha, float s) {
  return {o, "fade", [=] { return fade(o, alpha, s); }};
}
Motion Punch(eng::ObjectRef o, eng::Vec3 p, float s, int vibrato, float elasticity) {
  return {o, "punch", [=] { return punchScale(o, p, s, vibrato, elasticity); }};
}
// The image is looked up twice: now, to name its object for the log, and again when the step
// starts, since it may have been destroyed in between.
Motion Fill(eng::Ref<eng::Image> image, float amount, float s) {
  eng::Image* img = image.get();
  return {img ? img->objectRef() : eng::ObjectRef{}, "fill", [=] {
            eng::Image* i = image.get();
            return i ? i->engine().tweens().fill(*i, amount, s) : eng::TweenHandle{};
          }};
}

Script::Script(eng::Component& owner, std::string name)
    : owner_(&owner), sequence_(&owner.engine().scheduler().run(owner, std::move(name))) {}

Script& Script::group(std::vector<Motion> motions, bool waitForThem) {
  eng::Component* owner = owner_;
  auto start = [owner, motions = std::move(motions)] {
    std::vector<eng::TweenHandle> handles;
    for (const Motion& m : motions) {
      eng::TweenHandle h = m.start ? m.start() : eng::TweenHandle{};
      // An unbound field was reported when the scene was loaded (a content fault); an object destroyed
      // since is only noted. Either way the step goes on without it.
      if (!h.alive() && m.object.generation != 0)
        eng::Log::info(owner->object().path() + ": a step would " + m.what +
                       " an object that has gone; the step goes on without it");
      // A handle that is not alive is kept in the list too, so one missing object doesn't stop the
      // others in the group from starting.
      handles.push_back(h);
    }
    return handles;
  };
  if (waitForThem) {
    sequence_->tweens(std::move(start));
  } else {
    // The handles are dropped here, so the tweens run on while the sequence takes its next step.
    sequence_->call([start] { start(); });
  }
  return *this;
}

Script& Script::call(std::function<void()> fn) {
  sequence_->call(std::move(fn));
  return *this;
}

Script& Script::wait(float seconds) {
  sequence_->wait(seconds);
  return *this;
}

// The delay counts from the moment this step is reached, not from when the script is written. The
// name is copied into a string, so the caller's pointer need not outlive this call.
Script& Script::invoke(const char* method, float delay) {
  eng::Component* owner = owner_;
  std::string name = method;
  sequence_->call([owner, name, delay] { owner->engine().scheduler().invoke(*owner, name, delay); });
  return *this;
}

}  // namespace kit
