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

// The same picture up to the rounding of antialiased edges: no channel off by more than 8, and hardly
// any pixel off by more than 2.
::testing::AssertionResult samePicture(const PixelImage& a, const PixelImage& b) {
  int worst = 0, off = 0;
  for (int y = 0; y < std::min(a.h, b.h); ++y)
    for (int x = 0; x < std::min(a.w, b.w); ++x) {
      int d = 0;
      for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(int((a.at(x, y) >> shift) & 255) - int((b.at(x, y) >> shift) & 255)));
      worst = std::max(worst, d);
      off += d > 2;
    }
  if (a.w != b.w || a.h != b.h || worst > 8 || off > a.w * a.h / 100)
    return ::testing::AssertionFailure() << "largest difference " << worst << ", " << off
                                         << " pixels off by more than 2";
  return ::testing::AssertionSuccess();
}

eng::DrawList covering(int sprite, float w, float h) {
  auto list = listOf(w, h);
  list.cmds.push_back(spriteCmd(sprite, 0, 0, w, h));
  return list;
}

TEST(TextureCache, OneRectanglePicturesAreDrawnAsFills) {
  SoftwareTarget t;
  int dim =
      t.sprite("dim",
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">\n"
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
  EXPECT_TRUE(samePicture(img, wholeRaster(detailedSvg(), 800, 600)));
}

TEST(TextureCache, ALargePictureFirstNeededWhileDrawingShowsAtOnceAndIsWholeWithinFrames) {
  SoftwareTarget t(800, 600);
  int bg = t.sprite("bg", detailedSvg());
  auto first = t.draw(covering(bg, 800, 600));
  EXPECT_FALSE(isWhite(first.at(240, 280)));  // something stands in from the first frame
  EXPECT_GT(red(first.at(240, 280)), 180);    // the disc, from the quick texture
  PixelImage img;
  int frames = 1;
  for (; frames < 20 && t.renderer->stats().rasterizations < 2; ++frames) img = t.draw(covering(bg, 800, 600));
  EXPECT_LT(frames, 10);
  img = t.draw(covering(bg, 800, 600));
  EXPECT_TRUE(samePicture(img, wholeRaster(detailedSvg(), 800, 600)));
}

TEST(TextureCache, ASceneSwitchReleasesWhatTheNewSceneDoesNotDrawAndKeepsWhatWasPrepared) {
  SoftwareTarget t(200, 200);
  int a = t.sprite("a", squareSvg("#ff0000")), b = t.sprite("b", squareSvg("#00ff00")),
      c = t.sprite("c", squareSvg("#0000ff"));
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

// The loading screen comes between every two scenes: what it draws stays through the others, even over
// the budget, so that coming back makes nothing again; the other scenes' pictures still go.
TEST(TextureCache, AKeptScenesPicturesStayBetweenItsVisits) {
  SoftwareTarget t(200, 200);
  int shown = t.sprite("loading", squareSvg("#ff0000")), other = t.sprite("other", squareSvg("#00ff00"));
  auto drawOnly = [&](int id) {
    auto list = listOf(200, 200);
    list.cmds.push_back(spriteCmd(id, 0, 0, 80, 80));
    for (int f = 0; f < 3; ++f) t.draw(list);
  };
  t.renderer->setTextureBudget(1);
  for (int visit = 0; visit < 3; ++visit) {
    t.renderer->sceneChanged(true);
    drawOnly(shown);
    t.renderer->sceneChanged(false);
    drawOnly(other);
    EXPECT_EQ(t.renderer->stats().spriteTextures, 2u) << "visit " << visit;
  }
  EXPECT_EQ(t.renderer->stats().rasterizations, 4);  // the kept one once, the other at each visit
}

// A kept scene's large picture stays at a third of its size across, which stands in at once when the scene
// comes back while the full size is made again in bands.
TEST(TextureCache, AKeptScenesLargePictureStaysSmallAndStandsInAtItsNextVisit) {
  SoftwareTarget t(600, 450);
  int big = t.sprite("bg", detailedSvg()), other = t.sprite("other", squareSvg("#00ff00"));
  auto frame = [&](int id, float w, float h) {
    auto list = listOf(600, 450);
    list.cmds.push_back(spriteCmd(id, 0, 0, w, h));
    return t.draw(list);
  };
  t.renderer->sceneChanged(true);
  for (int f = 0; f < 40; ++f) frame(big, 600, 450);  // made whole, band by band
  t.renderer->sceneChanged(false);
  for (int f = 0; f < 3; ++f) frame(other, 80, 80);
  size_t fullBytes = 600u * 450u * 4u;
  EXPECT_LT(t.renderer->stats().spriteBytes, fullBytes / 4);
  t.renderer->sceneChanged(true);
  int before = t.renderer->stats().rasterizations;
  PixelImage first = frame(big, 600, 450);
  EXPECT_EQ(t.renderer->stats().rasterizations, before);  // nothing made in its first frame
  EXPECT_FALSE(isWhite(first.at(120, 140)));              // the picture is there, from its small copy
  PixelImage whole;
  for (int f = 0; f < 40; ++f) whole = frame(big, 600, 450);
  EXPECT_TRUE(samePicture(whole, wholeRaster(detailedSvg(), 600, 450)));  // and whole again
}

// A button growing from nothing (the settings panel's close button) was made a few pixels across in its
// first frames; in a frame whose rasterizing time is used up, that speck must not stand in blown up to
// the button's size, a blurred square of its colour.
TEST(TextureCache, ASpeckNeverStandsInForAPictureManyTimesItsSize) {
  SoftwareTarget t(400, 400);
  int board = t.sprite("board", detailedSvg());
  int disc = t.sprite("disc",
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">"
                      "<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"#ff0000\"/></svg>");
  auto tiny = listOf(400, 400);
  tiny.cmds.push_back(spriteCmd(disc, 300, 310, 304, 314));
  t.draw(tiny);
  auto grown = listOf(400, 400);
  grown.cmds.push_back(spriteCmd(board, 0, 0, 400, 300));  // uses up the frame's rasterizing time
  grown.cmds.push_back(spriteCmd(disc, 300, 310, 380, 390));
  PixelImage img = t.draw(grown);
  EXPECT_TRUE(isRed(img.at(340, 350)));
  for (auto [x, y] : {std::pair{302, 312}, {378, 312}, {302, 388}, {378, 388}})
    EXPECT_TRUE(isWhite(img.at(x, y))) << x << "," << y << ": the disc's corners stay clear";
}

// A hint pulsing in size: from its second round on, each size it passes through is a texture of that
// size already made, so every frame is a plain copy of the picture as rasterized at that size (not a
// scaled copy of a larger one) and nothing more is rasterized.
TEST(TextureCache, APulseComingRoundDrawsEachSizeFromItsOwnTexture) {
  SoftwareTarget t(200, 200);
  int hint = t.sprite("hint", detailedSvg());
  const int widths[] = {120, 124, 128, 132, 136, 132, 128, 124};
  PixelImage frame[8];
  auto pulse = [&] {
    for (int i = 0; i < 8; ++i) {
      auto list = listOf(200, 200);
      list.cmds.push_back(spriteCmd(hint, 0, 0, static_cast<float>(widths[i]), widths[i] * 0.75f));
      frame[i] = t.draw(list);
    }
  };
  for (int round = 0; round < 3; ++round) pulse();
  int made = t.renderer->stats().rasterizations;
  pulse();
  EXPECT_EQ(t.renderer->stats().rasterizations, made);
  for (int i : {1, 3, 6}) {
    int w = widths[i], h = w * 3 / 4;
    PixelImage drawn;
    drawn.w = w, drawn.h = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) drawn.argb.push_back(frame[i].at(x, y));
    EXPECT_TRUE(samePicture(drawn, wholeRaster(detailedSvg(), w, h))) << w;
  }
}

// A pulse seldom comes round on the same whole-pixel sizes: when its sizes drift by a pixel, the textures
// of the earlier rounds serve them, each copied unscaled, and nothing new is rasterized.
TEST(TextureCache, APulseDriftingByAPixelIsServedByTheTexturesItHasMade) {
  SoftwareTarget t(200, 200);
  int hint = t.sprite("hint", detailedSvg());
  const int widths[] = {120, 128, 136, 128};
  PixelImage last;
  auto pulse = [&](int drift) {
    for (int w : widths) {
      auto list = listOf(200, 200);
      list.cmds.push_back(spriteCmd(hint, 0, 0, static_cast<float>(w + drift), (w + drift) * 0.75f));
      last = t.draw(list);
    }
  };
  for (int round = 0; round < 3; ++round) pulse(0);
  int made = t.renderer->stats().rasterizations;
  for (int round = 0; round < 3; ++round) pulse(1);
  EXPECT_EQ(t.renderer->stats().rasterizations, made);
  // The last frame asked for 129 x 96.75: the 128 x 96 texture, as rasterized, copied unscaled.
  PixelImage drawn;
  drawn.w = 128, drawn.h = 96;
  for (int y = 0; y < drawn.h; ++y)
    for (int x = 0; x < drawn.w; ++x) drawn.argb.push_back(last.at(x, y));
  EXPECT_TRUE(samePicture(drawn, wholeRaster(detailedSvg(), 128, 96)));
}

// A picture that has just faded in (a hint that fades and pulses) is kept on the blitter's see-through
// path at full opacity, so its copies do not make the blitter remap it (and allocate) each time the fade
// comes round; on screen it looks as it does at full opacity, within two levels of blending's rounding.
TEST(TextureCache, APictureFullyShownAfterAFadeLooksAsOneNeverFaded) {
  const std::string disc =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">"
      "<circle cx=\"50\" cy=\"50\" r=\"45\" fill=\"#D04070\"/></svg>";
  auto drawAt = [&](SoftwareTarget& t, int sprite, float alpha) {
    auto list = listOf(120, 120);
    list.cmds.push_back(spriteCmd(sprite, 10, 10, 110, 110));
    list.cmds.back().color.a = alpha;
    return t.draw(list);
  };
  SoftwareTarget faded(120, 120), plain(120, 120);
  int a = faded.sprite("disc", disc), b = plain.sprite("disc", disc);
  PixelImage shown, never;
  for (float alpha : {0.2f, 0.6f, 1.0f, 1.0f}) shown = drawAt(faded, a, alpha);
  for (int i = 0; i < 4; ++i) never = drawAt(plain, b, 1.0f);
  int worst = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x)
      for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(int((shown.at(x, y) >> shift) & 255) - int((never.at(x, y) >> shift) & 255)));
  EXPECT_LE(worst, 2);
  EXPECT_FALSE(isWhite(shown.at(60, 60)));
}

