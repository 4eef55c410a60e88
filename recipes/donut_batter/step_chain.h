#pragma once
// A chain of steps written flat, top to bottom: each step does its work and returns the tween whose
// completion starts the next step (an empty handle ends the chain there). The chain belongs to `owner`:
// once the owner is gone no further step runs, since every completion is bound to it.
//
//   chain(*this)
//       .then([this] { return kit::moveTo(milk, -0.67f, 2.55f, 0.5f); })
//       .then([this] { kit::setSortingOrder(milk, 13); return kit::rotateTo(milk, -15.786f, 0.5f); })
//       .run();
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/tween/tween_manager.h"

namespace game {

class StepChain {
 public:
  using Step = std::function<eng::TweenHandle()>;
  explicit StepChain(eng::Component& owner) : owner_(owner), steps_(std::make_shared<std::vector<Step>>()) {}

  StepChain& then(Step step) {
    steps_->push_back(std::move(step));
    return *this;
  }
  // Runs the first step now; each completion runs the one after it.
  void run() { runFrom(owner_, steps_, 0); }

 private:
  static void runFrom(eng::Component& owner, std::shared_ptr<std::vector<Step>> steps, size_t i) {
    if (i >= steps->size()) return;
    eng::TweenHandle h = (*steps)[i]();
    if (i + 1 < steps->size() && h.alive()) h.onComplete(owner, [&owner, steps, i] { runFrom(owner, steps, i + 1); });
  }

  eng::Component& owner_;
  std::shared_ptr<std::vector<Step>> steps_;
};

inline StepChain chain(eng::Component& owner) { return StepChain(owner); }

}  // namespace game
