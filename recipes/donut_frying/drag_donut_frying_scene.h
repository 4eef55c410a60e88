#pragma once
// The drag controller of the frying scene: either donut into the pan (the object tagged "Tray").
#include "kit/drag_controller.h"

namespace game {

class DragDonutFryingScene : public kit::DragController {
 public:
  const kit::DragTable& table() const override;
  const char* typeName() const override { return "DragDonutFryingScene"; }
};

}  // namespace game
