/*
 * Plays keyframe clips by state name. play() picks the clip and records the resting positions that
 * its position tracks start from; update() then advances the clock, and apply() samples the tracks
 * at that time. Tracks with an empty path are gathered into one pose for the animator's own
 * object, while the others go through applyToChild() to a descendant. Until play() has chosen a
 * clip, update() does nothing.
 */
#include "engine/components/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_elements.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace eng {

namespace {
// Relies on keys sorted by ascending time. Times outside the keys hold the first or last value,
// and a time exactly on a key takes that key's value. With keys (0, 0) and (2, 10), time 0.5 gives
// 0 + 10 * 0.25 = 2.5, or 0 when stepping.
float sample(const AnimTrack& t, float time, bool step) {
  const auto& k = t.keys;
  if (k.empty()) return 0;
  if (time <= k.front().first) return k.front().second;
  for (size_t i = 1; i < k.size(); ++i) {
    if (time < k[i].first) {
      if (step) return k[i - 1].second;
      float span = k[i].first - k[i - 1].first;
      float f = span > 0 ? (time - k[i - 1].first) / span : 1;
      return k[i - 1].second + (k[i].second - k[i - 1].second) * f;
    }
  }
  return k.back().second;
}
}  // namespace

SceneObject* Animator::targetOf(const AnimTrack& t) const {
  return t.path.empty() ? &object() : object().findPath(t.path);
}

void Animator::bindFields(FieldBinder& b) {
  for (auto& [state, clip] : states) {
    if (!clip) continue;
    // Several tracks often share one path, so a missing descendant is reported once per state, not
    // once per track.
    std::vector<std::string_view> told;
    for (const AnimTrack& t : clip->tracks) {
      if (t.path.empty() || object().findPath(t.path) || std::find(told.begin(), told.end(), t.path) != told.end())
        continue;
      told.push_back(t.path);
      b.failSetting("states/" + state, "clip '" + clip->name + "' drives '" + t.path +
                                           "', which is not below object '" + object().path() + "'");
    }
  }
}

void Animator::play(std::string_view name) {
  for (auto& [n, clip] : states) {
    if (n != name) continue;
    // This must come before the new resting places are read below: replaying a state halfway
    // through would otherwise take the displaced position as the new base, and the object would
    // drift with each replay.
    if (clip_) {  // a new state starts from the resting place of what the last one moved
      if (ownPosition_) object().setLocalPosition(basePos_);
      for (auto& [ref, pos] : childBase_)
        if (SceneObject* c = ref.get()) c->setLocalPosition(pos);
    }
    state_ = n;
    clip_ = clip.get();
    time_ = 0;
    basePos_ = object().localPosition();
    ownPosition_ = false;
    childBase_.clear();
    for (const AnimTrack& tr : clip_->tracks) {
      // The comparison relies on PosX, PosY and PosZ being the first values of Prop.
      ownPosition_ = ownPosition_ || (tr.path.empty() && tr.prop <= AnimTrack::PosZ);
      if (tr.path.empty() || tr.prop > AnimTrack::PosZ) continue;
      SceneObject* c = targetOf(tr);
      if (!c) continue;
      bool known = false;
      // X and Y tracks on the same child share one resting place.
      for (auto& [ref, pos] : childBase_) known = known || ref == c->ref();
      if (!known) childBase_.push_back({c->ref(), c->localPosition()});
    }
    // Shows the pose at time 0 at once instead of waiting for the next update.
    apply();
    return;
  }
  Log::error(object().path() + ": animator has no state '" + std::string(name) + "'");
}

bool Animator::finished() const { return clip_ && !clip_->loop && time_ >= clip_->length; }

void Animator::onEnable() {
  // An animator enabled again keeps its current state and time, since clip_ is still set.
  if (!defaultState.empty() && !clip_) play(defaultState);
}

