// Component types of this folder that scene files may name, and the reset of their statics.
#include "app/game.h"
#include "app/statics.h"
#include "engine/content/component_registry.h"
#include "minigames/find_difference/minigame_differnce.h"
#include "minigames/match_same/minigame_matching.h"
#include "minigames/match_same/object_click.h"

namespace game {

void registerMinigameComponents() {
  auto& r = eng::ComponentRegistry::global();
  r.addController<MinigameDiffernce>("MinigameDiffernce");
  r.addController<MinigameMatching>("MinigameMatching");
  r.addController<ObjectClick>("ObjectClick");

  onResetStatics([] {
    MinigameDiffernce::resetStatics();
    MinigameMatching::resetStatics();
    ObjectClick::instance = nullptr;
  });
}

}  // namespace game
