/*
 * Animates object transforms, sprite, image and text alpha, and image fill over time. Each tween
 * takes a slot in `pool_`, with rarer data (completion, punch settings, asked angles) at the same
 * index in `cold_`; handles reach a slot by index and generation. A tween only records its target
 * when made. The first `update` that steps it captures the start value, later ones apply the eased
 * value, and the last sets the exact end, frees the slot and runs the completion. Tweens made
 * inside a completion wait for the next `update`.
 */
#include "engine/tween/tween_manager.h"

#include <cmath>

#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_elements.h"
#include "engine/core/engine.h"
#include "engine/core/trace.h"

namespace eng {

namespace {
// Four parabolas of the same steepness, each shifted to its own centre; the shift has to come
// before the square, hence the comma expressions. They meet at the joints: at t = 1/2.75 the first
// gives exactly 1, and at t = 1 the last gives 7.5625 * 0.04545^2 + 0.984375 = 1.
float outBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
  if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
  return t -= 2.625f / d, n * t * t + 0.984375f;
}
float axisOf(Vec3 v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }
void set(Vec3& v, int a, float x) { (a == 0 ? v.x : (a == 1 ? v.y : v.z)) = x; }
// Exactly b at the end, so a finished tween lands on its target to the last bit.
Vec3 lerp(Vec3 a, Vec3 b, float t) { return t >= 1 ? b : a + (b - a) * t; }
// Ends on b for the same reason as `lerp`: a + (b - a) can round to a neighbour of b.
float mix(float a, float b, float t) { return t >= 1 ? b : a + (b - a) * t; }
}  // namespace

namespace {
const char* propertyName(TweenManager::Kind k, int axis) {
  using K = TweenManager::Kind;
  static const char* const kAxes[3][4] = {{"position", "position.x", "position.y", "position.z"},
                                          {"worldPosition", "worldPosition.x", "worldPosition.y", "worldPosition.z"},
                                          {"scale", "scale.x", "scale.y", "scale.z"}};
  // Axis -1 means the whole vector and lands on column 0; axes 0 to 2 land on the .x, .y and .z
  // names.
  int a = axis + 1;
  switch (k) {
    case K::MoveLocal:
      return kAxes[0][a];
    case K::MoveWorld:
      return kAxes[1][a];
    case K::Scale:
      return kAxes[2][a];
    case K::RotateWorld:
      return "rotation";
    case K::RotateLocal:
      return "localRotation";
    case K::Punch:
      return "punchScale";
    case K::FadeSprite:
    case K::FadeImage:
    case K::FadeText:
      return "alpha";
    case K::Fill:
      return "fill";
  }
  return "?";
}

// One line per tween made: what moves, which value, to what, over how long.
void traceTween(TweenManager::Kind k, SceneObject& target, int axis, Vec3 to, float seconds) {
  using K = TweenManager::Kind;
  // Fades and fills carry their single value in `to.x`, with y and z left at 0, so only x is
  // written.
  bool scalar = k == K::FadeSprite || k == K::FadeImage || k == K::FadeText || k == K::Fill;
  bool turn = k == K::RotateWorld || k == K::RotateLocal;
  nlohmann::json value = {to.x, to.y, to.z};
  if (scalar)
    value = to.x;
  else if (turn && to.x == 0 && to.y == 0)
    value = to.z;  // the game turns about z alone
  else if (axis >= 0 && !turn)
    value = axis == 0 ? to.x : (axis == 1 ? to.y : to.z);
  Trace::global().write(
      target.engine().time().frameCount, "tween",
      {{"path", target.path()}, {"prop", propertyName(k, axis)}, {"to", value}, {"seconds", seconds}});
}
}  // namespace

float applyEase(Ease e, float t) {
  switch (e) {
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InBounce:
      // The bounce run backwards and upside down, so the small bounces come first. The ends still
      // hold: t = 0 gives 1 - outBounce(1) = 0, and t = 1 gives 1 - outBounce(0) = 1.
      return 1 - outBounce(1 - t);
    case Ease::Linear:
      return t;
  }
  return t;
}

