#pragma once
// Calls scheduled by name after a delay, and timed sequences (wait, wait real time, call, wait until,
// tweens). Both belong to a component: destroying it (or its object) cancels them, so no step ever runs
// on a component that is gone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/method_table.h"
#include "engine/core/object_ref.h"
#include "engine/tween/tween_manager.h"

namespace eng {

class Engine;
class Scheduler;

class Sequence {
 public:
  Sequence& wait(float seconds);
  Sequence& waitReal(float seconds);
  Sequence& call(std::function<void()> fn);
  // Waits until the predicate holds (checked once per frame, in the sequence phase).
  Sequence& waitUntil(std::function<bool()> pred);
  // Starts the tweens that `start` makes (a group that runs together) and goes on from within the
  // completion of the last one listed, so no frame passes between one tween and the next step. The
  // others of the group are meant to be as long: one still running by more than a frame then is logged
  // (list the one the step hangs off last). A handle of no tween (its object was missing) counts as
  // done at once, and the group then goes on when the last of the others completes; a tween killed
  // before its end (its object destroyed) lets the sequence go on at the next frame instead of holding
  // it for ever.
  Sequence& tweens(std::function<std::vector<TweenHandle>()> start);
  void cancel() { cancelled_ = true; }
  bool finished() const { return cancelled_ || pc_ >= steps_.size(); }

 private:
  friend class Scheduler;
  enum class Kind { Wait, WaitReal, Call, Until, Tweens };
  struct Step {
    Kind kind;
    float seconds = 0;
    std::function<void()> fn;
    std::function<bool()> pred;
    std::function<std::vector<TweenHandle>()> tweens;
  };
  Sequence& append(Step step);
  std::vector<Step> steps_;
  size_t pc_ = 0;
  float waited_ = 0;
  long long reachedFrame_ = -1;       // the frame the wait under way was reached in (it counts from the next)
  std::vector<TweenHandle> running_;  // the tweens the current step waits for
  bool tweensStarted_ = false;
  uint64_t stepSerial_ = 0;  // which tween step a completion belongs to
  Scheduler* scheduler_ = nullptr;
  bool eager_ = false;  // steps run as they are added (Scheduler::run)
  uint64_t id_ = 0;
  ObjectRef ownerObject_;
  uint64_t ownerSerial_ = 0;
  long long createdFrame_ = 0;
  bool cancelled_ = false;
  std::string name_;
};

class Scheduler {
 public:
  explicit Scheduler(Engine& e) : engine_(e) {}
  // Calls the method `name` of `owner` after `delay` seconds of scaled time. An unknown name is logged
  // (with the object's path) when the call falls due.
  void invoke(Component& owner, std::string name, float delay, MethodArg arg = {});
  void cancelInvoke(Component& owner, std::string_view name = {});
  bool isInvoking(const Component& owner, std::string_view name) const;
  // A new timed sequence owned by `owner`. The sequence runs its first steps up to the first wait at
  // once, and its waits count from the next frame.
  Sequence& start(Component& owner, std::string name = {});
  // A timed sequence whose steps run as they are added, up to the first that waits: a script written
  // in a tween's completion or a tap handler starts its first tween in that very call, as a direct
  // call would.
  Sequence& run(Component& owner, std::string name = {});
  void stop(Component& owner, std::string_view name);

  void update(float dt, float realDt, long long frame);
  void cancelOwnedBy(ObjectRef object, uint64_t serial /*0: any component of the object*/);
  // Drops finished and cancelled entries (end of frame).
  void compact();
  size_t pendingInvokes() const;
  size_t liveSequences() const;
  void clear();

 private:
  struct Invoke {
    ObjectRef object;
    uint64_t serial;
    std::string name;
    MethodArg arg;
    float remaining;
    long long createdFrame;
    bool dead = false;
  };
  friend class Sequence;
  bool ownerAlive(ObjectRef o, uint64_t serial) const;
  void runSteps(Sequence& s);
  void tweenDone(uint64_t sequenceId, uint64_t stepSerial, size_t member);
  Sequence* byId(uint64_t id);
  Engine& engine_;
  std::vector<Invoke> invokes_;
  std::vector<std::unique_ptr<Sequence>> sequences_;
  bool updating_ = false;
  uint64_t nextId_ = 1;
};

// Calls method `name` with `arg` on `c`; false (and nothing called) when it has no such operation.
bool callMethod(Component& c, std::string_view name, MethodArg arg);
// Calls on every component of `target` that has the operation; logs an error with the object's path
// when none does. Returns how many were called.
int sendMessage(SceneObject& target, std::string_view name, MethodArg arg);

}  // namespace eng
