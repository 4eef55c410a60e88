#pragma once
// Scene 0. Asks for the app-open advertisement a moment after start, shows it 6 s later if it has
// arrived, and 1 s after that goes straight to the main menu (the only direct load besides the
// loading screen's). All waits are in game time, so time spent behind a full-screen ad does not count.
#include "engine/core/component.h"

namespace game {

class SplashHandler : public eng::Component {
 public:
  void start() override;
  const char* typeName() const override { return "SplashHandler"; }
};

}  // namespace game
