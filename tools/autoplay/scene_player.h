#pragma once
// Scene players: what the autoplayer does in one kind of scene that the generic player cannot guess.
//
// The generic player (autoplayer.cpp) follows the recipe frame: it drags the object whose drag
// controller is waiting to the controller's target, taps an appliance that is switched on, chooses an
// option of the decoration layer on show and taps its next button, and taps Play, level-complete and
// advertisement answers. A minigame (pieces dropped onto outlines, objects tapped into a bar, spots
// tapped) teaches the autoplayer its scene with a player of its own, in one file of this folder:
//
//   // tools/autoplay/puzzle_player.cpp
//   namespace tools {
//   namespace {
//   class PuzzlePlayer : public ScenePlayer {
//     bool decide(Autoplayer& a) override {
//       ... find the next piece and its outline; a.drag(from, to, "piece 3") ... return true;
//     }
//   };
//   const ScenePlayerRegistration registered{game::scene::MiniGamePuzzle,
//                                            [] { return std::make_unique<PuzzlePlayer>(); }};
//   }  // namespace
//   }  // namespace tools
//
// Registration is by scene build index or by the type name of a controller component in the scene
// ("MinigamePuzzle"). The player is made fresh on each entry of its scene. Its decide() is asked first,
// every time the autoplayer is free; when it returns false the generic player goes on (so a minigame's
// level-complete tap, advertisements and the settings-free buttons still work without code).
#include <functional>
#include <memory>
#include <string>

namespace tools {

class Autoplayer;

class ScenePlayer {
 public:
  virtual ~ScenePlayer() = default;
  // Queues one gesture through `a.tap` or `a.drag` and returns true, or returns false for nothing to do.
  virtual bool decide(Autoplayer& a) = 0;
};

using ScenePlayerFactory = std::function<std::unique_ptr<ScenePlayer>()>;

struct ScenePlayerRegistration {
  ScenePlayerRegistration(int sceneBuildIndex, ScenePlayerFactory make);
  ScenePlayerRegistration(const char* controllerType, ScenePlayerFactory make);
};

// The player registered for a scene (by index first, then by any controller type present), or null.
std::unique_ptr<ScenePlayer> makeScenePlayer(int sceneBuildIndex,
                                             const std::function<bool(const std::string&)>& hasType);

}  // namespace tools
