#pragma once
// The donut dough's drag controller: the cutter goes onto the dough. On the hit only the controller goes;
// the cutter keeps its collider and gets a new controller for the next cut.
#include "kit/drag_controller.h"

namespace game {

class DragDoughMakingScene : public kit::DragController {
 public:
  const kit::DragTable& table() const override;
  const char* typeName() const override { return "DragDoughMakingScene"; }
};

}  // namespace game
