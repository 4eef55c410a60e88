// The software renderer's quicker ways to draw what SDL would draw slowly (or allocating): a large turned
// picture sampled by our own loop, a large see-through fill blended by tables, a see-through copy blended
// by our own loop, the opaque part of a picture copied unblended, a scaled copy stretched into a kept
// buffer, a mirrored rectangle copied from a mirrored picture.
#include <gtest/gtest.h>

#include <algorithm>

#include "sdl_test_support.h"

namespace plat::test {
namespace {

// Asymmetric, with soft edges and see-through parts, so a wrong texel, mirror or blend shows.
std::string lopsidedSvg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 100\"><defs>"
         "<linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"><stop offset=\"0\" stop-color=\"#3060C0\"/>"
         "<stop offset=\"1\" stop-color=\"#F0D080\"/></linearGradient></defs>"
         "<path d=\"M10 10H190L150 90H10Z\" fill=\"url(#g)\"/>"
         "<circle cx=\"50\" cy=\"40\" r=\"25\" fill=\"#D04070\" opacity=\"0.6\"/></svg>";
}

// How many pixels of two images of the same size differ (all of them when the sizes differ).
int differing(const PixelImage& a, const PixelImage& b) {
  if (a.argb.size() != b.argb.size()) return static_cast<int>(std::max(a.argb.size(), b.argb.size()));
  int differ = 0;
  for (size_t i = 0; i < a.argb.size(); ++i) differ += a.argb[i] != b.argb[i];
  return differ;
}

eng::DrawCmd quad(int sprite, eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d, float w, float h) {
  eng::DrawCmd cmd = spriteCmd(sprite, 0, 0, w, h);
  cmd.corners[0] = a, cmd.corners[1] = b, cmd.corners[2] = c, cmd.corners[3] = d;
  return cmd;
}

TEST(FastPaths, TurnedPicturesDrawTheSamePixelsAsSdlsTriangles) {
  struct Case {
    const char* name;
    eng::Color color;
    eng::FillMethod fill;
    float amount;
  };
  const Case cases[] = {
      {"plain", {1, 1, 1, 1}, eng::FillMethod::None, 1},
      {"faded", {1, 1, 1, 0.45f}, eng::FillMethod::None, 1},
      {"tinted", {0.8f, 0.5f, 0.3f, 0.9f}, eng::FillMethod::None, 1},
      {"filled part way round", {1, 1, 1, 1}, eng::FillMethod::Radial360, 0.6f},
  };
  for (uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
    for (const Case& c : cases) {
      PixelImage drawn[2];
      for (int ours : {0, 1}) {
        SoftwareTarget t(500, 400, format);
        t.renderer->setFastPaths(ours);
        int pic = t.sprite("pic", lopsidedSvg()), bg = t.sprite("bg", squareSvg("#60a040"));
        auto list = listOf(500, 400);
        list.cmds.push_back(spriteCmd(bg, 0, 0, 250, 400));
        // Turned a little, partly off the screen, and turned a lot.
        eng::DrawCmd a = quad(pic, {60, 40}, {350, 90}, {330, 230}, {40, 180}, 296, 142);
        eng::DrawCmd b = quad(pic, {380, 150}, {560, 330}, {470, 420}, {290, 240}, 254, 127);
        for (eng::DrawCmd* cmd : {&a, &b}) {
          cmd->color = c.color, cmd->fill = c.fill, cmd->fillAmount = c.amount;
          list.cmds.push_back(*cmd);
        }
        for (int frame = 0; frame < 3; ++frame) drawn[ours] = t.draw(list);
      }
      ASSERT_EQ(drawn[0].argb.size(), drawn[1].argb.size());
      int differ = differing(drawn[0], drawn[1]);
      EXPECT_EQ(differ, 0) << c.name << (format == SDL_PIXELFORMAT_RGB888 ? " in a window's format" : "");
      EXPECT_NE(drawn[1].at(200, 130), drawn[1].at(5, 5)) << c.name;  // the picture is there
    }
}

TEST(FastPaths, SeeThroughFillsDrawTheSamePixelsAsSdls) {
  const eng::Color colours[] = {{0, 0, 0, 0.35f}, {1, 0.9f, 0.8f, 0.9f}, {0.2f, 0.6f, 1, 0.02f}, {1, 1, 1, 0.5f}};
  for (uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
    for (const eng::Color& colour : colours) {
      PixelImage drawn[2];
      for (int ours : {0, 1}) {
        SoftwareTarget t(400, 300, format);
        t.renderer->setFastPaths(ours);
        int pic = t.sprite("pic", lopsidedSvg());
        auto list = listOf(400, 300);
        list.clear = {0.3f, 0.5f, 0.2f, 0.6f};  // see-through itself, so the target's alpha shows
        list.cmds.push_back(spriteCmd(pic, 0, 0, 400, 200));
        // A dim over all, and a strip far wider than the screen on fractional edges.
        for (eng::DrawCmd cmd : {spriteCmd(-1, -50, -50, 450, 350), spriteCmd(-1, -1000, 120.6f, 3000, 190.3f)}) {
          cmd.kind = eng::DrawCmd::Kind::SolidRect;
          cmd.color = colour;
          list.cmds.push_back(cmd);
        }
        drawn[ours] = t.draw(list);
      }
      int differ = differing(drawn[0], drawn[1]);
      EXPECT_EQ(differ, 0) << "alpha " << colour.a << (format == SDL_PIXELFORMAT_RGB888 ? " in a window's format" : "");
    }
}

// A picture opaque but for its rounded corners and an antialiased last column, drawn wider than the
// screen at several places: where only its opaque part shows it is copied unblended, to the same pixels.
TEST(FastPaths, TheOpaquePartOfAPictureOnScreenDrawsTheSamePixels) {
  const std::string roundedSvg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 300.5 200\"><rect x=\"0\" y=\"0\" "
      "width=\"300.5\" height=\"200\" rx=\"12\" fill=\"#4080C0\"/><circle cx=\"150\" cy=\"100\" r=\"40\" "
      "fill=\"#F0D080\"/></svg>";
  for (float left : {-100.0f, -40.0f, -3.0f, 0.0f})
    for (uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
      PixelImage drawn[2];
      for (int ours : {0, 1}) {
        SoftwareTarget t(250, 150, format);
        t.renderer->setFastPaths(ours);
        int pic = t.sprite("pic", roundedSvg);
        auto list = listOf(250, 150);
        list.clear = {1, 0, 0, 1};  // shows through wherever the picture is see-through
        list.cmds.push_back(spriteCmd(pic, left, left / 2, left + 301, left / 2 + 200));
        for (int frame = 0; frame < 4; ++frame) drawn[ours] = t.draw(list);
      }
      int differ = differing(drawn[0], drawn[1]);
      EXPECT_EQ(differ, 0) << "left " << left << (format == SDL_PIXELFORMAT_RGB888 ? " in a window's format" : "");
    }
}

// A see-through picture at its own size (an exact texture, copied unscaled), on screen and partly off it,
// plain, faded (as a pulsing hint stays, 254 of 255), tinted: blended by our loop to SDL's pixels.
TEST(FastPaths, SeeThroughCopiesDrawTheSamePixelsAsSdls) {
  const eng::Color colours[] = {{1, 1, 1, 1}, {1, 1, 1, 254 / 255.0f}, {1, 1, 1, 0.3f}, {0.8f, 0.5f, 0.3f, 1}};
  for (uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
    for (const eng::Color& colour : colours) {
      PixelImage drawn[2];
      for (int ours : {0, 1}) {
        SoftwareTarget t(300, 200, format);
        t.renderer->setFastPaths(ours);
        int pic = t.sprite("pic", lopsidedSvg()), bg = t.sprite("bg", squareSvg("#60a040"));
        auto list = listOf(300, 200);
        list.clear = {0.3f, 0.5f, 0.2f, 0.6f};  // see-through itself, so the target's alpha shows
        list.cmds.push_back(spriteCmd(bg, 0, 0, 150, 200));
        for (eng::DrawCmd cmd : {spriteCmd(pic, 20.4f, 30, 220.4f, 130), spriteCmd(pic, -60, 120, 140, 220),
                                 spriteCmd(pic, 230, -40, 430, 60)}) {
          cmd.color = colour;
          list.cmds.push_back(cmd);
        }
        for (int frame = 0; frame < 4; ++frame) drawn[ours] = t.draw(list);
      }
      int differ = differing(drawn[0], drawn[1]);
      EXPECT_EQ(differ, 0) << "colour " << colour.r << " alpha " << colour.a
                           << (format == SDL_PIXELFORMAT_RGB888 ? " in a window's format" : "");
      EXPECT_NE(drawn[1].at(100, 60), drawn[1].at(290, 190));  // the picture is there
    }
}

// In a window (SDL's dummy one) the software renderer draws into the window's surface, which the fast
// paths find and write into: a turned picture, a scaled and an unscaled see-through copy, a dim.
TEST(FastPaths, InAWindowTheyDrawTheSamePixelsAsSdls) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  PixelImage drawn[2];
  for (int ours : {0, 1}) {
    SDL_Window* window = SDL_CreateWindow("fast paths", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_TRUE(sdl) << SDL_GetError();
    {
      TempDir dir;
      eng::SpriteCatalog catalog;
      catalog.setContentRoot(dir.path.string());
      dir.write("sprites/pic.svg", lopsidedSvg());
      int pic = catalog.id("pic");
      SdlRenderer renderer(sdl, catalog);
      renderer.setOutputFormat(SDL_GetWindowPixelFormat(window));
      renderer.setFastPaths(ours);
      for (int frame = 0; frame < 4; ++frame) {
        auto list = listOf(320, 240);
        list.cmds.push_back(spriteCmd(pic, 10, 10, 210, 110));
        list.cmds.push_back(spriteCmd(pic, 150, 20, 150 + 160 + 8.0f * frame, 100 + 4.0f * frame));
        list.cmds.push_back(quad(pic, {60, 100}, {300, 130}, {285, 230}, {45, 200}, 242, 121));
        eng::DrawCmd dim = spriteCmd(-1, 0, 120, 320, 240);
        dim.kind = eng::DrawCmd::Kind::SolidRect;
        dim.color = {0, 0, 0, 0.4f};
        list.cmds.push_back(dim);
        renderer.render(list);
      }
      renderer.readPixels(drawn[ours]);
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
  }
  ASSERT_EQ(drawn[0].argb.size(), drawn[1].argb.size());
  int differ = differing(drawn[0], drawn[1]);
  EXPECT_EQ(differ, 0);
  EXPECT_NE(drawn[1].at(100, 50), drawn[1].at(5, 230));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A backdrop and a see-through picture partly hidden under a large picture opaque but for its rounded
// corners, and one more over all: what the opaque picture hides is not drawn, to the same pixels.
TEST(FastPaths, WhatAnOpaquePictureHidesIsLeftOutToTheSamePixels) {
  const std::string roundedSvg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 300 260\"><rect x=\"0\" y=\"0\" "
      "width=\"300\" height=\"260\" rx=\"30\" fill=\"#4080C0\"/><circle cx=\"150\" cy=\"130\" r=\"60\" "
      "fill=\"#F0D080\"/></svg>";
  for (uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    PixelImage drawn[2];
    for (int ours : {0, 1}) {
      SoftwareTarget t(400, 300, format);
      t.renderer->setFastPaths(ours);
      int back = t.sprite("back", squareSvg("#60a040")), pic = t.sprite("pic", lopsidedSvg());
      int panel = t.sprite("panel", roundedSvg);
      auto list = listOf(400, 300);
      list.cmds.push_back(spriteCmd(back, -20, 0, 420, 300));
      list.cmds.push_back(spriteCmd(pic, 10, 200, 210, 300));
      list.cmds.push_back(spriteCmd(panel, 60.4f, 20, 360.4f, 280));
      list.cmds.push_back(spriteCmd(pic, 250, 150, 450, 250));
      for (int frame = 0; frame < 3; ++frame) t.draw(list);  // settled on exact textures
      SDL_FillRect(t.surface, nullptr, 0xFFFF00FFu);         // whatever is not drawn again shows
      drawn[ours] = t.draw(list);
    }
    int differ = differing(drawn[0], drawn[1]);
    EXPECT_EQ(differ, 0) << (format == SDL_PIXELFORMAT_RGB888 ? " in a window's format" : "");
  }
}

// A pulse drawn between its sizes from one texture: scaled copies, plain, faded and tinted, on the screen
// and partly off it, over an opaque picture scaled partly off it.
TEST(FastPaths, ScaledCopiesDrawTheSamePixelsAsSdls) {
  const eng::Color colours[] = {{1, 1, 1, 1}, {1, 1, 1, 0.6f}, {0.8f, 0.5f, 0.3f, 1}, {0.8f, 0.5f, 0.3f, 0.7f}};
  for (uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    PixelImage drawn[2][8];
    for (int ours : {0, 1}) {
      SoftwareTarget t(300, 200, format);
      t.renderer->setFastPaths(ours);
      int pic = t.sprite("pic", lopsidedSvg()), opaque = t.sprite("opaque", squareSvg("#c08040"));
      for (int step = 0; step < 8; ++step) {
        auto list = listOf(300, 200);
        float size = 150 + 7.5f * static_cast<float>(step % 4);  // never settles on one size
        // An opaque stand-in growing partly off the screen, then see-through copies over it and off the screen.
        eng::DrawCmd standIn = spriteCmd(opaque, -30, -20, size - 30, size - 20);
        standIn.pixelWidth = standIn.pixelHeight = size / 3;  // its texture a third of its size, as a stand-in's
        list.cmds.push_back(standIn);
        for (eng::DrawCmd cmd :
             {spriteCmd(pic, 20, 30, 20 + size, 30 + size / 2), spriteCmd(pic, 200, 150, 200 + size, 150 + size / 2)}) {
          cmd.color = colours[step / 2];
          list.cmds.push_back(cmd);
        }
        drawn[ours][step] = t.draw(list);
      }
    }
    for (int step = 0; step < 8; ++step) {
      int differ = differing(drawn[0][step], drawn[1][step]);
      EXPECT_EQ(differ, 0) << "step " << step << (format == SDL_PIXELFORMAT_RGB888 ? " in a window's format" : "");
    }
  }
}

TEST(FastPaths, AMirroredPictureIsTheUprightOneMirrored) {
  for (int mirror : {1, 2, 3}) {
    SoftwareTarget t(400, 200);
    int pic = t.sprite("pic", lopsidedSvg());
    auto list = listOf(400, 200);
    list.cmds.push_back(spriteCmd(pic, 0, 0, 200, 100));
    // The same rectangle at the right, its corners swapped as a negative scale swaps them.
    eng::Vec2 tl{200, 100}, tr{400, 100}, br{400, 200}, bl{200, 200};
    if (mirror & 1) std::swap(tl, tr), std::swap(bl, br);
    if (mirror & 2) std::swap(tl, bl), std::swap(tr, br);
    list.cmds.push_back(quad(pic, tl, tr, br, bl, 200, 100));
    PixelImage img;
    for (int frame = 0; frame < 4; ++frame) img = t.draw(list);
    int differ = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        int mx = mirror & 1 ? 199 - x : x, my = mirror & 2 ? 99 - y : y;
        differ += img.at(x, y) != img.at(200 + mx, 100 + my);
      }
    EXPECT_EQ(differ, 0) << "mirror " << mirror;
  }
}

}  // namespace
}  // namespace plat::test