// A picture stretched out of its proportions (a bar, a pool of milk) settles on a texture rasterized
// stretched at its exact size, whose shape follows the stretch.
TEST(TextureCache, AStretchedPictureIsRasterizedStretched) {
  SoftwareTarget t(300, 100);
  int disc = t.sprite("disc",
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">"
                      "<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"#ff0000\"/></svg>");
  PixelImage img;
  auto list = listOf(300, 100);
  list.cmds.push_back(spriteCmd(disc, 0, 0, 240, 40));
  for (int frame = 0; frame < 5; ++frame) img = t.draw(list);
  EXPECT_TRUE(isWhite(img.at(250, 20)));
  EXPECT_TRUE(isWhite(img.at(120, 45)));
  for (int y = 1; y < 40; y += 3)
    for (int x = 1; x < 240; x += 7) {
      double dx = (x + 0.5 - 120) / 120, dy = (y + 0.5 - 20) / 20, r = dx * dx + dy * dy;
      if (r < 0.8 || r > 1.25) {
        EXPECT_EQ(isRed(img.at(x, y)), r < 0.8) << x << "," << y;
      }
    }
}

// A window without alpha keeps opaque pictures in its own format, so they are copied without conversion;
// they must draw exactly as pictures with alpha do: upright, faded, tinted and turned, the background
// made in bands too. A picture whose first band is opaque but not the rest is made again with alpha.
TEST(TextureCache, OpaquePicturesInTheWindowsFormatDrawTheSamePixels) {
  const std::string openBelow =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"300\" viewBox=\"0 0 400 300\">"
      "<path d=\"M0 0H400V200H0Z\" fill=\"#3060C0\"/><circle cx=\"200\" cy=\"200\" r=\"60\" fill=\"#D04070\"/></svg>";
  auto scene = [](int bg, int tile, int open) {
    auto list = listOf(800, 600);
    list.cmds.push_back(spriteCmd(bg, 0, 0, 800, 600));
    list.cmds.push_back(spriteCmd(tile, 20, 20, 120, 120));
    eng::DrawCmd faded = spriteCmd(tile, 140, 20, 240, 120);
    faded.color = {1, 1, 1, 0.5f};
    list.cmds.push_back(faded);
    eng::DrawCmd tinted = spriteCmd(tile, 260, 20, 360, 120);
    tinted.color = {0.8f, 0.5f, 0.3f, 1};
    list.cmds.push_back(tinted);
    eng::DrawCmd turned = spriteCmd(tile, 400, 20, 500, 120);
    turned.corners[1] = {490, 40}, turned.corners[2] = {470, 130}, turned.corners[3] = {380, 110};
    list.cmds.push_back(turned);
    list.cmds.push_back(spriteCmd(open, 0, 200, 800, 600));
    return list;
  };
  PixelImage drawn[2];
  double rasterized[2] = {0, 0};
  for (int alpha : {0, 1}) {
    SoftwareTarget t(800, 600, SDL_PIXELFORMAT_RGB888);
    if (alpha) t.renderer->setOutputFormat(SDL_PIXELFORMAT_ARGB8888);  // every picture with alpha
    int bg = t.sprite("bg", detailedSvg()), tile = t.sprite("tile", squareSvg("#40a060")),
        open = t.sprite("open", openBelow);
    while (!t.renderer->prepareSprite(open, 800, 400, rasterized[alpha])) {
    }
    for (int frame = 0; frame < 20; ++frame) drawn[alpha] = t.draw(scene(bg, tile, open));
  }
  EXPECT_GT(rasterized[0], rasterized[1]);  // the open picture was begun opaque, then made again
  ASSERT_EQ(drawn[0].argb.size(), drawn[1].argb.size());
  int differ = 0, worst = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      bool faded = x >= 140 && x < 240 && y >= 20 && y < 120;
      int d = 0;
      for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(int((drawn[0].at(x, y) >> shift) & 255) - int((drawn[1].at(x, y) >> shift) & 255)));
      differ += d > 0 && !faded;
      worst = std::max(worst, d);
    }
  EXPECT_EQ(differ, 0);
  EXPECT_LE(worst, 1);  // a faded copy of a picture without alpha rounds a little differently
  EXPECT_NE(drawn[0].at(400, 590), drawn[0].at(400, 300));  // the background shows below the open picture
}

}  // namespace
}  // namespace plat::test
