#pragma once
// Puts the game into an engine: content root, component types, the scene table, stored preferences.
// The executable, the tests and the autoplayer all start the game through here.
#include <memory>
#include <string>

namespace eng {
class Engine;
class PrefStore;
}  // namespace eng

namespace game {

struct GameConfig {
  std::string contentRoot;  // folder holding scenes/, sprites/, sounds/, clips/, particles/
  std::string prefsDir;     // folder of the preference file (created if missing)
  int startScene = 0;
  // The parental gate before every way out of the game; a release may turn it off.
  bool parentalGate = true;
};

// Services shared by the game's controllers for the life of the process.
struct Services {
  eng::Engine* engine = nullptr;
  std::unique_ptr<eng::PrefStore> prefs;
  std::string prefsDir;
  static Services& get();
};

// Registers every component type (once per process) and the fourteen scenes, opens the preference
// store, and requests the start scene.
void installGame(eng::Engine& engine, const GameConfig& config);

// The scene table: build index -> scene name (as the scenes call themselves) and content file.
struct SceneEntry {
  const char* name;
  const char* file;
  const char* controller;  // the component the scene cannot go on without (checked at load)
};
constexpr int kSceneCount = 14;
const SceneEntry& sceneEntry(int buildIndex);

// Each game folder registers its component types here (defined in that folder's register.cpp).
void registerAppComponents();
void registerAdsComponents();
void registerKitComponents();
void registerRecipeComponents();
void registerMinigameComponents();

}  // namespace game
