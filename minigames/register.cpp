// Component types of this folder that scene files may name, and the reset of their statics.
#include "app/game.h"
#include "app/statics.h"
#include "engine/content/component_registry.h"
#include "minigames/puzzle/drag_puzzle_scene.h"
#include "minigames/puzzle/minigame_puzzle.h"

namespace game {

void registerMinigameComponents() {
  auto& r = eng::ComponentRegistry::global();
  r.addController<MinigamePuzzle>("MinigamePuzzle");
  r.addController<DragPuzzleScene>("DragPuzzleScene");

  onResetStatics([] { MinigamePuzzle::resetStatics(); });
}

}  // namespace game
