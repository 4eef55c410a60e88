#include "platform/sdl/triangle_raster.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace plat {

namespace {

constexpr int kFpBits = 1;  // half pixels, as SDL's rasterizer

int cross(const RasterVertex& a, const RasterVertex& b, int cx, int cy) {
  return (b.x2 - a.x2) * (cy - a.y2) - (b.y2 - a.y2) * (cx - a.x2);
}

bool topLeft(const RasterVertex& a, const RasterVertex& b, bool clockwise) {
  if (clockwise) return (a.y2 == b.y2 && a.x2 < b.x2) || b.y2 < a.y2;
  return (a.y2 == b.y2 && b.x2 < a.x2) || a.y2 < b.y2;
}

// n / d rounded towards minus infinity, and what is left (0 <= rest < d for d > 0).
void floorDiv(int64_t n, int64_t d, int64_t& q, int64_t& rest) {
  q = n / d;
  rest = n - q * d;
  if (rest < 0) rest += d, --q;
}

// A texel coordinate along a row: (w0 * a + w1 * b + c) / area, stepped without dividing per pixel.
struct Stepper {
  int64_t q = 0, r = 0, dq = 0, dr = 0, area = 1;
  void start(int64_t n, int64_t step, int64_t a) {
    area = a;
    floorDiv(n, a, q, r);
    floorDiv(step, a, dq, dr);
  }
  void next() {
    q += dq;
    r += dr;
    if (r >= area) r -= area, ++q;
  }
};

// A texel over a target pixel, as SDL blends a modulated texel of a triangle: the modulation and the
// premultiplication truncated, then the target's share of each channel truncated.
uint32_t blendOver(uint32_t texel, uint32_t target, const TexelStyle& style) {
  uint32_t m = style.modulate;
  uint32_t sa = ((texel >> 24) & 0xFF) * (m >> 24) / 255;
  uint32_t sr = ((texel >> 16) & 0xFF) * ((m >> 16) & 0xFF) / 255;
  uint32_t sg = ((texel >> 8) & 0xFF) * ((m >> 8) & 0xFF) / 255;
  uint32_t sb = (texel & 0xFF) * (m & 0xFF) / 255;
  if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
  uint32_t keep = 255 - sa;
  uint32_t dr = sr + keep * ((target >> 16) & 0xFF) / 255;
  uint32_t dg = sg + keep * ((target >> 8) & 0xFF) / 255;
  uint32_t db = sb + keep * (target & 0xFF) / 255;
  uint32_t da = style.targetAlpha ? sa + keep * (target >> 24) / 255 : (target >> 24);
  return (da << 24) | (dr << 16) | (dg << 8) | db;
}

// Narrows [lo, hi) to the pixels x at which an edge function, c at x = x0 and stepping by e, is not negative.
void insideSpan(int c, int e, int x0, int& lo, int& hi) {
  if (e == 0) {
    if (c < 0) hi = lo;
  } else if (e > 0) {
    if (c < 0) lo = std::max(lo, x0 + static_cast<int>((-static_cast<int64_t>(c) + e - 1) / e));
  } else if (c < 0) {
    hi = lo;
  } else {
    hi = std::min(hi, x0 + static_cast<int>(static_cast<int64_t>(c) / -e) + 1);
  }
}

}  // namespace

bool triangleBounds(const RasterVertex t[3], int clipW, int clipH, int& x0, int& y0, int& x1, int& y1) {
  int minX = std::min({t[0].x2, t[1].x2, t[2].x2}), maxX = std::max({t[0].x2, t[1].x2, t[2].x2});
  int minY = std::min({t[0].y2, t[1].y2, t[2].y2}), maxY = std::max({t[0].y2, t[1].y2, t[2].y2});
  x0 = minX >> kFpBits;
  y0 = minY >> kFpBits;
  x1 = x0 + ((maxX - minX) >> kFpBits);
  y1 = y0 + ((maxY - minY) >> kFpBits);
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, clipW), y1 = std::min(y1, clipH);
  return x0 < x1 && y0 < y1;
}

