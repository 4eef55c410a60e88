#include "app/game.h"

#include <filesystem>

#include "app/grown_up_panel.h"
#include "app/parental_gate.h"
#include "engine/audio/audio_library.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs_folder.h"
#include "engine/render/sprite_catalog.h"

namespace game {

namespace {
// Scene names are the ones the game compares against (the minigames' names carry their brackets).
const SceneEntry kScenes[kSceneCount] = {
    {"Splash", "00_splash"},
    {"MainMenu", "01_main_menu"},
    {"Loading", "02_loading"},
    {"CakeBaking", "03_cake_baking"},
    {"CupCakeBaking", "04_cupcake_baking"},
    {"DonutBaking", "05_donut_baking"},
    {"DonutDough", "06_donut_dough"},
    {"DonutFrying", "07_donut_frying"},
    {"DonutDecor", "08_donut_decor"},
    {"MilkShake", "09_milkshake"},
    {"MiniGame(Difference)", "10_minigame_difference"},
    {"MiniGame(Match Same)", "11_minigame_match_same"},
    {"MiniGame(Puzzle)", "12_minigame_puzzle"},
    {"Party", "13_party"},
};

}  // namespace

const SceneEntry& sceneEntry(int i) { return kScenes[i < 0 || i >= kSceneCount ? 0 : i]; }

Services& Services::get() {
  static Services s;
  return s;
}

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

  for (int i = 0; i < kSceneCount; ++i) {
    engine.addScene(i, kScenes[i].name, eng::sceneFromFile(kScenes[i].file));
    engine.setSceneFile(i, kScenes[i].file);
  }
  engine.loadScene(config.startScene);
}

}  // namespace game
