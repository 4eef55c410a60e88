#pragma once
// A scene's drag table names objects by tag (the puzzle's pieces by name): the things the child drags and
// the targets they are dropped on. A tag misspelt in the scene file leaves a step that can never be done
// and a child with nothing to do, so a scene controller checks its table when its fields are bound
// (the whole scene exists then): each tag no object of the scene carries, active or not, is reported.
#include "engine/content/field_binder.h"
#include "kit/drag_controller.h"

namespace kit {

void checkDragTable(eng::Engine& e, eng::FieldBinder& b, const DragTable& table);

template <class DragType>
void checkDragTable(eng::Engine& e, eng::FieldBinder& b) {
  const DragType rows{};  // only its table is read: the controller is never added to an object
  checkDragTable(e, b, rows.table());
}

}  // namespace kit