// ---------------------------------------------------------------- handle

TweenHandle& TweenHandle::onComplete(Component& owner, std::function<void()> fn) {
  // Once the tween is gone nothing is stored and `fn` will not run. Setting a second completion
  // replaces the first.
  if (m_ && m_->get(index_, gen_)) {
    TweenManager::Cold& c = m_->coldOf(index_);
    // The owner is kept as a reference and a serial rather than a pointer, so `update` can check
    // that both object and component still exist before calling `fn`.
    c.owner = owner.objectRef();
    c.ownerSerial = owner.serial();
    c.done = std::move(fn);
  }
  return *this;
}
TweenHandle& TweenHandle::ease(Ease e) {
  if (auto* t = m_ ? m_->get(index_, gen_) : nullptr) t->ease = e;
  return *this;
}
float TweenHandle::remaining() const {
  const TweenManager::Tween* t = m_ ? m_->get(index_, gen_) : nullptr;
  return t ? t->duration - t->elapsed : 0;
}
void TweenHandle::kill() {
  // Frees the slot without running the completion.
  if (m_ && m_->get(index_, gen_)) m_->release(index_);
}

// ---------------------------------------------------------------- creation

TweenHandle TweenManager::make(Kind k, SceneObject& target, uint64_t component, Vec3 to, float seconds, int8_t ax) {
  uint32_t index;
  // Freed slots are reused before the pool grows. `pool_` and `cold_` grow together, since one
  // index serves both.
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(pool_.size());
    pool_.emplace_back();
    cold_.emplace_back();
  }
  Tween& t = pool_[index];
  // The generation outlives the reset below; starting it over could make an old handle match the
  // new tween.
  uint32_t gen = t.gen;
  t = Tween{};
  t.gen = gen;
  // `Now` is a tween made before this frame's update: its first step shows the start value and
  // adds no time. `Waiting` is one made after it, so the next step counts its full dt. `Fresh` is
  // one made during an update, which must not step it.
  t.state = updating_ ? State::Fresh : target.engine().time().frameCount > frame_ ? State::Now : State::Waiting;
  if (updating_) {
    t.elapsed = carry_;
    fresh_.push_back(index);
  }
  t.kind = k;
  t.axis = ax;
  t.object = &target;
  t.component = component;
  t.to = to;
  // A length of zero or less ends on the tween's first step; the rate stays 0 to avoid dividing by
  // zero.
  t.duration = seconds < 0 ? 0 : seconds;
  t.rate = t.duration > 0 ? 1 / t.duration : 0;
  ++live_;
  if (Trace::global().enabled()) traceTween(k, target, ax, to, seconds);
  return TweenHandle(this, index, gen);
}

// The cold part is reset only on first use, so a plain tween never touches it. Once `t.cold` is
// set, later calls leave the stored values alone.
TweenManager::Cold& TweenManager::coldOf(uint32_t index) {
  Tween& t = pool_[index];
  Cold& c = cold_[index];
  if (!t.cold) {
    // Fresh or given back by `release` (which empties its completion): the rest set field by field.
    t.cold = true;
    c.asked = {};
    c.vibrato = 10;
    c.elasticity = 1;
    c.owner = {};
    c.ownerSerial = 0;
  }
  return c;
}

TweenHandle TweenManager::axis(Kind k, SceneObject& o, int a, float to, float seconds) {
  // The zeros on the other two axes are placeholders, which `capture` replaces with the object's
  // start values.
  const Vec3 v{a == 0 ? to : 0, a == 1 ? to : 0, a == 2 ? to : 0};
  return make(k, o, 0, v, seconds, static_cast<int8_t>(a));
}

