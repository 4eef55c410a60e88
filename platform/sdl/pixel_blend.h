#pragma once
// A texture's pixels blended over the software renderer's target by our own loop, to the pixel SDL 2's
// software blitter draws (its arithmetic, measured texel by texel over every alpha, colour and target
// value): unmodulated, the quick blend of a texture with alpha (a clear texel leaves the target, an opaque
// one is copied, the rest  c * a / 256 + t * (255 - a) / 256  per channel, truncated); modulated by a
// colour or alpha, the general one (modulated, premultiplied and blended with divisions by 255, truncated).
// Runs of clear texels are skipped and runs of opaque ones copied a group at a time, where SDL looks at
// every texel on its own.
#include <cstddef>
#include <cstdint>

namespace plat {

// 32-bit pixels, `pitch` pixels a row.
struct PixelRows {
  uint32_t* pixels = nullptr;
  int pitch = 0;
  uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; }
};

struct BlendStyle {
  uint32_t modulate = 0xFFFFFFFFu;  // 0xAARRGGBB: alpha and colour modulation, none when all ones
  bool targetAlpha = false;         // the target keeps alpha (ARGB8888); else its alpha byte means nothing
};

// Blends w x h texels of `src` (ARGB8888) over as many pixels of `dst` (ARGB8888 or RGB888).
void blendPixels(const uint32_t* src, int srcPitch, const PixelRows& dst, int w, int h, const BlendStyle& style);

// Blends a colour (0xAARRGGBB, not premultiplied) over w x h pixels of `dst` as SDL fills a rectangle
// see-through:  v * (255 - a) / 255 + c * a / 255  per channel, each truncated.
void blendColour(const PixelRows& dst, int w, int h, uint32_t colour, bool targetAlpha);

}  // namespace plat
