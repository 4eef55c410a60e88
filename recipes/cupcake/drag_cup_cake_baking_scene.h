#pragma once
// The drag controller of the cupcake scene: the shared drag mechanics with the cupcake's table.
#include "kit/drag_controller.h"

namespace game {

class DragCupCakeBakingScene : public kit::DragController {
 public:
  const kit::DragTable& table() const override;
  const char* typeName() const override { return "DragCupCakeBakingScene"; }
};

}  // namespace game
