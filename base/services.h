#pragma once
// Services shared by the game's controllers for the life of the process: the engine the game was
// installed into and its preference store.
#include <memory>
#include <string>

namespace eng {
class Engine;
class PrefStore;
}  // namespace eng

namespace game {

struct Services {
  eng::Engine* engine = nullptr;
  std::unique_ptr<eng::PrefStore> prefs;
  std::string prefsDir;
  static Services& get();
};

}  // namespace game
