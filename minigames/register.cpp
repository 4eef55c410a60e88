// Component types of this folder that scene files may name, and the reset of their statics.
#include "app/game.h"
#include "app/statics.h"
#include "engine/content/component_registry.h"
#include "minigames/match_same/minigame_matching.h"
#include "minigames/match_same/object_click.h"

namespace game {

void registerMinigameComponents() {
  auto& r = eng::ComponentRegistry::global();
  r.addController<MinigameMatching>("MinigameMatching");
  r.addController<ObjectClick>("ObjectClick");

  onResetStatics([] {
    MinigameMatching::resetStatics();
    ObjectClick::instance = nullptr;
  });
}

}  // namespace game
