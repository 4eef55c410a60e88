// Component types of the application shell that scene files may name.
#include "app/game.h"
#include "engine/content/component_registry.h"

namespace game {

void registerAppComponents() {}

}  // namespace game
