// Component types of this folder that scene files may name.
#include "app/game.h"
#include "engine/content/component_registry.h"

namespace game {

void registerKitComponents() {}

}  // namespace game
