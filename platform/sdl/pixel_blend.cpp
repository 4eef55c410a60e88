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

// x / 255 for x up to 255 * 255, without dividing; in two 16-bit lanes at once.
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }
inline uint32_t div255Lanes(uint32_t x) { return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu; }

// Modulated: each channel modulated, then premultiplied (which leaves an opaque one as it is), then
// blended, all truncated; a clear texel leaves the pixel as it is.
template <bool kTinted, bool kTargetAlpha>
inline uint32_t blendModulated(uint32_t s, uint32_t d, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma) {
  uint32_t sa = div255((s >> 24) * ma);
  uint32_t rb = s & 0x00FF00FFu, g = (s >> 8) & 0xFFu;
  if (kTinted) rb = div255(((s >> 16) & 0xFFu) * mr) << 16 | div255((s & 0xFFu) * mb), g = div255(g * mg);
  uint32_t keep = 255 - sa;
  rb = div255Lanes(rb * sa) + div255Lanes((d & 0x00FF00FFu) * keep);
  g = div255(g * sa) + div255(((d >> 8) & 0xFFu) * keep);
  uint32_t da = kTargetAlpha ? sa + div255((d >> 24) * keep) : 0;
  return s >= 0x01000000u ? da << 24 | g << 8 | rb : d;
}

// Without branches in the loop, so that the compiler can blend several texels at once.
template <bool kTinted, bool kTargetAlpha>
void modulatedRow(const uint32_t* s, uint32_t* d, int w, uint32_t m) {
  uint32_t mr = (m >> 16) & 0xFFu, mg = (m >> 8) & 0xFFu, mb = m & 0xFFu, ma = m >> 24;
  for (int x = 0; x < w; ++x) d[x] = blendModulated<kTinted, kTargetAlpha>(s[x], d[x], mr, mg, mb, ma);
}

using RowBlend = void (*)(const uint32_t*, uint32_t*, int, uint32_t);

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

}  // namespace

void blendPixels(const uint32_t* src, int srcPitch, const PixelRows& dst, int w, int h, const BlendStyle& style) {
  const uint32_t m = style.modulate;
  const bool tinted = (m & 0xFFFFFFu) != 0xFFFFFFu;
  RowBlend modulated = tinted ? (style.targetAlpha ? modulatedRow<true, true> : modulatedRow<true, false>)
                              : (style.targetAlpha ? modulatedRow<false, true> : modulatedRow<false, false>);
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = src + static_cast<std::ptrdiff_t>(y) * srcPitch;
    if (m == 0xFFFFFFFFu)
      quickRow(s, dst.row(y), w);
    else
      modulated(s, dst.row(y), w, m);
  }
}

void blendColour(const PixelRows& dst, int w, int h, uint32_t colour, bool targetAlpha) {
  uint32_t a = colour >> 24, keep = 255 - a;
  uint32_t rb = div255(((colour >> 16) & 0xFFu) * a) << 16 | div255((colour & 0xFFu) * a);
  uint32_t g = div255(((colour >> 8) & 0xFFu) * a);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = dst.row(y);
    for (int x = 0; x < w; ++x) {
      uint32_t v = row[x];
      uint32_t out = (div255Lanes((v & 0x00FF00FFu) * keep) + rb) | (div255(((v >> 8) & 0xFFu) * keep) + g) << 8;
      row[x] = out | (targetAlpha ? (div255((v >> 24) * keep) + a) << 24 : v & 0xFF000000u);
    }
  }
}

}  // namespace plat
