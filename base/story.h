#pragma once
// The story: one row per scene, in build-index order. The scene table, every way to the next scene, the
// loading screen's target, the music's rule and the autoplayer's end are all read from here, so a new
// scene is one row (and its folder).
#include "base/scene_index.h"

namespace eng {
class Engine;
}

namespace game {

enum class SceneKind {
  Shell,     // splash, menu, loading screen: the game's own music rules
  Recipe,    // a cooking scene: the kitchen tune
  Minigame,  // plays a tune of its own
  Party,     // plays a tune of its own; the story's end
};

struct StoryRow {
  int index;               // build index (the row's place in the table)
  const char* name;        // the name the scene calls itself (the minigames' names carry their brackets)
  const char* file;        // its scene file under content/scenes/
  const char* controller;  // the component the scene cannot go on without (checked at load)
  SceneKind kind;
  int next;  // where the story goes when the scene is done; -1: nowhere fixed (chosen at the time)
};

constexpr int kSceneCount = 14;
constexpr StoryRow kStory[kSceneCount] = {
    {scene::Splash, "Splash", "00_splash", "SplashHandler", SceneKind::Shell, scene::MainMenu},
    {scene::MainMenu, "MainMenu", "01_main_menu", "MainMenu", SceneKind::Shell, scene::CakeBaking},
    {scene::Loading, "Loading", "02_loading", "LoadingScreen", SceneKind::Shell, -1},
    {scene::CakeBaking, "CakeBaking", "03_cake_baking", "CakeBakingScene", SceneKind::Recipe, scene::MiniGamePuzzle},
    {scene::CupCakeBaking, "CupCakeBaking", "04_cupcake_baking", "cupCakeBakingScene", SceneKind::Recipe,
     scene::MiniGameMatchSame},
    {scene::DonutBaking, "DonutBaking", "05_donut_baking", "DonutBakingScene", SceneKind::Recipe, scene::DonutDough},
    {scene::DonutDough, "DonutDough", "06_donut_dough", "DonutDoughScene", SceneKind::Recipe, scene::DonutFrying},
    {scene::DonutFrying, "DonutFrying", "07_donut_frying", "DonutFryingScene", SceneKind::Recipe, scene::DonutDecor},
    {scene::DonutDecor, "DonutDecor", "08_donut_decor", "DonutDecorScene", SceneKind::Recipe,
     scene::MiniGameDifference},
    {scene::MilkShake, "MilkShake", "09_milkshake", "MilkShakeScene", SceneKind::Recipe, scene::Party},
    {scene::MiniGameDifference, "MiniGame(Difference)", "10_minigame_difference", "MinigameDiffernce",
     SceneKind::Minigame, scene::MilkShake},
    {scene::MiniGameMatchSame, "MiniGame(Match Same)", "11_minigame_match_same", "MinigameMatching",
     SceneKind::Minigame, scene::DonutBaking},
    {scene::MiniGamePuzzle, "MiniGame(Puzzle)", "12_minigame_puzzle", "MinigamePuzzle", SceneKind::Minigame,
     scene::CupCakeBaking},
    {scene::Party, "Party", "13_party", "PartyScene", SceneKind::Party, scene::CakeBaking},
};

// The row of a build index; an index outside the table reads as the splash's.
constexpr const StoryRow& storyRow(int index) { return kStory[index < 0 || index >= kSceneCount ? 0 : index]; }
constexpr SceneKind sceneKind(int index) { return storyRow(index).kind; }
constexpr int nextScene(int index) { return storyRow(index).next; }
// The scene the story comes back to after the party (the autoplayer's end of one round).
constexpr int kStoryStart = kStory[scene::Party].next;

// Every change of scene but the splash's passes through the loading screen: writes the target and asks
// for the loading screen; the load takes effect after this frame.
void goThrough(eng::Engine& engine, int buildIndex);
// The story's next step from the scene that is playing (its row's `next`), through the loading screen.
void goToNext(eng::Engine& engine);

// The rows must be in build-index order: a row's index is where code looks for it.
constexpr bool storyInOrder() {
  for (int i = 0; i < kSceneCount; ++i)
    if (kStory[i].index != i) return false;
  return true;
}
static_assert(storyInOrder(), "story rows out of build-index order");

}  // namespace game
