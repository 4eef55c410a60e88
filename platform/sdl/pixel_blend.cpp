#include "platform/sdl/pixel_blend.h"

namespace plat {

namespace {

// Unmodulated, a texel of alpha 1 to 254: red and blue (and green and alpha) two lanes at a time. The
// texel's own alpha share,  a * 255 / 256,  is a - 1; no lane carries into the next.
inline uint32_t blendQuick(uint32_t s, uint32_t d) {
  uint32_t a = s >> 24, keep = 255 - a;
  uint32_t rb = (((s & 0xFF00FFu) * a) >> 8 & 0xFF00FFu) + (((d & 0xFF00FFu) * keep) >> 8 & 0xFF00FFu);
  uint32_t ga = (((d >> 8) & 0xFF00FFu) * keep) >> 8 & 0xFF00FFu;
  uint32_t g = ((((s >> 8) & 0xFFu) * a) >> 8) + (ga & 0xFFu);
  return rb | g << 8 | (a - 1 + (ga >> 16)) << 24;
}

// Modulated: each channel modulated, then premultiplied when see-through, then blended, all truncated.
inline uint32_t blendModulated(uint32_t s, uint32_t d, uint32_t m, bool targetAlpha) {
  uint32_t sa = (s >> 24) * (m >> 24) / 255;
  uint32_t sr = ((s >> 16) & 0xFFu) * ((m >> 16) & 0xFFu) / 255;
  uint32_t sg = ((s >> 8) & 0xFFu) * ((m >> 8) & 0xFFu) / 255;
  uint32_t sb = (s & 0xFFu) * (m & 0xFFu) / 255;
  if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
  uint32_t keep = 255 - sa;
  uint32_t dr = sr + keep * ((d >> 16) & 0xFFu) / 255;
  uint32_t dg = sg + keep * ((d >> 8) & 0xFFu) / 255;
  uint32_t db = sb + keep * (d & 0xFFu) / 255;
  uint32_t da = targetAlpha ? sa + keep * (d >> 24) / 255 : 0;
  return da << 24 | dr << 16 | dg << 8 | db;
}

void quickRow(const uint32_t* s, uint32_t* d, int w) {
  int x = 0;
  // Four texels at a time: all clear leaves them, all opaque copies them.
  for (; x + 4 <= w; x += 4) {
    uint32_t any = s[x] | s[x + 1] | s[x + 2] | s[x + 3], all = s[x] & s[x + 1] & s[x + 2] & s[x + 3];
    if (any < 0x01000000u) continue;
    if (all >= 0xFF000000u) {
      d[x] = s[x], d[x + 1] = s[x + 1], d[x + 2] = s[x + 2], d[x + 3] = s[x + 3];
      continue;
    }
    for (int i = x; i < x + 4; ++i) {
      uint32_t a = s[i] >> 24;
      if (a == 255)
        d[i] = s[i];
      else if (a != 0)
        d[i] = blendQuick(s[i], d[i]);
    }
  }
  for (; x < w; ++x) {
    uint32_t a = s[x] >> 24;
    if (a == 255)
      d[x] = s[x];
    else if (a != 0)
      d[x] = blendQuick(s[x], d[x]);
  }
}

void modulatedRow(const uint32_t* s, uint32_t* d, int w, uint32_t m, bool targetAlpha) {
  int x = 0;
  for (; x + 4 <= w; x += 4) {
    if ((s[x] | s[x + 1] | s[x + 2] | s[x + 3]) < 0x01000000u) continue;  // clear texels change nothing
    for (int i = x; i < x + 4; ++i) d[i] = blendModulated(s[i], d[i], m, targetAlpha);
  }
  for (; x < w; ++x)
    if (s[x] >= 0x01000000u) d[x] = blendModulated(s[x], d[x], m, targetAlpha);
}

}  // namespace

void blendPixels(const uint32_t* src, int srcPitch, const PixelRows& dst, int w, int h, const BlendStyle& style) {
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = src + static_cast<std::ptrdiff_t>(y) * srcPitch;
    if (style.modulate == 0xFFFFFFFFu)
      quickRow(s, dst.row(y), w);
    else
      modulatedRow(s, dst.row(y), w, style.modulate, style.targetAlpha);
  }
}

}  // namespace plat
