#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "sdl_test_support.h"

namespace plat::test {
namespace {

using eng::FillMethod;

TEST(SdlRenderer, SpriteCoversItsCornersUprightAndRotated) {
  SoftwareTarget t;
  int redId = t.sprite("red", squareSvg("#ff0000"));
  auto list = listOf(100, 100);
  list.cmds.push_back(spriteCmd(redId, 20, 20, 60, 60));
  auto img = t.draw(list);
  // The sprite spans 20 to 60 on both axes, so these points lie two or three pixels to either side
  // of its edges.
  EXPECT_TRUE(isRed(img.at(22, 22)));
  EXPECT_TRUE(isRed(img.at(57, 57)));
  EXPECT_TRUE(isWhite(img.at(17, 40)));
  EXPECT_TRUE(isWhite(img.at(63, 40)));
  EXPECT_TRUE(isWhite(img.at(40, 63)));

  // The same square turned 45 degrees about z: a diamond around (50, 50) with its tips 28 px out.
  eng::DrawCmd d = spriteCmd(redId, 0, 0, 40, 40);
  // Half the diagonal of a 40 px square is 20 * 1.414, about 28.3. The corners go clockwise from
  // the one that was top left, which now points up.
  const float r = 20 * std::sqrt(2.0f);
  d.corners[0] = {50, 50 - r};
  d.corners[1] = {50 + r, 50};
  d.corners[2] = {50, 50 + r};
  d.corners[3] = {50 - r, 50};
  list.cmds = {d};
  img = t.draw(list);
  EXPECT_TRUE(isRed(img.at(50, 50)));
  // This point is 25 px above the centre, inside the 28.3 px tip. The point (33, 33) is 17 + 17 =
  // 34 away along the axes, outside the diamond.
  EXPECT_TRUE(isRed(img.at(50, 25)));
  EXPECT_TRUE(isRed(img.at(75, 50)));
  EXPECT_TRUE(isWhite(img.at(33, 33)));  // the corner of the unrotated square's box
  EXPECT_TRUE(isWhite(img.at(67, 67)));
}

// A window resized before the engine heard of it: the frame is stretched to fill the output.
TEST(SdlRenderer, ListOfAnotherSizeFillsTheOutput) {
  SoftwareTarget t(100, 100);
  int redId = t.sprite("red", squareSvg("#ff0000"));
  auto list = listOf(50, 50);
  list.cmds.push_back(spriteCmd(redId, 0, 0, 25, 25));
  auto img = t.draw(list);
  ASSERT_EQ(img.w, 100);
  // The output is twice the list's size, so the 25 px square reaches 50: 45 is inside it and 55 is
  // not.
  EXPECT_TRUE(isRed(img.at(45, 45)));
  EXPECT_TRUE(isWhite(img.at(55, 55)));
}

// Both drawing paths (plain copy for upright quads, triangles otherwise) must tint and fade alike.
TEST(SdlRenderer, ColourAndAlphaApplyOnBothPaths) {
  SoftwareTarget t;
  int white = t.sprite("white", squareSvg("#ffffff"));
  for (bool upright : {true, false}) {
    SCOPED_TRACE(upright ? "upright" : "sheared");
    auto list = listOf(100, 100);
    // On a black background, half-transparent blue comes out at about 255 * 0.5 = 128, and the
    // white sprite's red and green must be tinted away.
    list.clear = {0, 0, 0, 1};
    eng::DrawCmd c = spriteCmd(white, 10, 10, 90, 90);
    if (!upright) c.corners[1].y += 0.5f;  // just off upright: takes the triangles
    c.color = {0, 0, 1, 0.5f};
    list.cmds.push_back(c);
    auto img = t.draw(list);
    uint32_t p = img.at(50, 50);
    EXPECT_LT(red(p), 8);
    EXPECT_LT(green(p), 8);
    EXPECT_NEAR(blue(p), 128, 6);
  }
}

TEST(SdlRenderer, FillsCoverTheRightPart) {
  // One fill setting with the quarters it should leave visible. Horizontal fills from the left,
  // vertical from the bottom, and radial clockwise from the top: 0.25 shows the top right quarter
  // and 0.5 adds the bottom right.
  struct Case {
    FillMethod fill;
    float amount;
    bool tl, tr, bl, br;  // which quarter of the sprite is drawn
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0.5f, true, false, true, false},
      {FillMethod::Vertical, 0.5f, false, false, true, true},
      {FillMethod::Radial360, 0.25f, false, true, false, false},
      {FillMethod::Radial360, 0.5f, false, true, false, true},
      {FillMethod::Radial360, 0.75f, false, true, true, true},
      {FillMethod::Radial360, 0.0f, false, false, false, false},
      {FillMethod::Horizontal, 1.0f, true, true, true, true},
  };
  SoftwareTarget t;
  int redId = t.sprite("red", squareSvg("#ff0000"));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fill " << int(c.fill) << " amount " << c.amount);
    auto list = listOf(100, 100);
    // The sprite runs from 10 to 90, so the split lines cross at (50, 50) and the samples at 48
    // and 52 fall on either side.
    eng::DrawCmd cmd = spriteCmd(redId, 10, 10, 90, 90);
    cmd.fill = c.fill;
    cmd.fillAmount = c.amount;
    list.cmds.push_back(cmd);
    auto img = t.draw(list);
    // Sample the middle of each quarter, and a point just inside each side of the split lines.
    EXPECT_EQ(isRed(img.at(30, 30)), c.tl);
    EXPECT_EQ(isRed(img.at(70, 30)), c.tr);
    EXPECT_EQ(isRed(img.at(30, 70)), c.bl);
    EXPECT_EQ(isRed(img.at(70, 70)), c.br);
    EXPECT_EQ(isRed(img.at(48, 20)), c.tl);
    EXPECT_EQ(isRed(img.at(52, 20)), c.tr);
    EXPECT_EQ(isRed(img.at(80, 48)), c.tr);
    EXPECT_EQ(isRed(img.at(80, 52)), c.br);
  }
}

