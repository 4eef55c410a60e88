#pragma once
// Tweens: a value of an object moves from where it is to a target over a duration.
//
// A tween captures its start value on its first update (the frame it is made, in the tween phase), runs
// on scaled time, and on its last step sets the exact end value and calls its completion once. A tween of
// d seconds completes on the frame where d has passed since it was made, as a scheduled call does: one
// made before this frame's tween phase counts from this frame, one made between frames from the last.
// A tween started in another's completion begins with the time by which that one overran its frame, so
// a chain of steps (a sequence of tweens) runs as long as its steps add up to, not a frame more each. A tween
// whose object (or component) is destroyed is dropped silently; a completion whose owner component is
// gone is not called. Tweens live in a pool: steady-state frames allocate nothing.
//
// A tween holds its object's address, not a handle to look up every frame: the engine kills an object's
// tweens when it marks the object destroyed, and again just before it frees it, so no tween ever
// reaches a freed object.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_ref.h"

namespace eng {

class Component;
class SceneObject;
class SpriteRenderer;
class Image;
class Text;
class TweenManager;

enum class Ease : uint8_t { OutQuad, InBounce, Linear };
float applyEase(Ease e, float t);

class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenManager* m, uint32_t index, uint32_t gen) : m_(m), index_(index), gen_(gen) {}
  // `fn` runs once when the tween completes, if `owner` is still alive then.
  TweenHandle& onComplete(Component& owner, std::function<void()> fn);
  TweenHandle& ease(Ease e);
  inline bool alive() const;
  // Seconds of its run still to go (0 once it has gone).
  float remaining() const;
  void kill();

 private:
  friend class TweenManager;
  TweenManager* m_ = nullptr;
  uint32_t index_ = 0, gen_ = 0;
};

class TweenManager {
 public:
  enum class Kind : uint8_t {
    MoveLocal,
    MoveWorld,
    RotateLocal,
    RotateWorld,
    Scale,
    Punch,
    FadeSprite,
    FadeImage,
    FadeText,
    Fill
  };

  TweenHandle moveLocal(SceneObject& o, Vec3 to, float seconds);
  TweenHandle moveLocalX(SceneObject& o, float to, float seconds) { return axis(Kind::MoveLocal, o, 0, to, seconds); }
  TweenHandle moveLocalY(SceneObject& o, float to, float seconds) { return axis(Kind::MoveLocal, o, 1, to, seconds); }
  TweenHandle moveLocalZ(SceneObject& o, float to, float seconds) { return axis(Kind::MoveLocal, o, 2, to, seconds); }
  TweenHandle move(SceneObject& o, Vec3 worldTo, float seconds);
  TweenHandle moveX(SceneObject& o, float to, float seconds) { return axis(Kind::MoveWorld, o, 0, to, seconds); }
  TweenHandle moveY(SceneObject& o, float to, float seconds) { return axis(Kind::MoveWorld, o, 1, to, seconds); }
  // Euler angles in degrees, each axis the shortest way.
  TweenHandle rotate(SceneObject& o, Vec3 euler, float seconds);
  TweenHandle rotateLocal(SceneObject& o, Vec3 euler, float seconds);
  TweenHandle scale(SceneObject& o, Vec3 to, float seconds);
  TweenHandle scale(SceneObject& o, float uniform, float seconds) {
    return scale(o, Vec3{uniform, uniform, uniform}, seconds);
  }
  TweenHandle scaleX(SceneObject& o, float to, float seconds) { return axis(Kind::Scale, o, 0, to, seconds); }
  TweenHandle scaleY(SceneObject& o, float to, float seconds) { return axis(Kind::Scale, o, 1, to, seconds); }
  TweenHandle scaleZ(SceneObject& o, float to, float seconds) { return axis(Kind::Scale, o, 2, to, seconds); }
  // A damped shake of the scale by `punch` that ends where it started. Elasticity 1 swings as far back.
  TweenHandle punchScale(SceneObject& o, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);
  TweenHandle fade(SpriteRenderer& r, float alpha, float seconds);
  TweenHandle fade(Image& img, float alpha, float seconds);
  TweenHandle fade(Text& t, float alpha, float seconds);
  TweenHandle fill(Image& img, float amount, float seconds);

  // `frame`: the engine's frame count (tweens made earlier in that frame count from it).
  void update(float dt, long long frame = -1);
  // Ends every tween of the object at once (no completion is called).
  void killTarget(const SceneObject& object);
  size_t live() const { return live_; }
  void clear();

 private:
  friend class TweenHandle;
  // Where a pooled tween is in its life: the update loop reads this one byte to take the common case.
  enum class State : uint8_t {
    Free,
    Fresh,    // made by a completion during this update: its first step is next frame
    Waiting,  // made between frames: captures its start value on its first step, counting that frame
    Now,      // made earlier in this frame: its first step captures and counts from there
    Running
  };
  // Hot data, read every frame: exactly one cache line; the rest lives in `cold_` at the same index.
  struct alignas(64) Tween {
    uint32_t gen = 1;
    State state = State::Free;
    bool cold = false;  // its Cold part is in use (a completion, a rotation, a punch); else never touched
    Kind kind = Kind::MoveLocal;
    int8_t axis = -1;  // -1: all axes
    SceneObject* object = nullptr;
    Ease ease = Ease::OutQuad;
    float duration = 0;
    uint64_t component = 0;  // fades and fills: the component's serial
    Vec3 from, to;
    float elapsed = 0;
    float rate = 0;  // 1 / duration (0: ends on its first step)
  };
  static_assert(sizeof(Tween) == 64);
  struct Cold {
    Vec3 asked;  // rotations: the angles asked for (to is the folded way there)
    int vibrato = 10;
    float elasticity = 1;
    ObjectRef owner;
    uint64_t ownerSerial = 0;
    std::function<void()> done;
  };
  TweenHandle make(Kind k, SceneObject& target, uint64_t component, Vec3 to, float seconds, int8_t axis = -1);
  // The tween's cold part, made as new on first use: a plain move never touches it.
  Cold& coldOf(uint32_t index);
  TweenHandle axis(Kind k, SceneObject& o, int a, float to, float seconds);
  // Inline: a handle is checked every frame by whoever keeps one.
  Tween* get(uint32_t index, uint32_t gen) {
    if (index >= pool_.size()) return nullptr;
    Tween& t = pool_[index];
    return t.state != State::Free && t.gen == gen ? &t : nullptr;
  }
  void capture(Tween& t, SceneObject& o);
  void apply(Tween& t, SceneObject& o, float eased, float raw);
  void release(uint32_t index);

  std::vector<Tween> pool_;
  std::vector<Cold> cold_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
  bool updating_ = false;
  long long frame_ = 0;          // the frame of the last update
  float carry_ = 0;              // during a completion: how far its tween ran past its end
  std::vector<uint32_t> fresh_;  // made by completions during this update: they run from the next
};

inline bool TweenHandle::alive() const { return m_ && m_->get(index_, gen_); }

}  // namespace eng
