// Component types of this folder that scene files may name, and the reset of their statics.
#include "base/registration.h"
#include "base/statics.h"
#include "engine/content/component_registry.h"
#include "minigames/find_difference/minigame_differnce.h"
#include "minigames/match_same/minigame_matching.h"
#include "minigames/match_same/object_click.h"
#include "minigames/puzzle/drag_puzzle_scene.h"
#include "minigames/puzzle/minigame_puzzle.h"

namespace game {

void registerMinigameComponents() {
  auto& r = eng::ComponentRegistry::global();
  r.addController<MinigameDiffernce>("MinigameDiffernce");
  r.addController<MinigameMatching>("MinigameMatching");
  r.addController<ObjectClick>("ObjectClick");
  r.addController<MinigamePuzzle>("MinigamePuzzle");
  r.addController<DragPuzzleScene>("DragPuzzleScene");

  onResetStatics([] {
    MinigameMatching::resetStatics();
    ObjectClick::instance = nullptr;
    MinigamePuzzle::resetStatics();
  });
}

}  // namespace game
