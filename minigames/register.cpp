// Component types of this folder that scene files may name, and the reset of their statics.
#include "app/game.h"
#include "app/statics.h"
#include "engine/content/component_registry.h"
#include "minigames/find_difference/minigame_differnce.h"
#include "minigames/puzzle/drag_puzzle_scene.h"
#include "minigames/puzzle/minigame_puzzle.h"

namespace game {

void registerMinigameComponents() {
  auto& r = eng::ComponentRegistry::global();
  r.addController<MinigameDiffernce>("MinigameDiffernce");
  r.addController<MinigamePuzzle>("MinigamePuzzle");
  r.addController<DragPuzzleScene>("DragPuzzleScene");

  onResetStatics([] {
    MinigameDiffernce::resetStatics();
    MinigamePuzzle::resetStatics();
  });
}

}  // namespace game
