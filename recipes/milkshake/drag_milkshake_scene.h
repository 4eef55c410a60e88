#pragma once
// The drag controller of the milkshake scene: the shared drag mechanics with the milkshake's table.
#include "kit/drag_controller.h"

namespace game {

class DragMilkShakeScene : public kit::DragController {
 public:
  const kit::DragTable& table() const override;
  const char* typeName() const override { return "DragMilkShakeScene"; }
};

}  // namespace game