TEST(SdlRenderer, YRotationForeshortens) {
  SoftwareTarget t;
  int redId = t.sprite("red", squareSvg("#ff0000"));
  // Counts the red pixels along the middle row, which gives the width as drawn.
  auto redWidth = [&](float halfWidth) {
    auto list = listOf(100, 100);
    eng::DrawCmd c = spriteCmd(redId, 50 - halfWidth, 30, 50 + halfWidth, 70);
    c.pixelWidth = 40;  // the sprite's own size, whatever the turn
    list.cmds.push_back(c);
    auto img = t.draw(list);
    int n = 0;
    for (int x = 0; x < 100; ++x) n += isRed(img.at(x, 50));
    return n;
  };
  int flat = redWidth(20);
  // The cosine of 60 degrees is 0.5, so the half width drops from 20 to 10 and the drawn width
  // from 40 to 20.
  int turned = redWidth(20 * std::cos(60 * eng::kDegToRad));  // 60 degrees about y
  EXPECT_NEAR(flat, 40, 1);
  EXPECT_NEAR(turned, 20, 1);
}

TEST(SdlRenderer, MissingSpritesDrawThePlaceholderAndAreLoggedOnce) {
  eng::LogCapture log;
  SoftwareTarget t;
  int missing = t.catalog.id("no/such_sprite");  // the catalog logs this one
  int vanishing = t.sprite("vanishing", squareSvg("#00ff00"));
  std::filesystem::remove(t.dir.path / "sprites/vanishing.svg");  // readable when registered, gone now
  // Three frames show that the errors are not repeated: logging on each frame would give a count
  // of 3 per sprite instead of 1.
  for (int frame = 0; frame < 3; ++frame) {
    auto list = listOf(100, 100);
    list.cmds.push_back(spriteCmd(missing, 0, 0, 32, 32));
    list.cmds.push_back(spriteCmd(vanishing, 34, 0, 66, 32));
    list.cmds.push_back(spriteCmd(-1, 68, 0, 100, 32));
    list.cmds.back().color = {0, 1, 0, 1};  // a tint must not hide the placeholder
    auto img = t.draw(list);
    for (int x0 : {0, 34, 68}) {
      SCOPED_TRACE(x0);
      uint32_t border = img.at(x0, 16), inside = img.at(x0 + 9, 9);
      // The three channels together stay below 200, which means a dark border.
      EXPECT_LT(red(border) + green(border) + blue(border), 200);
      // The inside may be magenta or white. A green tint would turn magenta black and white green,
      // so a tinted placeholder fails here.
      bool magenta = red(inside) > 200 && green(inside) < 60 && blue(inside) > 200;
      EXPECT_TRUE(magenta || isWhite(inside));
    }
  }
  EXPECT_EQ(log.countContaining("no/such_sprite"), 1);
  EXPECT_EQ(log.countContaining("vanishing.svg"), 1);
  EXPECT_EQ(log.countContaining("no picture set"), 1);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 3);
}

