#pragma once
// The simulation's clock: the game calls tick() once per frame with the real seconds that passed, and
// every latency, countdown, executor action and event delivery happens inside that call. No threads.
//
// An action runs in the first tick at or after its due time, but never in the tick that scheduled it, so
// after(0, ...) means "next frame" and a chain of zero-latency actions cannot spin inside one frame.
// Due actions run in order of due time, then of scheduling.
#include <cstdint>
#include <functional>
#include <map>

namespace adsim {

class SimClock {
 public:
  using Id = uint64_t;

  double now() const { return now_; }
  Id after(double seconds, std::function<void()> action);
  bool cancel(Id id);
  void tick(double realSeconds);
  bool ticking() const { return ticking_; }
  size_t pending() const { return actions_.size(); }

 private:
  struct Action {
    double due;
    std::function<void()> fn;
  };
  std::map<Id, Action> actions_;  // keyed by scheduling order
  double now_ = 0;
  Id next_ = 1;
  bool ticking_ = false;
};

}  // namespace adsim
