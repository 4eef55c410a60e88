#include "platform/adsim/sim_clock.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace adsim {

namespace {
constexpr double kEpsilon = 1e-9;  // so that ten ticks of 0.1 s reach a 1 s latency
}

SimClock::Id SimClock::after(double seconds, std::function<void()> action) {
  if (!(seconds > 0)) seconds = 0;  // negative or NaN: next frame
  Id id = next_++;
  actions_.emplace(id, Action{now_ + seconds, std::move(action)});
  return id;
}

bool SimClock::cancel(Id id) { return actions_.erase(id) > 0; }

void SimClock::tick(double realSeconds) {
  if (ticking_) return;  // a callback that ticks again would reorder time
  ticking_ = true;
  if (std::isfinite(realSeconds) && realSeconds > 0) now_ += realSeconds;
  const Id firstNew = next_;

  std::vector<std::pair<double, Id>> due;
  for (auto& [id, a] : actions_)
    if (id < firstNew && a.due <= now_ + kEpsilon) due.emplace_back(a.due, id);
  std::sort(due.begin(), due.end());

  for (auto& [when, id] : due) {
    auto it = actions_.find(id);
    if (it == actions_.end()) continue;  // cancelled by an earlier action of this tick
    auto fn = std::move(it->second.fn);
    actions_.erase(it);
    if (fn) fn();
  }
  ticking_ = false;
}

}  // namespace adsim
