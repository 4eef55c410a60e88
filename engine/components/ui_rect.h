#pragma once
// Size and anchor of a user-interface node, in canvas units. The anchor is a point of the parent's
// rectangle in -1..1 on each axis ((0,0) the centre, (-1,1) the top-left corner); the node's local
// position is measured from it, so a corner button stays in its corner on every aspect.
#include "engine/core/component.h"

namespace eng {

class UiRect : public Component {
 public:
  Vec2 size{100, 100};
  Vec2 anchor{0, 0};
  const char* typeName() const override { return "UiRect"; }
};

// Root of a user-interface tree; canvases draw after the world, by sorting order.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  const char* typeName() const override { return "Canvas"; }
};

}  // namespace eng
