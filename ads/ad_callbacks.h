#pragma once
// Game callbacks handed to the ad manager outlive the dialog that gave them (the manager keeps the last
// rewarded callbacks until the next request). Wrap them so that they do nothing once their owner
// component is gone, instead of running into freed memory.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace game {

// `fn` runs only while `owner` still exists and is not being destroyed.
inline std::function<void()> whileAlive(const eng::Component& owner, std::function<void()> fn) {
  if (!fn) return {};
  eng::Ref<eng::Component> ref = eng::refTo(&owner);
  return [ref, fn = std::move(fn)] {
    eng::Component* c = ref.get();
    if (!c || c->destroyed() || c->object().destroyPending()) return;
    auto keep = fn;  // the call may replace the stored callback that holds this function
    keep();
  };
}

}  // namespace game
