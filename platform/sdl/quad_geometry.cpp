/*
 * Turns a projected quad into textured triangles for its fill, cuts triangles to suit a software
 * rasterizer, and sorts out quads that can be dropped or drawn as a plain copy. Fills are laid out
 * in the unit square of texture coordinates and quadPoint maps them to the screen, so position and
 * texture coordinate stay paired through clipping and splitting. No state is kept between calls:
 * buildFillTriangles restarts its output, while clipAndSplitForSoftware appends.
 */
#include "platform/sdl/quad_geometry.h"

#include <algorithm>
#include <cmath>

namespace plat {
using eng::Vec2;

Vec2 quadPoint(const Vec2 c[4], Vec2 uv) {
  Vec2 top = c[0] + (c[1] - c[0]) * uv.x;
  Vec2 bottom = c[3] + (c[2] - c[3]) * uv.x;
  return top + (bottom - top) * uv.y;
}

namespace {

void addTriangle(const Vec2 c[4], Vec2 a, Vec2 b, Vec2 d, QuadTriangles& out) {
  for (Vec2 uv : {a, b, d}) out.v[out.count++] = {quadPoint(c, uv), uv};
}

void addRect(const Vec2 c[4], Vec2 uvMin, Vec2 uvMax, QuadTriangles& out) {
  Vec2 tl = uvMin, tr{uvMax.x, uvMin.y}, br = uvMax, bl{uvMin.x, uvMax.y};
  addTriangle(c, tl, tr, br, out);
  addTriangle(c, tl, br, bl, out);
}

// Where a ray from the centre at `deg` (clockwise from the top) leaves the unit square.
Vec2 rimPoint(float deg) {
  float r = deg * eng::kDegToRad;
  float dx = std::sin(r), dy = -std::cos(r);
  // Scales the direction until its larger component is half the square's side. At 45 degrees both
  // are about 0.707, so s is about 0.707 and the point is the corner (1, 0).
  float s = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
  return {0.5f + dx * s, 0.5f + dy * s};
}

}  // namespace

void buildFillTriangles(const Vec2 c[4], eng::FillMethod fill, float amount, QuadTriangles& out) {
  out.count = 0;
  if (!(amount > 0)) return;  // also catches NaN
  float t = std::min(amount, 1.0f);
  switch (fill) {
    case eng::FillMethod::Horizontal:
      addRect(c, {0, 0}, {t, 1}, out);
      return;
    case eng::FillMethod::Vertical:
      addRect(c, {0, 1 - t}, {1, 1}, out);
      return;
    case eng::FillMethod::Radial360: {
      if (t >= 1) break;
      // A fan around the centre: from the top, through each corner passed, to the end angle. Corners sit at
      // 45, 135, 225 and 315 degrees in the sprite's own (normalised) frame whatever its aspect.
      float end = 360 * t;
      Vec2 centre{0.5f, 0.5f};
      Vec2 prev = rimPoint(0);
      for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // A corner exactly at the end angle is left to the closing triangle, which avoids an empty
        // one. An amount of 0.5 ends at 180 degrees: corners 45 and 135 are passed, giving three
        // triangles.
        if (corner >= end) break;
        Vec2 p = rimPoint(corner);
        addTriangle(c, centre, prev, p, out);
        prev = p;
      }
      addTriangle(c, centre, prev, rimPoint(end), out);
      return;
    }
    case eng::FillMethod::None:
      break;
  }
  addRect(c, {0, 0}, {1, 1}, out);
}

