#pragma once
// What the milkshake needs beyond the kit: script motions for whole positions with a depth, rotations
// about every axis (the knife and the spoon turn in depth and are drawn foreshortened), one-axis X
// scales, uniform scales and sprite fades; and re-parenting and colliders switched or taken away. Like
// the kit's, with no object they do nothing.
#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "kit/script.h"

namespace game::shake {

inline kit::Motion Move(eng::ObjectRef o, eng::Vec3 to, float seconds) {
  return {o, "move", [=] {
            eng::SceneObject* obj = o.get();
            return obj ? obj->engine().tweens().moveLocal(*obj, to, seconds) : eng::TweenHandle{};
          }};
}
// World Euler angles in degrees, each axis the shortest way.
inline kit::Motion Rotate(eng::ObjectRef o, eng::Vec3 euler, float seconds) {
  return {o, "rotate", [=] {
            eng::SceneObject* obj = o.get();
            return obj ? obj->engine().tweens().rotate(*obj, euler, seconds) : eng::TweenHandle{};
          }};
}
inline kit::Motion ScaleX(eng::ObjectRef o, float x, float seconds) {
  return {o, "scale", [=] {
            eng::SceneObject* obj = o.get();
            return obj ? obj->engine().tweens().scaleX(*obj, x, seconds) : eng::TweenHandle{};
          }};
}
inline kit::Motion ScaleAll(eng::ObjectRef o, float s, float seconds) {
  return {o, "scale", [=] {
            eng::SceneObject* obj = o.get();
            return obj ? obj->engine().tweens().scale(*obj, s, seconds) : eng::TweenHandle{};
          }};
}
inline kit::Motion Fade(eng::ObjectRef o, float alpha, float seconds) {
  return {o, "fade", [=] {
            eng::SceneObject* obj = o.get();
            eng::SpriteRenderer* r = obj ? obj->get<eng::SpriteRenderer>() : nullptr;
            return r ? obj->engine().tweens().fade(*r, alpha, seconds) : eng::TweenHandle{};
          }};
}

// Re-parents keeping the place in the world; no parent detaches the object.
inline void parentTo(eng::ObjectRef o, eng::ObjectRef parent) {
  if (eng::SceneObject* obj = o.get()) obj->setParent(parent.get(), true);
}
inline void detach(eng::ObjectRef o) { parentTo(o, {}); }
// Puts an object on its place and scale at once, ending its tweens: for moves that end in this frame
// but may not have written their last step yet, before the object changes parent.
inline void settle(eng::ObjectRef o, eng::Vec3 position, eng::Vec3 scale) {
  if (eng::SceneObject* obj = o.get()) {
    obj->engine().tweens().killTarget(o);
    obj->setLocalPosition(position);
    obj->setLocalScale(scale);
  }
}
inline void enableBox(eng::ObjectRef o, bool on) {
  if (eng::SceneObject* obj = o.get())
    if (auto* box = obj->get<eng::BoxCollider>()) box->setEnabled(on);
}
inline void destroyBox(eng::ObjectRef o) {
  if (eng::SceneObject* obj = o.get())
    if (auto* box = obj->get<eng::BoxCollider>()) obj->remove(box);
}
inline bool hasBox(eng::ObjectRef o) {
  eng::SceneObject* obj = o.get();
  return obj && obj->get<eng::BoxCollider>();
}

}  // namespace game::shake
