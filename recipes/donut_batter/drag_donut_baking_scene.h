#pragma once
// The donut batter's drag controller: every item goes onto the bowl; on the hit the controller and the
// item's box collider both go, so the item can be neither dragged again nor snapped back.
#include "kit/drag_controller.h"

namespace game {

class DragDonutBakingScene : public kit::DragController {
 public:
  const kit::DragTable& table() const override;
  const char* typeName() const override { return "DragDonutBakingScene"; }
};

}  // namespace game
