#pragma once
// What one frame draws, in screen pixels (y down), in drawing order. The engine fills it; a renderer
// (SDL, or none when headless) draws it. Cleared and refilled every frame without giving back memory.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

struct DrawCmd {
  enum class Kind : uint8_t { Sprite, Text, SolidRect };
  Kind kind = Kind::Sprite;
  int sprite = -1;  // SpriteCatalog id; -1 with Kind::Sprite draws the missing-sprite placeholder
  // Corners of the sprite's rectangle after transform and projection: the sprite's own top-left,
  // top-right, bottom-right, bottom-left, in that order. A rotation about x or y foreshortens them.
  Vec2 corners[4];
  Color color;
  // Image fill: the visible part of the sprite. Horizontal fills from the left, Vertical from the
  // bottom, Radial360 clockwise from the top; fillAmount in 0..1.
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;
  // Text: drawn centred on `corners[0]` when align is 0 (-1 left edge there, 1 right edge there).
  std::string_view text;
  float textPx = 0;  // font height in pixels
  int8_t align = 0;
  float maxWidthPx = 0;  // 0: no wrapping
  // Pixel size the sprite should be rasterized at (the quad's unrotated size on screen).
  float pixelWidth = 0, pixelHeight = 0;
};

struct DrawList {
  Vec2 screen;  // pixels
  Color clear{0.96f, 0.91f, 0.84f, 1};
  std::vector<DrawCmd> cmds;
  void reset(Vec2 screenPx) {
    screen = screenPx;
    cmds.clear();
  }
};

}  // namespace eng
