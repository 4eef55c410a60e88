#pragma once
// The drag controller of the cake scene: the shared drag mechanics with the cake's table.
#include "kit/drag_controller.h"

namespace game {

class DragCakeBakingScene : public kit::DragController {
 public:
  const kit::DragTable& table() const override;
  const char* typeName() const override { return "DragCakeBakingScene"; }
};

}  // namespace game
