#pragma once
// A flat script of steps run one after another, so that a chain of tweens reads top to bottom.
//
//   Chain(*this)
//       .tween([this] { return kit::moveY(board, 0, 0.5f); })      // waits for this tween
//       .call([this] { kit::setActive(hint, true); });            // runs at once, then goes on
//
// A `tween` step starts its tweens (any others it starts run alongside, nobody waits for them) and
// returns the one whose completion starts the next step; with no tween (its object is missing) the
// chain goes straight on. An `all` step waits for every tween it returns, for a step after which objects
// change parents: a tween still finishing would otherwise land its local target under the new parent. The chain starts when the builder goes out of scope. Completions belong to
// the owner, so once the owner has gone the rest of the chain never runs.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/tween/tween_manager.h"

namespace game {

class Chain {
 public:
  explicit Chain(eng::Component& owner) : owner_(owner), steps_(std::make_shared<Steps>()) {}
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;
  ~Chain() { run(owner_, steps_, 0); }

  Chain& tween(std::function<eng::TweenHandle()> step) {
    steps_->push_back({std::move(step), nullptr, nullptr});
    return *this;
  }
  Chain& all(std::function<std::vector<eng::TweenHandle>()> step) {
    steps_->push_back({nullptr, nullptr, std::move(step)});
    return *this;
  }
  Chain& call(std::function<void()> step) {
    steps_->push_back({nullptr, std::move(step), nullptr});
    return *this;
  }

 private:
  struct Step {
    std::function<eng::TweenHandle()> tween;
    std::function<void()> call;
    std::function<std::vector<eng::TweenHandle>()> group;
  };
  using Steps = std::vector<Step>;

  static void run(eng::Component& owner, const std::shared_ptr<Steps>& steps, size_t from) {
    for (size_t i = from; i < steps->size(); ++i) {
      Step& s = (*steps)[i];
      if (s.call) {
        s.call();
        continue;
      }
      if (s.group) {
        std::vector<eng::TweenHandle> group = s.group();
        auto left = std::make_shared<int>(0);
        for (eng::TweenHandle& h : group) *left += h.alive() ? 1 : 0;
        if (*left == 0) continue;
        for (eng::TweenHandle& h : group)
          if (h.alive())
            h.onComplete(owner, [&owner, steps, i, left] {
              if (--*left == 0) run(owner, steps, i + 1);
            });
        return;
      }
      eng::TweenHandle h = s.tween();
      if (!h.alive()) continue;
      h.onComplete(owner, [&owner, steps, i] { run(owner, steps, i + 1); });
      return;
    }
  }

  eng::Component& owner_;
  std::shared_ptr<Steps> steps_;
};

}  // namespace game
