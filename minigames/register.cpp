// Component types of this folder that scene files may name, and the reset of their statics.
#include "app/game.h"
#include "app/statics.h"
#include "engine/content/component_registry.h"
#include "minigames/find_difference/minigame_differnce.h"

namespace game {

void registerMinigameComponents() {
  auto& r = eng::ComponentRegistry::global();
  r.addController<MinigameDiffernce>("MinigameDiffernce");

  onResetStatics([] { MinigameDiffernce::resetStatics(); });
}

}  // namespace game
