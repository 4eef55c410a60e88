#pragma once
// Calls scheduled by name after a delay, and timed sequences (wait, wait real time, call).
// Both belong to a component: destroying it (or its object) cancels them, so no step ever runs on a
// component that is gone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/method_table.h"
#include "engine/core/object_ref.h"

namespace eng {

class Engine;

class Sequence {
 public:
  Sequence& wait(float seconds);
  Sequence& waitReal(float seconds);
  Sequence& call(std::function<void()> fn);
  // Waits until the predicate holds (checked once per frame, in the sequence phase).
  Sequence& waitUntil(std::function<bool()> pred);
  void cancel() { cancelled_ = true; }
  bool finished() const { return cancelled_ || pc_ >= steps_.size(); }

 private:
  friend class Scheduler;
  enum class Kind { Wait, WaitReal, Call, Until };
  struct Step {
    Kind kind;
    float seconds = 0;
    std::function<void()> fn;
    std::function<bool()> pred;
  };
  std::vector<Step> steps_;
  size_t pc_ = 0;
  float waited_ = 0;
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
  bool ownerAlive(ObjectRef o, uint64_t serial) const;
  void runSteps(Sequence& s);
  Engine& engine_;
  std::vector<Invoke> invokes_;
  std::vector<std::unique_ptr<Sequence>> sequences_;
  bool updating_ = false;
};

// Calls method `name` with `arg` on `c`; false (and nothing called) when it has no such operation.
bool callMethod(Component& c, std::string_view name, MethodArg arg);
// Calls on every component of `target` that has the operation; logs an error with the object's path
// when none does. Returns how many were called.
int sendMessage(SceneObject& target, std::string_view name, MethodArg arg);

}  // namespace eng
