#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace eng {

Sequence& Sequence::append(Step step) {
  steps_.push_back(std::move(step));
  if (eager_ && scheduler_) scheduler_->runSteps(*this);
  return *this;
}
Sequence& Sequence::wait(float s) { return append({Kind::Wait, s, {}, {}, {}}); }
Sequence& Sequence::waitReal(float s) { return append({Kind::WaitReal, s, {}, {}, {}}); }
Sequence& Sequence::call(std::function<void()> fn) { return append({Kind::Call, 0, std::move(fn), {}, {}}); }
Sequence& Sequence::waitUntil(std::function<bool()> pred) { return append({Kind::Until, 0, {}, std::move(pred), {}}); }
Sequence& Sequence::tweens(std::function<std::vector<TweenHandle>()> start) {
  return append({Kind::Tweens, 0, {}, {}, std::move(start)});
}

bool callMethod(Component& c, std::string_view name, MethodArg arg) {
  const MethodTable* t = c.methods();
  if (!t) return false;
  const MethodTable::Entry* e = t->find(name, arg.kind);
  // A call with an argument reaches an operation that takes none, as a tap button with a spare
  // argument would.
  if (!e && arg.kind != ArgKind::None) e = t->find(name, ArgKind::None);
  if (!e) return false;
  e->call(c, arg.value);
  return true;
}

int sendMessage(SceneObject& target, std::string_view name, MethodArg arg) {
  int called = 0;
  ObjectRef ref = target.ref();
  // Goes by index and rereads the size on each pass, since an operation may attach components and
  // make the vector reallocate.
  for (size_t i = 0; i < target.components().size(); ++i) {
    Component* c = target.components()[i].get();
    if (c->destroyed()) continue;
    if (callMethod(*c, name, arg)) ++called;
    if (!ref.get()) break;  // the call destroyed its own object's slot (cannot happen before frame end)
  }
  if (called == 0) Log::error(target.path() + ": no operation named '" + std::string(name) + "'");
  return called;
}

void Scheduler::invoke(Component& owner, std::string name, float delay, MethodArg arg) {
  if (Trace::global().enabled())
    Trace::global().write(engine_.time().frameCount, "invoke",
                          {{"path", owner.object().path()}, {"method", name}, {"delay", delay}});
  invokes_.push_back(
      {owner.objectRef(), owner.serial(), std::move(name), arg, delay, engine_.time().frameCount, false});
}

void Scheduler::cancelInvoke(Component& owner, std::string_view name) {
  for (auto& i : invokes_)
    if (i.object == owner.objectRef() && i.serial == owner.serial() && (name.empty() || i.name == name)) i.dead = true;
}

bool Scheduler::isInvoking(const Component& owner, std::string_view name) const {
  for (auto& i : invokes_)
    if (!i.dead && i.object == owner.objectRef() && i.serial == owner.serial() && (name.empty() || i.name == name))
      return true;
  return false;
}

size_t Scheduler::pendingInvokes() const {
  size_t n = 0;
  for (auto& i : invokes_) n += i.dead ? 0 : 1;
  return n;
}

Sequence& Scheduler::start(Component& owner, std::string name) {
  auto s = std::make_unique<Sequence>();
  s->ownerObject_ = owner.objectRef();
  s->ownerSerial_ = owner.serial();
  s->createdFrame_ = engine_.time().frameCount;
  s->name_ = std::move(name);
  s->scheduler_ = this;
  s->id_ = nextId_++;
  sequences_.push_back(std::move(s));
  return *sequences_.back();
}

Sequence& Scheduler::run(Component& owner, std::string name) {
  Sequence& s = start(owner, std::move(name));
  s.eager_ = true;
  return s;
}

Sequence* Scheduler::byId(uint64_t id) {
  for (auto& s : sequences_)
    if (s->id_ == id) return s.get();
  return nullptr;
}

void Scheduler::tweenDone(uint64_t id, uint64_t stepSerial, size_t member) {
  Sequence* s = byId(id);
  if (!s || s->finished() || !s->tweensStarted_ || s->stepSerial_ != stepSerial) return;
  const std::vector<TweenHandle>& group = s->running_;
  bool last = member + 1 == group.size();
  if (!last) {
    // Ends the group only when the last one listed never ran and no other is still running.
    if (group.back().alive()) return;
    for (const TweenHandle& h : group)
      if (h.alive()) return;
  } else {
    for (const TweenHandle& h : group)
      if (h.remaining() > 0.05f)
        Log::error("a timed sequence goes on while a tween of its group still runs " + std::to_string(h.remaining()) +
                   " s: list the longest tween last");
  }
  s->running_.clear();
  s->tweensStarted_ = false;
  ++s->pc_;
  runSteps(*s);
}

void Scheduler::stop(Component& owner, std::string_view name) {
  for (auto& s : sequences_)
    if (s->ownerObject_ == owner.objectRef() && s->ownerSerial_ == owner.serial() && (name.empty() || s->name_ == name))
      s->cancelled_ = true;
}

