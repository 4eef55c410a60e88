#pragma once
// User-interface elements: picture, text and button. They sit under a Canvas and take their size from
// the object's UiRect.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/render/draw_list.h"

namespace eng {

class Image : public Component {
 public:
  int sprite = -1;  // -1 with solid = true: a plain coloured rectangle
  Color color;
  bool solid = false;
  FillMethod fillMethod = FillMethod::None;
  // Held in 0..1.
  float fillAmount() const { return fill_; }
  void setFillAmount(float f) { fill_ = f < 0 ? 0 : (f > 1 ? 1 : f); }
  // A raycast target catches presses, so the world beneath it gets none (dim overlays, boards).
  bool raycastTarget = false;
  const char* typeName() const override { return "Image"; }

 private:
  float fill_ = 1;
};

class Text : public Component {
 public:
  std::string text;
  float fontSize = 60;  // canvas units
  Color color{0.35f, 0.23f, 0.23f, 1};
  int align = 0;      // -1 left, 0 centre, 1 right
  bool wrap = false;  // wrap at the UiRect width
  const char* typeName() const override { return "Text"; }
};

// A press followed by a release over the button clicks it. A click calls `onClick` and, when set, the
// operation `method` (with `arg`) on `target` through its method table.
class Button : public Component {
 public:
  bool interactable = true;
  ObjectRef target;
  std::string method;
  MethodArg arg;
  std::function<void()> onClick;
  Color pressedTint{0.82f, 0.82f, 0.82f, 1};
  Color disabledTint{0.6f, 0.6f, 0.6f, 0.7f};
  bool pressed() const { return pressed_; }
  int clicks() const { return clicks_; }

  void onPointerDown(const PointerEvent&) override;
  void onPointerDrag(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onDisable() override { pressed_ = false; }
  bool takesPresses() const override { return interactable; }
  // "target" in the scene file; the button's own object when not given.
  void bindFields(FieldBinder& b) override;
  const char* typeName() const override { return "Button"; }
  // Is the canvas point over this button's rectangle?
  bool contains(Vec2 ui) const;

 private:
  bool pressed_ = false;
  bool over_ = false;
  int clicks_ = 0;
};

}  // namespace eng
