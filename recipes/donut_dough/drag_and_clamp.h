#pragma once
// The rolling pin's drag: the pin follows the finger up and down only, held between minY and maxY, and
// measures the rolling. Each frame in which the pin has travelled more than fillThreshold from the last
// counted place counts one step of 0.005: the progress image fills, the dough grows from minScale to
// maxScale, and the pin's rolling sound and animation run (only in counting frames). When the image is
// full the pin bounces away to the right and the scene goes on (DonutDoughScene::doughRoller).
#include "engine/components/ui_elements.h"
#include "engine/core/component.h"

namespace game {

class DragAndClamp : public eng::Component {
 public:
  bool isDragging = false;
  eng::Vec3 offset{};            // the pin's world place minus the finger's world point at the press
  eng::Vec3 previousPosition{};  // the pin's world place at the press and at every counted step
  float minY = -5, maxY = 5;     // world Y range of the pin
  eng::Ref<eng::Image> fillImage;
  eng::ObjectRef dough;
  float fillAmount = 0;  // 0 to 1; never goes down
  float fillThreshold = 0.1f;
  float minScale = 1, maxScale = 2;  // the dough's scale at progress 0 and 1

  void onPointerDown(const eng::PointerEvent& e) override;
  void onPointerDrag(const eng::PointerEvent& e) override;
  void onPointerUp(const eng::PointerEvent& e) override;
  bool takesPresses() const override { return true; }
  void update(float dt) override;
  void bindFields(eng::FieldBinder& b) override;
  const char* typeName() const override { return "DragAndClamp"; }

 private:
  void switchRolling(bool on);
  void rollAway();
  eng::Vec3 finger_{};  // the finger's latest world point (depth 0)
  // Play without dragging: a tap on the pin rolls one stroke by itself, to the far end of its range, as
  // a finger would at kStrokeSpeed.
  static constexpr float kStrokeSpeed = 9;  // world units per second
  float pressY_ = 0;
  bool stroking_ = false;
  float strokeTo_ = 0;
};

}  // namespace game
