#pragma once
// The tap button of world objects: a press on the object's collider calls the operation `methodName` on
// every component of `targetObject` that has it, with `parameterInt` as its argument, or with none when
// it is -1. Switched off (usually together with the collider) it forwards nothing.
#include <string>

#include "engine/core/component.h"

namespace game {

class MyButton : public eng::Component {
 public:
  eng::ObjectRef targetObject;
  std::string methodName;
  int parameterInt = -1;

  void onPointerDown(const eng::PointerEvent&) override;
  bool takesPresses() const override { return true; }
  // Takes a press that came a moment before it was switched on, in its next frame (if still on then).
  void pressSoon() { pressSoon_ = true; }
  void update(float) override;
  void onDisable() override { pressSoon_ = false; }
  void bindFields(eng::FieldBinder& b) override;
  const char* typeName() const override { return "MyButton"; }

 private:
  bool pressSoon_ = false;
};

}  // namespace game
