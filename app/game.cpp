#include "app/game.h"

#include <filesystem>

#include "app/grown_up_panel.h"
#include "app/parental_gate.h"
#include "engine/audio/audio_library.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/sprite_catalog.h"

namespace game {

namespace {
// Scene names are the ones the game compares against (the minigames' names carry their brackets).
const SceneEntry kScenes[kSceneCount] = {
    {"Splash", "00_splash", "SplashHandler"},
    {"MainMenu", "01_main_menu", "MainMenu"},
    {"Loading", "02_loading", "LoadingScreen"},
    {"CakeBaking", "03_cake_baking", "CakeBakingScene"},
    {"CupCakeBaking", "04_cupcake_baking", "cupCakeBakingScene"},
    {"DonutBaking", "05_donut_baking", "DonutBakingScene"},
    {"DonutDough", "06_donut_dough", "DonutDoughScene"},
    {"DonutFrying", "07_donut_frying", "DonutFryingScene"},
    {"DonutDecor", "08_donut_decor", "DonutDecorScene"},
    {"MilkShake", "09_milkshake", "MilkShakeScene"},
    {"MiniGame(Difference)", "10_minigame_difference", "MinigameDiffernce"},
    {"MiniGame(Match Same)", "11_minigame_match_same", "MinigameMatching"},
    {"MiniGame(Puzzle)", "12_minigame_puzzle", "MinigamePuzzle"},
    {"Party", "13_party", "PartyScene"},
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
  std::error_code ec;
  std::filesystem::create_directories(config.prefsDir, ec);
  if (ec) eng::Log::error("preference folder " + config.prefsDir + ": " + ec.message());
  s.prefs = std::make_unique<eng::PrefStore>(config.prefsDir + "/prefs.txt");
  GrownUpPanel::applyStoredSetting();

  for (int i = 0; i < kSceneCount; ++i) {
    engine.addScene(i, kScenes[i].name, eng::sceneFromFile(kScenes[i].file, {kScenes[i].controller}));
    engine.setSceneFile(i, kScenes[i].file);
  }
  engine.loadScene(config.startScene);
}

}  // namespace game