namespace {

float twiceArea(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) {
  return std::fabs((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) - (b.pos.y - a.pos.y) * (c.pos.x - a.pos.x));
}

QuadVertex lerp(const QuadVertex& a, const QuadVertex& b, float t) {
  return {a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t};
}

void split(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, float maxArea, int depth,
           std::vector<QuadVertex>& out) {
  // Each level quarters the area. The depth limit ends the recursion even for a NaN area, which
  // fails the comparison.
  if (depth == 0 || twiceArea(a, b, c) <= maxArea) {
    out.insert(out.end(), {a, b, c});
    return;
  }
  QuadVertex ab = lerp(a, b, 0.5f), bc = lerp(b, c, 0.5f), ca = lerp(c, a, 0.5f);
  split(a, ab, ca, maxArea, depth - 1, out);
  split(ab, b, bc, maxArea, depth - 1, out);
  split(ca, bc, c, maxArea, depth - 1, out);
  split(ab, bc, ca, maxArea, depth - 1, out);
}

// Sutherland-Hodgman against one side; texture coordinates interpolate linearly along each edge.
int clipSide(const QuadVertex* in, int n, QuadVertex* out, int axis, float limit, bool keepBelow) {
  auto inside = [&](const QuadVertex& v) {
    float p = axis == 0 ? v.pos.x : v.pos.y;
    return keepBelow ? p <= limit : p >= limit;
  };
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const QuadVertex& cur = in[i];
    const QuadVertex& next = in[(i + 1) % n];
    bool ci = inside(cur), ni = inside(next);
    if (ci) out[m++] = cur;
    // The ends lie on different sides of the limit, so pn - pc cannot be zero.
    if (ci != ni) {
      float pc = axis == 0 ? cur.pos.x : cur.pos.y, pn = axis == 0 ? next.pos.x : next.pos.y;
      out[m++] = lerp(cur, next, (limit - pc) / (pn - pc));
    }
  }
  return m;
}

}  // namespace

// With a 2048-texel texture the limit is 2^28 / 2048 = 131072. Half of a 1280 x 720 rectangle has
// twice-area 921600, so it is split twice, through 230400 to 57600, into 16 triangles.
void clipAndSplitForSoftware(const QuadVertex* tris, int count, Vec2 target, int textureSize,
                             std::vector<QuadVertex>& out) {
  // 2^31 / 4 (half-pixel fixed point squared) / texture size, with a safety factor of 2.
  float maxArea = static_cast<float>((1u << 28) / static_cast<unsigned>(std::max(textureSize, 1)));
  for (int t = 0; t + 2 < count; t += 3) {
    // Clipping a convex polygon against one side adds at most one corner, so four sides make at
    // most 3 + 4 = 7.
    QuadVertex a[10], b[10];
    a[0] = tris[t], a[1] = tris[t + 1], a[2] = tris[t + 2];
    int n = 3;
    // The sides lie one pixel outside the target, which keeps the cut edges out of the picture.
    n = clipSide(a, n, b, 0, -1, false);
    n = clipSide(b, n, a, 0, target.x + 1, true);
    n = clipSide(a, n, b, 1, -1, false);
    n = clipSide(b, n, a, 1, target.y + 1, true);
    for (int i = 1; i + 1 < n; ++i) split(a[0], a[i], a[i + 1], maxArea, 8, out);
  }
}

bool farOffTarget(const Vec2 c[4], Vec2 target) {
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 0; i < 4; ++i) {
    if (!(std::fabs(c[i].x) <= kFarPixels && std::fabs(c[i].y) <= kFarPixels)) return true;  // NaN as well
    x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
  }
  // Compares bounding boxes, so a slanted quad that only passes near a corner of the target is
  // kept.
  return x1 < 0 || y1 < 0 || x0 > target.x || y0 > target.y;
}

bool isUprightRect(const Vec2 c[4]) {
  constexpr float eps = 0.01f;
  return std::fabs(c[0].y - c[1].y) < eps && std::fabs(c[3].y - c[2].y) < eps && std::fabs(c[0].x - c[3].x) < eps &&
         std::fabs(c[1].x - c[2].x) < eps && c[1].x > c[0].x && c[3].y > c[0].y;
}

// Sides shorter than eps are refused, as their direction could be mere rounding. An unmirrored
// rectangle also returns 0, though its corners are copied to upright.
int mirroredRect(const Vec2 c[4], Vec2 upright[4]) {
  constexpr float eps = 0.01f;
  bool rect = std::fabs(c[0].y - c[1].y) < eps && std::fabs(c[3].y - c[2].y) < eps &&
              std::fabs(c[0].x - c[3].x) < eps && std::fabs(c[1].x - c[2].x) < eps &&
              std::fabs(c[1].x - c[0].x) >= eps && std::fabs(c[3].y - c[0].y) >= eps;
  if (!rect) return 0;
  // Corners (100,0), (0,0), (0,50), (100,50) give 1, and the order 1, 0, 3, 2 puts (0,0) first.
  int mirror = (c[1].x < c[0].x ? 1 : 0) | (c[3].y < c[0].y ? 2 : 0);
  // The corner that is the picture's top-left on screen, then round the rectangle as an upright one.
  static constexpr int kOrder[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1}};
  for (int i = 0; i < 4; ++i) upright[i] = c[kOrder[mirror][i]];
  return mirror;
}

}  // namespace plat