TweenHandle TweenManager::moveLocal(SceneObject& o, Vec3 to, float s) { return make(Kind::MoveLocal, o, 0, to, s); }
TweenHandle TweenManager::move(SceneObject& o, Vec3 to, float s) { return make(Kind::MoveWorld, o, 0, to, s); }
TweenHandle TweenManager::rotate(SceneObject& o, Vec3 e, float s) { return make(Kind::RotateWorld, o, 0, e, s); }
TweenHandle TweenManager::rotateLocal(SceneObject& o, Vec3 e, float s) { return make(Kind::RotateLocal, o, 0, e, s); }
TweenHandle TweenManager::scale(SceneObject& o, Vec3 to, float s) { return make(Kind::Scale, o, 0, to, s); }
TweenHandle TweenManager::punchScale(SceneObject& o, Vec3 punch, float s, int vibrato, float elasticity) {
  TweenHandle h = make(Kind::Punch, o, 0, punch, s);
  if (auto* tw = get(h.index_, h.gen_)) {
    Cold& c = coldOf(h.index_);
    // At least one half swing, as a vibrato of 0 would make the sine in `apply` zero throughout.
    c.vibrato = vibrato < 1 ? 1 : vibrato;
    c.elasticity = elasticity < 0 ? 0 : (elasticity > 1 ? 1 : elasticity);
    tw->ease = Ease::Linear;
  }
  return h;
}
TweenHandle TweenManager::fade(SpriteRenderer& r, float a, float s) {
  // The component's serial is stored, not its address. It is looked up at each step, and `update`
  // drops the tween once the component is gone.
  return make(Kind::FadeSprite, r.object(), r.serial(), Vec3{a, 0, 0}, s);
}
TweenHandle TweenManager::fade(Image& i, float a, float s) {
  return make(Kind::FadeImage, i.object(), i.serial(), Vec3{a, 0, 0}, s);
}
TweenHandle TweenManager::fade(Text& x, float a, float s) {
  return make(Kind::FadeText, x.object(), x.serial(), Vec3{a, 0, 0}, s);
}
TweenHandle TweenManager::fill(Image& i, float amount, float s) {
  return make(Kind::Fill, i.object(), i.serial(), Vec3{amount, 0, 0}, s);
}

// ---------------------------------------------------------------- running

void TweenManager::capture(Tween& t, SceneObject& o) {
  // Runs once, on the tween's first step rather than when it is made, so a tween starts from
  // wherever its object is by then.
  switch (t.kind) {
    case Kind::MoveLocal:
      t.from = o.localPosition();
      break;
    case Kind::MoveWorld:
      t.from = o.position();
      break;
    case Kind::RotateLocal:
    case Kind::RotateWorld: {
      t.from = t.kind == Kind::RotateLocal ? o.localEuler() : o.euler();
      // The slot index is recovered from the address, so `t` must be an element of `pool_`, not a
      // copy. The asked angles are saved before `t.to` is overwritten: turning from 350 to 10
      // stores 370 as the end, while the last step still sets 10.
      coldOf(static_cast<uint32_t>(&t - pool_.data())).asked = t.to;
      // Store the way to go: each axis folded into (-180, 180].
      t.to = t.from + Vec3{shortestAngleDelta(t.from.x, t.to.x), shortestAngleDelta(t.from.y, t.to.y),
                           shortestAngleDelta(t.from.z, t.to.z)};
      break;
    }
    case Kind::Scale:
    case Kind::Punch:
      t.from = o.localScale();
      break;
    case Kind::FadeSprite:
      // The cast relies on the kind: `fade` and `fill` pair each kind with a serial taken from
      // that very component type.
      if (auto* c = static_cast<SpriteRenderer*>(o.componentBySerial(t.component))) t.from.x = c->color.a;
      break;
    case Kind::FadeImage:
      if (auto* c = static_cast<Image*>(o.componentBySerial(t.component))) t.from.x = c->color.a;
      break;
    case Kind::FadeText:
      if (auto* c = static_cast<Text*>(o.componentBySerial(t.component))) t.from.x = c->color.a;
      break;
    case Kind::Fill:
      if (auto* c = static_cast<Image*>(o.componentBySerial(t.component))) t.from.x = c->fillAmount();
      break;
  }
  // One-axis tweens keep the other axes of the start value.
  if (t.axis >= 0 && t.kind != Kind::RotateLocal && t.kind != Kind::RotateWorld) {
    // For example, from (1, 2, 3) a y tween to 5 gets the end (1, 5, 3).
    Vec3 to = t.from;
    set(to, t.axis, axisOf(t.to, t.axis));
    t.to = to;
  }
}

