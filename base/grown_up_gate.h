#pragma once
// The way out of the game behind the parental gate, for code below the gate's own layer (the ad
// manager's rate-us link). The gate, which lives above the scenes, installs itself here; until it has,
// nothing opens.
#include <functional>
#include <string>

namespace eng {
class Component;
}

namespace game {

struct GrownUpGate {
  using Guard = void (*)(eng::Component& owner, const std::string& what, std::function<void()> open);
  static inline Guard guard = nullptr;
  // Runs `open` once a grown-up has passed the gate (or at once where the gate is off).
  static void through(eng::Component& owner, const std::string& what, std::function<void()> open) {
    if (guard) guard(owner, what, std::move(open));
  }
};

}  // namespace game