TEST(SdlRenderer, SizeBucketsReuseTexturesAndTheBudgetSparesTheFrame) {
  SoftwareTarget t(200, 200);
  int a = t.sprite("a", squareSvg("#ff0000"));
  int b = t.sprite("b", squareSvg("#0000ff"));
  auto drawSizes = [&](std::initializer_list<std::pair<int, float>> items) {
    auto list = listOf(200, 200);
    for (auto [id, px] : items) list.cmds.push_back(spriteCmd(id, 0, 0, px, px));
    t.draw(list);
  };
  // First seen, a sprite gets a texture of its exact size. Then, while its size changes: the viewBox is 100
  // wide, so 115 and 112 px both round up to the step 100 * 2^(1/4) = 119 px.
  drawSizes({{a, 110}});
  EXPECT_EQ(t.renderer->stats().rasterizations, 1);
  drawSizes({{a, 115}});
  drawSizes({{a, 112}});
  EXPECT_EQ(t.renderer->stats().rasterizations, 2);
  drawSizes({{a, 130}});
  EXPECT_EQ(t.renderer->stats().rasterizations, 3);

  t.renderer->setTextureBudget(1);  // every texture is over budget
  drawSizes({{a, 110}, {b, 110}});
  // a's other sizes of a moment ago stay a few seconds (a pulse would come round on them), then go.
  EXPECT_EQ(t.renderer->stats().spriteTextures, 4u);
  for (uint64_t k = 0; k < eng::TextureBudgets{}.recurFrames; ++k) drawSizes({{a, 110}, {b, 110}});
  EXPECT_EQ(t.renderer->stats().spriteTextures, 2u);  // both in use this frame: kept
  drawSizes({{b, 110}});
  EXPECT_EQ(t.renderer->stats().spriteTextures, 1u);
  int before = t.renderer->stats().rasterizations;
  drawSizes({{b, 110}});
  EXPECT_EQ(t.renderer->stats().rasterizations, before);
}

// Bounding box of pixels that are not the (white) clear colour.
struct Box {
  // The box starts inside out, so the first pixel found sets all four sides. With no such pixel x1
  // stays at -1, which marks the box as empty.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool empty() const { return x1 < 0; }
};
Box inkBox(const PixelImage& img) {
  Box b;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (!isWhite(img.at(x, y))) {
        // Both ends are inclusive, so a single pixel gives x0 equal to x1.
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
      }
  return b;
}

TEST(SdlRenderer, TextIsAlignedAndWrapped) {
  SoftwareTarget t(300, 200);
  // Draws one string anchored at (150, 100) and returns the box around its pixels. Alignment is -1
  // for left, 0 for centred and 1 for right, and the last argument limits the line width.
  auto textAt = [&](std::string_view s, int8_t align, float wrap) {
    auto list = listOf(300, 200);
    eng::DrawCmd c;
    c.kind = eng::DrawCmd::Kind::Text;
    c.text = s;
    c.textPx = 24;
    c.align = align;
    c.maxWidthPx = wrap;
    c.corners[0] = {150, 100};
    c.color = {0.2f, 0.1f, 0.1f, 1};
    list.cmds.push_back(c);
    return inkBox(t.draw(list));
  };
  Box centred = textAt("Hello", 0, 0);
  ASSERT_FALSE(centred.empty());
  EXPECT_NEAR((centred.x0 + centred.x1) / 2.0, 150, 4);
  EXPECT_NEAR((centred.y0 + centred.y1) / 2.0, 100, 6);
  EXPECT_GT(centred.x1 - centred.x0, 30);

  Box left = textAt("Hello", -1, 0);
  // Left-aligned text begins at the anchor and right-aligned text ends there. The few pixels of
  // slack allow for the blank space beside a glyph.
  EXPECT_GE(left.x0, 149);
  EXPECT_LT(left.x0, 156);
  Box right = textAt("Hello", 1, 0);
  EXPECT_LE(right.x1, 151);
  EXPECT_GT(right.x1, 144);

  Box wrapped = textAt("Sweet steps make a lovely cake", 0, 120);
  EXPECT_LE(wrapped.x1 - wrapped.x0, 120);
  EXPECT_GT(wrapped.y1 - wrapped.y0, 2 * 24);  // at least three lines
  EXPECT_TRUE(textAt("", 0, 0).empty());
}

TEST(SdlRenderer, SavePngWritesTheFrame) {
  SoftwareTarget t(64, 48);
  int redId = t.sprite("red", squareSvg("#ff0000"));
  auto list = listOf(64, 48);
  list.cmds.push_back(spriteCmd(redId, 0, 0, 32, 48));
  // Renders directly, since the saved file and not a returned image is what gets checked.
  t.renderer->render(list);
  std::string path = (t.dir.path / "frame.png").string();
  ASSERT_TRUE(t.renderer->savePng(path));
  SDL_Surface* back = IMG_Load(path.c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 64);
  EXPECT_EQ(back->h, 48);
  // The decoder may return another pixel layout, so the image is converted before its pixels are
  // read as 32-bit values.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
  auto px = static_cast<uint32_t*>(argb->pixels);
  // The pitch is in bytes, so a quarter of it is the row length in pixels. This reads row 10,
  // column 5, inside the red half that ends at 32; column 50 is outside it.
  EXPECT_TRUE(isRed(px[10 * (argb->pitch / 4) + 5]));
  EXPECT_TRUE(isWhite(px[10 * (argb->pitch / 4) + 50]));
  SDL_FreeSurface(argb);
  SDL_FreeSurface(back);
}

}  // namespace
}  // namespace plat::test
