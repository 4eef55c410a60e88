// The sprite texture cache as scenes come and go: flat pictures drawn as fills, large pictures made in
// bands, stand-ins while they are made, and what a scene switch and the budget release.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "sdl_test_support.h"

namespace plat::test {
namespace {

// Enough detail that a band put at the wrong row, or cut wrongly, shows: gradients and round edges.
std::string detailedSvg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"300\" viewBox=\"0 0 400 300\"><defs>"
         "<linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#3060C0\"/>"
         "<stop offset=\"1\" stop-color=\"#F0D080\"/></linearGradient></defs>"
         "<path d=\"M0 0H400V300H0Z\" fill=\"url(#g)\"/>"
         "<circle cx=\"120\" cy=\"140\" r=\"90\" fill=\"#D04070\" stroke=\"#301020\" stroke-width=\"6\"/>"
         "<ellipse cx=\"300\" cy=\"80\" rx=\"70\" ry=\"33\" fill=\"#FFFFFF\" opacity=\"0.7\"/>"
         "<path d=\"M200 300 Q260 160 400 220 L400 300 Z\" fill=\"#508040\"/></svg>";
}

// The picture as the rasterizer makes it in one go, in the renderer's format.
PixelImage wholeRaster(const std::string& svg, int w, int h) {
  PixelImage out;
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!s) return out;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  out.w = std::min(w, c->w), out.h = std::min(h, c->h);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) out.argb.push_back(static_cast<uint32_t*>(c->pixels)[y * c->pitch / 4 + x]);
  SDL_FreeSurface(c);
  return out;
}

int largestDifference(const PixelImage& a, const PixelImage& b) {
  int worst = 0;
  for (int y = 0; y < std::min(a.h, b.h); ++y)
    for (int x = 0; x < std::min(a.w, b.w); ++x)
      for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(int((a.at(x, y) >> shift) & 255) - int((b.at(x, y) >> shift) & 255)));
  return worst;
}

eng::DrawList covering(int sprite, float w, float h) {
  auto list = listOf(w, h);
  list.cmds.push_back(spriteCmd(sprite, 0, 0, w, h));
  return list;
}

TEST(TextureCache, OneRectanglePicturesAreDrawnAsFills) {
  SoftwareTarget t;
  int dim = t.sprite("dim", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">\n"
                            "<rect x=\"0\" y=\"0\" width=\"16\" height=\"16\" fill=\"#000000\" fill-opacity=\"0.5\"/>\n</svg>\n");
  ASSERT_TRUE(t.catalog.info(dim)->solid);
  auto list = listOf(100, 100);
  eng::DrawCmd c = spriteCmd(dim, 0, 0, 100, 100);
  c.fill = eng::FillMethod::Horizontal;
  c.fillAmount = 0.5f;
  c.color = {1, 1, 1, 0.8f};
  list.cmds.push_back(c);
  auto img = t.draw(list);
  EXPECT_NEAR(red(img.at(25, 50)), 255 * 0.6, 3);  // white under black at 0.5 x 0.8
  EXPECT_TRUE(isWhite(img.at(75, 50)));
  EXPECT_EQ(t.renderer->stats().rasterizations, 0);
  EXPECT_EQ(t.renderer->stats().spriteTextures, 0u);
}

