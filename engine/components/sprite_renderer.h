#pragma once
// A world sprite: drawn at its file's size (viewBox / 100 world units) times the object's scale.
#include "engine/core/component.h"

namespace eng {

class SpriteRenderer : public Component {
 public:
  int sprite = -1;
  Color color;
  int sortingOrder = 0;
  bool flipX = false;
  const char* typeName() const override { return "SpriteRenderer"; }
};

}  // namespace eng
