// The software renderer's limits (see quad_geometry.h): large, rotated and zoomed sprites must draw
// correctly instead of overflowing SDL's triangle rasterizer or allocating a huge scaled copy.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/sdl/quad_geometry.h"
#include "sdl_test_support.h"

namespace plat::test {
namespace {

eng::DrawCmd rotated(int sprite, eng::Vec2 centre, float size, float deg) {
  eng::DrawCmd c = spriteCmd(sprite, 0, 0, size, size);
  float cs = std::cos(deg * eng::kDegToRad), sn = std::sin(deg * eng::kDegToRad), h = size / 2;
  const eng::Vec2 local[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
  for (int i = 0; i < 4; ++i)
    c.corners[i] = {centre.x + local[i].x * cs - local[i].y * sn, centre.y + local[i].x * sn + local[i].y * cs};
  return c;
}

TEST(SoftwareLimits, LargeRotatedAndZoomedSpritesDraw) {
  SoftwareTarget t(1280, 720);
  int redId = t.sprite("red", squareSvg("#ff0000"));
  struct Case {
    const char* what;
    float size, deg;
  };
  const Case cases[] = {
      {"large and turned (overflowed SDL's rasterizer)", 1100, 10},
      {"zoomed far past the screen, upright", 200000, 0},
      {"zoomed far past the screen, turned", 200000, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto list = listOf(1280, 720);
    list.cmds.push_back(rotated(redId, {640, 360}, c.size, c.deg));
    auto img = t.draw(list);
    for (auto [x, y] : {std::pair{640, 360}, {200, 150}, {1100, 600}})
      EXPECT_TRUE(isRed(img.at(x, y))) << x << "," << y;
  }
}

// Geometry a tween or a clip can still make far past any screen, or past the float range, is dropped
// before SDL's software paths see it (they overflow on it); what is drawn beside it still is.
TEST(SoftwareLimits, GeometryFarOutsideTheTargetIsDropped) {
  SoftwareTarget t(320, 200);
  int redId = t.sprite("red", squareSvg("#ff0000"));
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  auto solid = [](eng::DrawCmd c) {
    c.kind = eng::DrawCmd::Kind::SolidRect;
    c.color = {1, 0, 0, 1};
    return c;
  };
  eng::DrawCmd notANumber = rotated(redId, {160, 100}, 100, 30);
  notANumber.corners[2] = {nan, nan};
  const std::pair<const char*, eng::DrawCmd> cases[] = {
      {"scaled by -1e30", spriteCmd(redId, 1e30f, 1e30f, -1e30f, -1e30f)},
      {"turned, near the float limit", rotated(redId, {160, 100}, 3e38f, 30)},
      {"far off screen", rotated(redId, {3e38f, -3e38f}, 1e6f, 30)},
      {"a corner not a number", notANumber},
      {"infinite", spriteCmd(redId, -inf, -inf, inf, inf)},
      {"a solid fill near the float limit", solid(spriteCmd(-1, -3e38f, -3e38f, 3e38f, 3e38f))},
      {"a turned solid fill scaled by 1e30", solid(rotated(-1, {160, 100}, 1e30f, 45))},
  };
  for (auto [what, cmd] : cases) {
    SCOPED_TRACE(what);
    // As the engine gives them: the size the sprite is drawn at, which picks its texture.
    cmd.pixelWidth = std::fabs(cmd.corners[1].x - cmd.corners[0].x);
    cmd.pixelHeight = std::fabs(cmd.corners[3].y - cmd.corners[0].y);
    auto list = listOf(320, 200);
    list.cmds.push_back(cmd);
    list.cmds.push_back(rotated(redId, {40, 40}, 40, 20));
    auto img = t.draw(list);
    EXPECT_FALSE(isRed(img.at(160, 100)));
    EXPECT_TRUE(isRed(img.at(40, 40)));
  }
}

TEST(SoftwareLimits, ClippedTrianglesStayInsideTheTargetAndSmall) {
  // One quad reaching far outside a 1280x720 target, on a 2048-texel texture.
  eng::Vec2 c[4] = {{-5000, -3000}, {9000, -2000}, {8000, 9000}, {-6000, 8000}};
  QuadTriangles tris;
  buildFillTriangles(c, eng::FillMethod::None, 1, tris);
  std::vector<QuadVertex> out;
  clipAndSplitForSoftware(tris.v, tris.count, {1280, 720}, 2048, out);
  ASSERT_EQ(out.size() % 3, 0u);
  double area = 0;
  for (size_t i = 0; i < out.size(); i += 3) {
    const eng::Vec2 a = out[i].pos, b = out[i + 1].pos, d = out[i + 2].pos;
    double twice = std::fabs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x));
    EXPECT_LT(4 * twice * 2048, 2147483648.0);
    area += twice / 2;
    for (const auto& v : {out[i], out[i + 1], out[i + 2]}) {
      EXPECT_GE(v.pos.x, -1.01f);
      EXPECT_LE(v.pos.x, 1281.01f);
      EXPECT_GE(v.pos.y, -1.01f);
      EXPECT_LE(v.pos.y, 721.01f);
      // Texture coordinates still map to the same place on the quad.
      eng::Vec2 p = quadPoint(c, v.uv);
      EXPECT_NEAR(p.x, v.pos.x, 0.5f);
      EXPECT_NEAR(p.y, v.pos.y, 0.5f);
    }
  }
  EXPECT_NEAR(area, 1282.0 * 722.0, 10);  // the whole target (plus its one-pixel margin) is covered
}

// After a few frames at one size a large sprite gets a texture of exactly that size; the picture must not
// move or change size when it does.
TEST(SoftwareLimits, SettledSpritesLookTheSame) {
  SoftwareTarget t(400, 300);
  int redId = t.sprite("red", squareSvg("#ff0000"));
  auto frame = [&] {
    auto list = listOf(400, 300);
    list.cmds.push_back(spriteCmd(redId, 50.3f, 40.6f, 250.3f, 240.6f));
    return t.draw(list);
  };
  PixelImage first = frame();
  for (int i = 0; i < 4; ++i) frame();
  PixelImage settled = frame();
  int differing = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) differing += isRed(first.at(x, y)) != isRed(settled.at(x, y));
  EXPECT_LE(differing, 400);  // at most a one-pixel seam along two edges
  EXPECT_TRUE(isRed(settled.at(51, 42)));
  EXPECT_TRUE(isRed(settled.at(249, 239)));
  EXPECT_TRUE(isWhite(settled.at(48, 150)));
  EXPECT_TRUE(isWhite(settled.at(253, 150)));
}

}  // namespace
}  // namespace plat::test