void rasterizeTriangle(const uint32_t* src, int srcPitch, const RasterVertex t[3], int clipW, int clipH,
                       const PixelTarget& dst, const TexelStyle& style) {
  const RasterVertex &d0 = t[0], &d1 = t[1], &d2 = t[2];
  int area = cross(d0, d1, d2.x2, d2.y2);
  if (area == 0) return;
  int rx0, ry0, rx1, ry1;
  if (!triangleBounds(t, clipW, clipH, rx0, ry0, rx1, ry1)) return;
  rx0 = std::max(rx0, dst.originX), ry0 = std::max(ry0, dst.originY);
  rx1 = std::min(rx1, dst.originX + dst.w), ry1 = std::min(ry1, dst.originY + dst.h);
  if (rx0 >= rx1 || ry0 >= ry1) return;
  // The texel coordinates interpolate up to the largest one included: the largest is taken one less.
  int maxU = std::max({t[0].u, t[1].u, t[2].u}), minU = std::min({t[0].u, t[1].u, t[2].u});
  int maxV = std::max({t[0].v, t[1].v, t[2].v}), minV = std::min({t[0].v, t[1].v, t[2].v});
  int u[3], v[3];
  for (int i = 0; i < 3; ++i) {
    u[i] = t[i].u - (maxU > minU && t[i].u == maxU ? 1 : 0);
    v[i] = t[i].v - (maxV > minV && t[i].v == maxV ? 1 : 0);
  }
  bool clockwise = area > 0;
  area = std::abs(area);
  int sign = clockwise ? 1 : -1;
  int e0x = sign * ((d1.y2 - d2.y2) << kFpBits), e1x = sign * ((d2.y2 - d0.y2) << kFpBits),
      e2x = sign * ((d0.y2 - d1.y2) << kFpBits);
  int e0y = sign * ((d2.x2 - d1.x2) << kFpBits), e1y = sign * ((d0.x2 - d2.x2) << kFpBits),
      e2y = sign * ((d1.x2 - d0.x2) << kFpBits);
  int px = (rx0 << kFpBits) + (1 << kFpBits) / 2, py = (ry0 << kFpBits) + (1 << kFpBits) / 2;
  int w0Row = sign * cross(d1, d2, px, py), w1Row = sign * cross(d2, d0, px, py), w2Row = sign * cross(d0, d1, px, py);
  int b0 = topLeft(d1, d2, clockwise) ? 0 : -1, b1 = topLeft(d2, d0, clockwise) ? 0 : -1,
      b2 = topLeft(d0, d1, clockwise) ? 0 : -1;
  int64_t su0 = u[0] - u[2], su1 = u[1] - u[2], sv0 = v[0] - v[2], sv1 = v[1] - v[2];
  int64_t cu = static_cast<int64_t>(u[2]) * area, cv = static_cast<int64_t>(v[2]) * area;
  int64_t stepU = e0x * su0 + e1x * su1, stepV = e0x * sv0 + e1x * sv1;
  const bool plain = style.modulate == 0xFFFFFFFFu;
  for (int y = ry0; y < ry1; ++y, w0Row += e0y, w1Row += e1y, w2Row += e2y) {
    // The row's pixels inside all three edges, found from the edge functions rather than tested one by one.
    int lo = rx0, hi = rx1;
    insideSpan(w0Row + b0, e0x, rx0, lo, hi);
    insideSpan(w1Row + b1, e1x, rx0, lo, hi);
    insideSpan(w2Row + b2, e2x, rx0, lo, hi);
    if (lo >= hi) continue;
    int w0 = w0Row + e0x * (lo - rx0), w1 = w1Row + e1x * (lo - rx0);
    Stepper su, sv;
    su.start(w0 * su0 + w1 * su1 + cu, stepU, area);
    sv.start(w0 * sv0 + w1 * sv1 + cv, stepV, area);
    uint32_t* out = dst.pixels + static_cast<ptrdiff_t>(y - dst.originY) * dst.pitch - dst.originX;
    for (int x = lo; x < hi; ++x, su.next(), sv.next()) {
      uint32_t texel = src[static_cast<ptrdiff_t>(sv.q) * srcPitch + static_cast<ptrdiff_t>(su.q)] | style.setBits;
      uint32_t alpha = texel >> 24;
      // Unmodulated, a clear texel leaves the pixel and an opaque one replaces its colour, exactly as
      // the arithmetic below would.
      if (!plain || (alpha != 0 && alpha != 255))
        out[x] = blendOver(texel, out[x], style);
      else if (alpha == 255)
        out[x] = style.targetAlpha ? texel : (out[x] & 0xFF000000u) | (texel & 0xFFFFFFu);
    }
  }
}

}  // namespace plat