TEST(TextureCache, OnlyALoneFullSizeFlatRectangleCountsAsAFill) {
  const char* head = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\">";
  struct Case {
    const char* body;
    bool solid;
  };
  const Case cases[] = {
      {"<rect width=\"16\" height=\"16\" fill=\"#FFF4E0\"/>", true},
      {"<rect x=\"0\" y=\"0\" width=\"16\" height=\"16\" fill=\"#2b2327\" opacity=\"0.5\"/>", true},
      {"<rect width=\"8\" height=\"16\" fill=\"#FFF4E0\"/>", false},
      {"<rect width=\"16\" height=\"16\" fill=\"#FFF4E0\" stroke=\"#000000\"/>", false},
      {"<rect width=\"16\" height=\"16\" rx=\"3\" fill=\"#FFF4E0\"/>", false},
      {"<rect width=\"16\" height=\"16\" fill=\"url(#g)\"/>", false},
      {"<rect width=\"16\" height=\"16\" fill=\"#FFF4E0\"/><circle r=\"2\"/>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    eng::Color color;
    EXPECT_EQ(eng::SpriteCatalog::parseSolid(std::string(head) + c.body + "</svg>", {16, 16}, color), c.solid);
  }
}

TEST(TextureCache, APreparedBackgroundIsMadeInBandsToTheSamePixels) {
  SoftwareTarget t(800, 600);
  int bg = t.sprite("bg", detailedSvg());
  double pixels = 0, before = 0;
  int calls = 1;
  while (!t.renderer->prepareSprite(bg, 800, 600, pixels)) {
    EXPECT_LE(pixels - before, 200000);  // a band, not the picture
    before = pixels;
    ++calls;
  }
  EXPECT_GE(calls, 3);
  EXPECT_NEAR(pixels, 800 * 600, 800);
  auto img = t.draw(covering(bg, 800, 600));
  EXPECT_EQ(t.renderer->stats().rasterizations, 1);  // drawn from the prepared texture
  EXPECT_LE(largestDifference(img, wholeRaster(detailedSvg(), 800, 600)), 4);  // antialiasing rounding only
}

TEST(TextureCache, ALargePictureFirstNeededWhileDrawingShowsAtOnceAndIsWholeWithinFrames) {
  SoftwareTarget t(800, 600);
  int bg = t.sprite("bg", detailedSvg());
  auto first = t.draw(covering(bg, 800, 600));
  EXPECT_FALSE(isWhite(first.at(120, 140)));  // something stands in from the first frame
  EXPECT_LE(largestDifference(first, wholeRaster(detailedSvg(), 800, 600)), 128);
  PixelImage img;
  int frames = 1;
  for (; frames < 20 && t.renderer->stats().rasterizations < 2; ++frames) img = t.draw(covering(bg, 800, 600));
  EXPECT_LT(frames, 10);
  img = t.draw(covering(bg, 800, 600));
  EXPECT_LE(largestDifference(img, wholeRaster(detailedSvg(), 800, 600)), 4);  // antialiasing rounding only
}

TEST(TextureCache, ASceneSwitchReleasesWhatTheNewSceneDoesNotDrawAndKeepsWhatWasPrepared) {
  SoftwareTarget t(200, 200);
  int a = t.sprite("a", squareSvg("#ff0000")), b = t.sprite("b", squareSvg("#00ff00")), c = t.sprite("c", squareSvg("#0000ff"));
  auto drawOnly = [&](int id) {
    auto list = listOf(200, 200);
    list.cmds.push_back(spriteCmd(id, 0, 0, 60, 60));
    t.draw(list);
  };
  drawOnly(a);
  double pixels = 0;
  t.renderer->prepareSprite(b, 60, 60, pixels);  // the next scene's: one it shows, one it keeps hidden
  t.renderer->prepareSprite(c, 60, 60, pixels);
  t.renderer->setTextureBudget(1);
  drawOnly(a);
  EXPECT_EQ(t.renderer->stats().spriteTextures, 3u);  // over budget, but prepared ones are spared
  int made = t.renderer->stats().rasterizations;

  t.renderer->sceneChanged();
  drawOnly(b);
  drawOnly(b);
  EXPECT_EQ(t.renderer->stats().spriteTextures, 2u);  // the old scene's went; the hidden one waits
  EXPECT_EQ(t.renderer->stats().rasterizations, made);
  t.renderer->sceneChanged();
  drawOnly(b);
  drawOnly(b);
  EXPECT_EQ(t.renderer->stats().spriteTextures, 1u);  // prepared two scenes ago and never shown
}

}  // namespace
}  // namespace plat::test
