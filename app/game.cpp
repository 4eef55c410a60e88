#include "app/game.h"

#include <filesystem>

#include "app/grown_up_panel.h"
#include "app/parental_gate.h"
#include "base/grown_up_gate.h"
#include "base/registration.h"
#include "base/scene_index.h"
#include "engine/audio/audio_library.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs_folder.h"
#include "engine/render/sprite_catalog.h"

namespace game {

void installGame(eng::Engine& engine, const GameConfig& config) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    registerAppComponents();
    registerAdsComponents();
    registerKitComponents();
    registerRecipeComponents();
    registerMinigameComponents();
  }
  ParentalGate::enabled = config.parentalGate;
  GrownUpGate::guard = &ParentalGate::guard;  // the ad manager's links go out through it
  engine.sprites().setContentRoot(config.contentRoot);
  engine.audio().setContentRoot(config.contentRoot);

  Services& s = Services::get();
  s.engine = &engine;
  s.prefsDir = config.prefsDir;
  // The game goes on without the folder, its preferences in memory (the store reports the writes that fail).
  if (std::string problem = eng::makeFolder(config.prefsDir); !problem.empty())
    eng::Log::error("preference folder " + config.prefsDir + " " + problem +
                    "; preferences are kept for this run only");
  s.prefs = std::make_unique<eng::PrefStore>((std::filesystem::path(config.prefsDir) / "prefs.txt").string());
  GrownUpPanel::applyStoredSetting();

  for (const StoryRow& row : kStory) {
    engine.addScene(row.index, row.name, eng::sceneFromFile(row.file, {row.controller}));
    engine.setSceneFile(row.index, row.file);
  }
  // The loading screen comes between every two scenes: its pictures stay, so its first frames make none.
  engine.keepPicturesBetweenVisits(scene::Loading);
  engine.loadScene(config.startScene);
}

}  // namespace game