void Animator::update(float dt) {
  if (!clip_) return;
  time_ += unscaledTime ? engine().time().unscaledDeltaTime : dt;
  // One step, whatever the clip's length (a loop by subtraction would spin on a tiny length).
  if (clip_->loop && clip_->length > 0 && time_ >= clip_->length) time_ = std::fmod(time_, clip_->length);
  // The remainder keeps the overshoot: with length 2, a time of 5.5 becomes 1.5.
  apply();
}

float Animator::position(const AnimTrack& tr, float t, float base) const {
  if (!clip_->absolute) return base + sample(tr, t, false);
  const auto& first = tr.keys.front();
  // Glides from the resting place to the first key: with base 4 and a first key of 10 at time 2, t
  // = 0.5 gives 4 + 6 * 0.25 = 5.5.
  if (t < first.first && first.first > 0) return base + (first.second - base) * (t / first.first);
  return sample(tr, t, false);
}

// Writes one track's value at time t into a pose (position from `base`, rotation, scale) or into the
// object's picture; true when it moved the object.
bool Animator::applyTrack(SceneObject& o, const AnimTrack& tr, float t, const Vec3& base, Vec3& pos, Vec3& rot,
                          Vec3& scl) const {
  float v = sample(tr, t, tr.prop == AnimTrack::Sprite);
  switch (tr.prop) {
    case AnimTrack::PosX:
      pos.x = position(tr, t, base.x);
      return true;
    case AnimTrack::PosY:
      pos.y = position(tr, t, base.y);
      return true;
    case AnimTrack::PosZ:
      pos.z = position(tr, t, base.z);
      return true;
    case AnimTrack::RotX:
      rot.x = v;
      break;
    case AnimTrack::RotY:
      rot.y = v;
      break;
    case AnimTrack::RotZ:
      rot.z = v;
      break;
    case AnimTrack::ScaleX:
      scl.x = v;
      break;
    case AnimTrack::ScaleY:
      scl.y = v;
      break;
    case AnimTrack::ScaleZ:
      scl.z = v;
      break;
    case AnimTrack::Alpha:
      if (auto* s = o.get<SpriteRenderer>()) s->color.a = v;
      if (auto* i = o.get<Image>()) i->color.a = v;
      break;
    case AnimTrack::Sprite:
      if (auto* s = o.get<SpriteRenderer>()) s->sprite = static_cast<int>(v);
      if (auto* i = o.get<Image>()) i->sprite = static_cast<int>(v);
      break;
  }
  return false;
}

void Animator::applyToChild(const AnimTrack& tr, float t) {
  SceneObject* c = targetOf(tr);
  if (!c) return;
  Vec3 base = c->localPosition();
  // Offsets are added to the recorded resting place; adding them to the current position would
  // pile them up frame after frame.
  for (auto& [ref, pos] : childBase_)
    if (ref == c->ref()) base = pos;
  Vec3 pos = c->localPosition(), rot = c->localEuler(), scl = c->localScale();
  applyTrack(*c, tr, t, base, pos, rot, scl);
  if (tr.prop == AnimTrack::Alpha || tr.prop == AnimTrack::Sprite) return;  // the pose is as it was
  // The pose is written back after each track, so the next track on the same child reads it and
  // keeps the axes already set.
  c->setLocalPosition(pos);
  c->setLocalEuler(rot);
  c->setLocalScale(scl);
}

void Animator::apply() {
  SceneObject& o = object();
  // time_ runs on past the end of a clip that does not loop, so it is clamped here to hold the
  // final pose.
  float t = clip_->loop ? time_ : std::min(time_, clip_->length);
  Vec3 pos = o.localPosition(), rot = o.localEuler(), scl = o.localScale();
  bool moved = false;
  for (const AnimTrack& tr : clip_->tracks) {
    // applyTrack() stands left of the || so that it still runs once moved is true.
    if (tr.path.empty())
      moved = applyTrack(o, tr, t, basePos_, pos, rot, scl) || moved;
    else
      applyToChild(tr, t);
  }
  // Without a position track the position is left alone, so other code can move the object while
  // it animates.
  if (moved) o.setLocalPosition(pos);
  o.setLocalEuler(rot);
  o.setLocalScale(scl);
}

}  // namespace eng
