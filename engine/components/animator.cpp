#include "engine/components/animator.h"

#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_elements.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace eng {

namespace {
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

void Animator::play(std::string_view name) {
  for (auto& [n, clip] : states) {
    if (n != name) continue;
    if (clip_) object().setLocalPosition(basePos_);  // a new state starts from the resting place
    state_ = n;
    clip_ = clip.get();
    time_ = 0;
    basePos_ = object().localPosition();
    apply();
    return;
  }
  Log::error(object().path() + ": animator has no state '" + std::string(name) + "'");
}

bool Animator::finished() const { return clip_ && !clip_->loop && time_ >= clip_->length; }

void Animator::onEnable() {
  if (!defaultState.empty() && !clip_) play(defaultState);
}

void Animator::update(float dt) {
  if (!clip_) return;
  time_ += unscaledTime ? engine().time().unscaledDeltaTime : dt;
  if (clip_->loop && clip_->length > 0)
    while (time_ >= clip_->length) time_ -= clip_->length;
  apply();
}

void Animator::apply() {
  SceneObject& o = object();
  float t = clip_->loop ? time_ : std::min(time_, clip_->length);
  Vec3 pos = o.localPosition(), rot = o.localEuler(), scl = o.localScale();
  bool moved = false;
  for (const AnimTrack& tr : clip_->tracks) {
    float v = sample(tr, t, tr.prop == AnimTrack::Sprite);
    switch (tr.prop) {
      case AnimTrack::PosX: pos.x = basePos_.x + v, moved = true; break;
      case AnimTrack::PosY: pos.y = basePos_.y + v, moved = true; break;
      case AnimTrack::PosZ: pos.z = basePos_.z + v, moved = true; break;
      case AnimTrack::RotX: rot.x = v; break;
      case AnimTrack::RotY: rot.y = v; break;
      case AnimTrack::RotZ: rot.z = v; break;
      case AnimTrack::ScaleX: scl.x = v; break;
      case AnimTrack::ScaleY: scl.y = v; break;
      case AnimTrack::ScaleZ: scl.z = v; break;
      case AnimTrack::Alpha:
        if (auto* s = o.get<SpriteRenderer>()) s->color.a = v;
        if (auto* i = o.get<Image>()) i->color.a = v;
        break;
      case AnimTrack::Sprite:
        if (auto* s = o.get<SpriteRenderer>()) s->sprite = static_cast<int>(v);
        if (auto* i = o.get<Image>()) i->sprite = static_cast<int>(v);
        break;
    }
  }
  if (moved) o.setLocalPosition(pos);
  o.setLocalEuler(rot);
  o.setLocalScale(scl);
}

}  // namespace eng