void TweenManager::apply(Tween& t, SceneObject& o, float e, float raw) {
  switch (t.kind) {
    case Kind::MoveLocal:
      o.setLocalPosition(lerp(t.from, t.to, e));
      break;
    case Kind::MoveWorld:
      o.setPosition(lerp(t.from, t.to, e));
      break;
    case Kind::RotateLocal:
      o.setLocalEuler(lerp(t.from, t.to, e));
      break;
    case Kind::RotateWorld:
      o.setEuler(lerp(t.from, t.to, e));
      break;
    case Kind::Scale:
      o.setLocalScale(lerp(t.from, t.to, e));
      break;
    case Kind::Punch: {
      // `t.to` is an offset here, not an end value. The sine makes `vibrato` half swings that
      // shrink as 1 - raw: with 10, raw = 0.05 is the first peak, at 0.95 of the punch. Swings to
      // the other side are scaled by `elasticity`, so 0 removes them. It follows `raw`, so the
      // ease has no effect.
      float k = 0;
      if (raw < 1) {
        const float pi = 3.14159265f;
        const Cold& c = coldOf(static_cast<uint32_t>(&t - pool_.data()));
        k = std::sin(raw * pi * static_cast<float>(c.vibrato)) * (1 - raw);
        if (k < 0) k *= c.elasticity;
      }
      o.setLocalScale(t.from + t.to * k);
      break;
    }
    case Kind::FadeSprite:
      if (auto* c = static_cast<SpriteRenderer*>(o.componentBySerial(t.component)))
        c->color.a = mix(t.from.x, t.to.x, e);
      break;
    case Kind::FadeImage:
      if (auto* c = static_cast<Image*>(o.componentBySerial(t.component))) c->color.a = mix(t.from.x, t.to.x, e);
      break;
    case Kind::FadeText:
      if (auto* c = static_cast<Text*>(o.componentBySerial(t.component))) c->color.a = mix(t.from.x, t.to.x, e);
      break;
    case Kind::Fill:
      if (auto* c = static_cast<Image*>(o.componentBySerial(t.component))) c->setFillAmount(mix(t.from.x, t.to.x, e));
      break;
  }
}

void TweenManager::release(uint32_t index) {
  Tween& t = pool_[index];
  // A second release must do nothing: pushing the index twice would hand one slot to two tweens.
  if (t.state == State::Free) return;
  t.state = State::Free;
  // Drops the completion now, along with whatever it captured, instead of holding it until the
  // slot is reused.
  if (t.cold) cold_[index].done = nullptr;
  // Handles given out for this slot keep the old number and so stop matching; 0 is skipped when
  // the count wraps.
  ++t.gen;
  if (t.gen == 0) t.gen = 1;
  free_.push_back(index);
  --live_;
}

namespace {
// Time summed a frame at a time in floats falls a little short of the length it adds up to; a tween this
// close to its end has reached it (a thousandth of a second is far below a frame).
constexpr float kEndTolerance = 1e-3f;
}  // namespace

