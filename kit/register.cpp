// Component types of this folder that scene files may name.
#include "base/registration.h"
#include "engine/content/component_registry.h"
#include "kit/drag_controller.h"
#include "kit/idle_tap.h"

namespace game {

void registerKitComponents() {
  // The scene variants of the drag controller are added at run time by their scenes; only the plain one
  // may be laid out in a scene.
  eng::ComponentRegistry::global().addController<kit::Drag>("Drag");
  eng::ComponentRegistry::global().addController<kit::IdleTap>("IdleTap");
}

}  // namespace game
