// Scene objects drawn by the engine and the software renderer together: what the player would see.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/components/sprite_renderer.h"
#include "engine/core/engine.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_catalog.h"
#include "tests/platform/sdl_test_support.h"

namespace {

using namespace eng;

struct Rgb {
  int r, g, b;
};
Rgb rgb(uint32_t argb) {
  return {static_cast<int>((argb >> 16) & 255), static_cast<int>((argb >> 8) & 255), static_cast<int>(argb & 255)};
}

// 200x200 screen: 20 px per world unit. Two 1x1 squares, red and blue, overlapping at the centre.
TEST(EngineRender, SortingOrderAlphaAndYRotationAsThePlayerSeesThem) {
  plat::test::SoftwareTarget t(200, 200);
  Engine e;
  e.setScreenSize(200, 200);
  e.sprites().setContentRoot(t.dir.path.string());
  t.dir.write("sprites/red.svg", plat::test::squareSvg("#ff0000"));
  t.dir.write("sprites/blue.svg", plat::test::squareSvg("#0000ff"));
  plat::SdlRenderer renderer(t.sdl, e.sprites());
  auto make = [&](const char* name, int order) -> SceneObject& {
    SceneObject& o = e.create(name);
    o.setLocalScale({2, 2, 1});  // 2 world units = 40 px
    auto& s = o.add<SpriteRenderer>();
    s.sprite = e.sprites().id(name);
    s.sortingOrder = order;
    return o;
  };
  SceneObject& blue = make("blue", 5);  // made first, but drawn on top by its order
  SceneObject& red = make("red", 1);
  (void)red;
  DrawList list;
  auto draw = [&] {
    e.frame(1.0 / 60);
    e.buildDrawList(list);
    renderer.render(list);
    plat::PixelImage img;
    renderer.readPixels(img);
    return img;
  };
  auto img = draw();
  Rgb c = rgb(img.at(100, 100));
  EXPECT_GT(c.b, 200);
  EXPECT_LT(c.r, 50);

  // Half-transparent blue over red blends to purple.
  blue.get<SpriteRenderer>()->color.a = 0.5f;
  img = draw();
  c = rgb(img.at(100, 100));
  EXPECT_NEAR(c.r, 128, 20);
  EXPECT_NEAR(c.b, 128, 20);

  // Turned 60 degrees about y, the blue square is half as wide on screen.
  blue.get<SpriteRenderer>()->color.a = 1;
  blue.setLocalEuler({0, 60, 0});
  e.destroy(e.findByName("red"));
  img = draw();
  int width = 0;
  for (int x = 0; x < 200; ++x) width += rgb(img.at(x, 100)).b > 200 && rgb(img.at(x, 100)).r < 50 ? 1 : 0;
  EXPECT_NEAR(width, 20, 2);
}

}  // namespace