void TweenManager::update(float dt, long long frame) {
  // A negative frame leaves the last known one in place, which `make` compares with the current
  // frame.
  if (frame >= 0) frame_ = frame;
  updating_ = true;
  // The size is read again on each pass because a completion may add slots; those are `Fresh` and
  // get skipped.
  for (uint32_t i = 0; i < pool_.size(); ++i) {
    if (pool_[i].state != State::Running) {
      if (pool_[i].state == State::Free || pool_[i].state == State::Fresh) continue;
    }
    SceneObject* o = pool_[i].object;
    // A component of 0 means the tween moves the object itself. A tween whose target is gone ends
    // without its completion.
    if (o->destroyPending() || (pool_[i].component && !o->componentBySerial(pool_[i].component))) {
      release(i);
      continue;
    }
    Tween& t = pool_[i];
    if (t.state == State::Now) {
      t.state = State::Running;
      capture(t, *o);
    } else {
      if (t.state == State::Waiting) {
        t.state = State::Running;
        capture(t, *o);
      }
      t.elapsed += dt;
    }
    // Multiplying by the stored rate saves a division per step. Within the tolerance of the end,
    // raw is exactly 1, which selects the last step below.
    float raw = t.elapsed < t.duration - kEndTolerance ? t.elapsed * t.rate : 1;
    if (raw < 1) {
      // The common case inline: a local move with the default ease.
      if (t.kind == Kind::MoveLocal && t.ease == Ease::OutQuad) {
        float e = raw * (2 - raw);
        o->setLocalPosition(t.from + (t.to - t.from) * e);
      } else {
        apply(t, *o, applyEase(t.ease, raw), raw);
      }
      continue;
    }
    // Last step: the exact end value (a rotation ends on the angles asked for, not a folded copy).
    if (t.kind == Kind::Punch) {
      // A punch ends back on the scale it started from.
      o->setLocalScale(t.from);
    } else if (t.kind == Kind::RotateLocal) {
      o->setLocalEuler(cold_[i].asked);
    } else if (t.kind == Kind::RotateWorld) {
      o->setEuler(cold_[i].asked);
    } else if (t.kind == Kind::MoveLocal) {
      o->setLocalPosition(t.to);
    } else {
      apply(t, *o, 1, 1);
    }
    if (!t.cold || !cold_[i].done) {
      release(i);
      continue;
    }
    // Everything needed is copied out first: `release` empties the completion, and the completion
    // may reuse this slot or grow the pool, leaving `t` dangling.
    std::function<void()> done = std::move(cold_[i].done);
    ObjectRef owner = cold_[i].owner;
    uint64_t ownerSerial = cold_[i].ownerSerial;
    // A tween of 0.5 s that reaches 0.512 passes on 0.012 s, so chained tweens keep time. It can
    // be slightly negative when the tolerance ended the tween early.
    float overran = t.elapsed - t.duration;
    // Released before the completion runs, so the finished tween's handle is already dead inside
    // it and its slot can be taken again.
    release(i);
    SceneObject* ow = o->engine().resolve(owner);
    if (ow && !ow->destroyPending() && ow->componentBySerial(ownerSerial)) {
      carry_ = overran;  // what the completion starts begins this far in
      done();
      carry_ = 0;
    }
  }
  // A slot released and taken again within one update is in `fresh_` twice; the state check below
  // makes the repeat harmless.
  updating_ = false;
  // Started in a completion: the next update is their first step, counting its time as their own.
  for (uint32_t i : fresh_)
    if (pool_[i].state == State::Fresh) pool_[i].state = State::Waiting;
  fresh_.clear();
}

void TweenManager::killTarget(const SceneObject& object) {
  // Also takes tweens that have not started yet; none of their completions run.
  for (uint32_t i = 0; i < pool_.size(); ++i)
    if (pool_[i].state != State::Free && pool_[i].object == &object) release(i);
}

void TweenManager::clear() {
  // Slots are released one by one rather than the pool emptied, so generations keep counting and
  // old handles stay dead.
  for (uint32_t i = 0; i < pool_.size(); ++i)
    if (pool_[i].state != State::Free) release(i);
}

}  // namespace eng
