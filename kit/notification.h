#pragma once
// A list of parameterless callbacks that others may subscribe to; raising it with nobody subscribed does
// nothing. The drag controllers raise one at the end of each press, drag frame and release.
#include <functional>
#include <utility>
#include <vector>

namespace kit {

class Notification {
 public:
  // Returns an id for unsubscribe().
  int subscribe(std::function<void()> fn) {
    subs_.push_back({next_, std::move(fn)});
    return next_++;
  }
  void unsubscribe(int id) {
    for (size_t i = 0; i < subs_.size(); ++i)
      if (subs_[i].first == id) {
        subs_.erase(subs_.begin() + static_cast<long>(i));
        return;
      }
  }
  void raise() {
    // A copy, so a callback may subscribe or unsubscribe while it runs.
    auto list = subs_;
    for (auto& [id, fn] : list)
      if (fn) fn();
  }
  bool empty() const { return subs_.empty(); }

 private:
  std::vector<std::pair<int, std::function<void()>>> subs_;
  int next_ = 1;
};

}  // namespace kit
