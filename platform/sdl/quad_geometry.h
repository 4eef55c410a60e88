#pragma once
// Triangles for one sprite quad with its image fill, in screen pixels and texture coordinates.
// The quad's corners come already projected (TL, TR, BR, BL). The projection is orthographic, so a
// rotated rectangle stays a parallelogram and an affine mapping per triangle is exact.
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace plat {

struct QuadVertex {
  eng::Vec2 pos;
  eng::Vec2 uv;
};

// Worst case is the radial fan: centre plus 6 rim points -> 5 triangles.
struct QuadTriangles {
  static constexpr int kMax = 15;
  QuadVertex v[kMax];
  int count = 0;  // a multiple of 3
};

// Point of the quad at texture coordinate (u, v) (0,0 = top-left, 1,1 = bottom-right).
eng::Vec2 quadPoint(const eng::Vec2 corners[4], eng::Vec2 uv);

// Horizontal fills from the left, Vertical from the bottom, Radial360 clockwise from the top (in the sprite's
// own frame). An amount <= 0 gives no triangles.
void buildFillTriangles(const eng::Vec2 corners[4], eng::FillMethod fill, float amount, QuadTriangles& out);

// SDL 2.26's software triangle rasterizer keeps (twice the triangle's area in half pixels) x (a texel
// coordinate) in a 32-bit int, so a large triangle on a large texture overflows and reads outside the
// texture; vertices far outside the target overflow its edge functions as well. For that renderer each
// triangle is clipped to the target rectangle and split until 4 x twice-area x texture size stays well
// under 2^31. Appends whole triangles to `out`.
void clipAndSplitForSoftware(const QuadVertex* tris, int count, eng::Vec2 target, int textureSize,
                             std::vector<QuadVertex>& out);

// True when a quad cannot be drawn as it stands and is dropped: a corner that is not a finite number or
// lies more than kFarPixels away (a runaway scale or tween; SDL's software paths overflow on such
// geometry), or all of it outside the target.
constexpr float kFarPixels = 1e7f;
bool farOffTarget(const eng::Vec2 corners[4], eng::Vec2 target);

// True when the quad is an upright, unmirrored screen rectangle (so a plain scaled copy can draw it).
bool isUprightRect(const eng::Vec2 corners[4]);

// For a screen rectangle mirrored across (bit 1) and/or down (bit 2): the mirror, with `upright` set to its
// corners as an unmirrored rectangle (a copy of a mirrored picture draws it). 0 for any other quad.
int mirroredRect(const eng::Vec2 corners[4], eng::Vec2 upright[4]);

}  // namespace plat
