#pragma once
// Puts the game into an engine: content root, component types, the scene table, stored preferences.
// The executable, the tests and the autoplayer all start the game through here.
#include <string>

#include "base/services.h"
#include "base/story.h"

namespace eng {
class Engine;
}  // namespace eng

namespace game {

struct GameConfig {
  std::string contentRoot;  // folder holding scenes/, sprites/, sounds/, clips/, particles/
  std::string prefsDir;     // folder of the preference file (created if missing)
  int startScene = 0;
  // The parental gate before every way out of the game; a release may turn it off.
  bool parentalGate = true;
};

// Registers every component type (once per process) and the story's scenes, opens the preference
// store, and requests the start scene.
void installGame(eng::Engine& engine, const GameConfig& config);

}  // namespace game