size_t Scheduler::liveSequences() const {
  size_t n = 0;
  for (auto& s : sequences_) n += s->finished() ? 0 : 1;
  return n;
}

bool Scheduler::ownerAlive(ObjectRef o, uint64_t serial) const {
  SceneObject* obj = engine_.resolve(o);
  if (!obj || obj->destroyPending()) return false;
  // Serial 0 asks about the object alone, without a particular component.
  return serial == 0 || obj->componentBySerial(serial) != nullptr;
}

// Serial 0 cancels the work of every component on the object.
void Scheduler::cancelOwnedBy(ObjectRef object, uint64_t serial) {
  for (auto& i : invokes_)
    if (i.object == object && (serial == 0 || i.serial == serial)) i.dead = true;
  for (auto& s : sequences_)
    if (s->ownerObject_ == object && (serial == 0 || s->ownerSerial_ == serial)) s->cancelled_ = true;
}

void Scheduler::runSteps(Sequence& s) {
  // Runs calls until a wait that has not elapsed; each call may cancel the sequence or kill its owner.
  while (!s.finished()) {
    if (!ownerAlive(s.ownerObject_, s.ownerSerial_)) {
      s.cancelled_ = true;
      return;
    }
    Sequence::Step& st = s.steps_[s.pc_];
    if (st.kind == Sequence::Kind::Call) {
      ++s.pc_;
      auto fn = st.fn;  // the step list may not change, but keep the callable alive through the call
      fn();
      continue;
    }
    if (st.kind == Sequence::Kind::Until) {
      if (!st.pred()) return;
      ++s.pc_;
      continue;
    }
    if (st.kind == Sequence::Kind::Tweens) {
      if (!s.tweensStarted_) {
        s.tweensStarted_ = true;
        uint64_t serial = ++s.stepSerial_;
        auto start = st.tweens;  // kept alive through the call, as a call step's callable
        s.running_ = start ? start() : std::vector<TweenHandle>{};
        if (s.finished()) return;  // the start cancelled the sequence
        Component* owner = nullptr;
        if (SceneObject* o = engine_.resolve(s.ownerObject_)) owner = o->componentBySerial(s.ownerSerial_);
        uint64_t id = s.id_;
        for (size_t m = 0; m < s.running_.size(); ++m)
          if (s.running_[m].alive() && owner)
            s.running_[m].onComplete(*owner, [this, id, serial, m] { tweenDone(id, serial, m); });
      }
      // Waiting while one of them runs; with none left (never started, or killed) go on.
      bool anyAlive = false;
      for (const TweenHandle& h : s.running_) anyAlive = anyAlive || h.alive();
      if (anyAlive) return;
      s.running_.clear();
      s.tweensStarted_ = false;
      ++s.pc_;
      continue;
    }
    if (s.reachedFrame_ < 0) s.reachedFrame_ = engine_.time().frameCount;
    if (s.waited_ + 1e-6f < st.seconds) return;
    s.waited_ = 0;
    s.reachedFrame_ = -1;
    ++s.pc_;
  }
}

// Waits and delays count from the frame after they were made, so a 0-second delay runs next frame
// and a wait of t seconds lasts at least t of the frames that follow.
void Scheduler::update(float dt, float realDt, long long frame) {
  for (size_t i = 0; i < invokes_.size(); ++i) {
    if (invokes_[i].dead || invokes_[i].createdFrame == frame) continue;
    invokes_[i].remaining -= dt;
    if (invokes_[i].remaining > 1e-6f) continue;
    Invoke inv = invokes_[i];
    invokes_[i].dead = true;
    SceneObject* o = engine_.resolve(inv.object);
    if (!o || o->destroyPending()) continue;
    Component* c = o->componentBySerial(inv.serial);
    if (!c) continue;
    if (!callMethod(*c, inv.name, inv.arg)) Log::error(o->path() + ": no operation named '" + inv.name + "' to call");
  }
  for (size_t i = 0; i < sequences_.size(); ++i) {
    Sequence& s = *sequences_[i];
    if (s.finished()) continue;
    // A wait counts from the frame after the one it was reached in (a sequence's first wait, from the
    // frame after the sequence was made).
    if (s.createdFrame_ != frame && s.reachedFrame_ != frame && s.pc_ < s.steps_.size()) {
      auto k = s.steps_[s.pc_].kind;
      if (k == Sequence::Kind::Wait) s.waited_ += dt;
      if (k == Sequence::Kind::WaitReal) s.waited_ += realDt;
    }
    runSteps(*sequences_[i]);
  }
}

// Erasing shifts indexes and frees sequences, so this belongs outside update(), whose loops depend
// on both.
void Scheduler::compact() {
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invoke& i) { return i.dead; }),
                 invokes_.end());
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const auto& s) { return s->finished(); }),
                   sequences_.end());
}

void Scheduler::clear() {
  invokes_.clear();
  sequences_.clear();
}

}  // namespace eng
