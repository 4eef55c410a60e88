#pragma once
// Textured triangles sampled exactly as SDL 2's software renderer samples them (half-pixel fixed point,
// the top-left rule, the nearest texel by integer interpolation), written without blending into a
// 32-bit buffer. The renderer draws a large turned picture this way into a scratch texture and blends that
// in one copy: SDL's own path blends texel by texel through its slowest blitter, many times slower.
#include <cstdint>

namespace plat {

// One vertex as SDL's software renderer keeps it: the position in half pixels, the texel it maps to.
struct RasterVertex {
  int x2 = 0, y2 = 0;  // (int)(output pixels) * 2
  int u = 0, v = 0;    // (int)(uv * texture size)
};

struct PixelTarget {
  uint32_t* pixels = nullptr;
  int w = 0, h = 0, pitch = 0;   // pitch in pixels
  int originX = 0, originY = 0;  // the output pixel at pixels[0]
};

// The output pixels the triangle covers, clipped to [0, clipW) x [0, clipH): false when none.
bool triangleBounds(const RasterVertex t[3], int clipW, int clipH, int& x0, int& y0, int& x1, int& y1);

// How texels are drawn: ORed with `setBits` (full alpha for a texture without it), modulated by a
// colour (0xAARRGGBB), then blended over what the target holds, with SDL's own arithmetic for a blended
// textured triangle, so the result is the pixel SDL would draw. `targetAlpha`: the target keeps alpha.
struct TexelStyle {
  uint32_t setBits = 0;
  uint32_t modulate = 0xFFFFFFFFu;
  bool targetAlpha = false;
};

// Draws the texels of triangle `t` (ARGB8888 texture `src`, `srcPitch` pixels a row) over the pixels it
// covers in `dst`, clipped to [0, clipW) x [0, clipH) of the output and to the target.
void rasterizeTriangle(const uint32_t* src, int srcPitch, const RasterVertex t[3], int clipW, int clipH,
                       const PixelTarget& dst, const TexelStyle& style);

}  // namespace plat
