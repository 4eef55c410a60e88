/*
 * Drives an SdlApp tied to an eng::Engine one runFrame() at a time and checks what passes between
 * the two: screen size, pointers, sound device and rendered pixels. Input goes into SDL's event
 * queue first, the next runFrame() hands it to the engine's interceptor, and onRendered gives the
 * moment to read the picture. Each engine is declared before its app, so the app is destroyed
 * first and can hand the engine's devices back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "platform/sdl/sdl_app.h"
#include "sdl_test_support.h"

namespace plat::test {
namespace {

struct Seen {
  eng::Input::Phase phase;
  int finger;
  eng::Vec2 px;
};

// SDL copies the event into its queue, so the local may go; nothing reaches the engine until a
// later runFrame().
void pushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

TEST(SdlApp, HeadlessRunsFixedFramesDeliversPointersAndQuits) {
  eng::Engine engine;
  PlatformOptions o;
  o.headless = true;
  o.width = 320;
  o.height = 180;
  o.offline = true;
  SdlApp app(o, engine);
  ASSERT_TRUE(app.ok()) << app.error();
  EXPECT_EQ(engine.screenSize(), (eng::Vec2{320, 180}));
  EXPECT_EQ(app.audio(), nullptr);  // the engine keeps recording sound
  EXPECT_FALSE(engine.device().networkReachable());

  std::vector<Seen> seen;
  engine.input().interceptor = [&](eng::Input::Phase p, int f, eng::Vec2 px) {
    seen.push_back({p, f, px});
    return true;
  };
  pushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
  pushMouse(SDL_MOUSEBUTTONUP, 110, 60);
  ASSERT_TRUE(app.runFrame());
  // A second frame shows that the two queued events are delivered once: the count below must still
  // be two.
  ASSERT_TRUE(app.runFrame());
  // Headless time advances by a fixed step, not by the clock, so an exact value can be expected.
  EXPECT_DOUBLE_EQ(app.lastDelta(), 1.0 / 60);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].phase, eng::Input::Phase::Down);
  EXPECT_EQ(seen[0].px, (eng::Vec2{100, 50}));
  EXPECT_EQ(seen[1].phase, eng::Input::Phase::Up);

  TempDir dir;
  app.onRendered = [&] { EXPECT_TRUE(app.savePng((dir.path / "f.png").string())); };
  ASSERT_TRUE(app.runFrame());
  EXPECT_TRUE(std::filesystem::exists(dir.path / "f.png"));
  // The callback refers to dir, which is destroyed before app, and would save again on the next
  // frame.
  app.onRendered = nullptr;

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(app.runFrame());
  engine.input().interceptor = nullptr;
}

// A window wider than the widest phone (21:9) shows the game at 21:9 between dark bars: the engine's
// screen is the view, pointers arrive in its pixels, and a screenshot holds the bars.
TEST(SdlApp, WindowsWiderThanThePhonesShowTheGameBetweenBars) {
  struct Case {
    int w, h;
    ViewRect view;
  };
  // At 21:9 a height of 90 gives a width of 210, leaving (400 - 210) / 2 = 95 on each side.
  // 420x180 is exactly 21:9, and 320x240 is narrower, so both fill the window.
  for (Case c : {Case{400, 90, {95, 0, 210, 90}}, Case{420, 180, {0, 0, 420, 180}}, Case{320, 240, {0, 0, 320, 240}}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    eng::Engine engine;
    PlatformOptions o;
    o.headless = true;
    o.width = c.w;
    o.height = c.h;
    o.offline = true;
    SdlApp app(o, engine);
    ASSERT_TRUE(app.ok()) << app.error();
    EXPECT_EQ(app.view(), c.view);
    EXPECT_EQ(engine.screenSize(), (eng::Vec2{float(c.view.w), float(c.view.h)}));

    std::vector<Seen> seen;
    engine.input().interceptor = [&](eng::Input::Phase p, int f, eng::Vec2 px) {
      seen.push_back({p, f, px});
      return true;
    };
    pushMouse(SDL_MOUSEBUTTONDOWN, c.w / 2, 40);
    pushMouse(SDL_MOUSEBUTTONUP, c.w / 2, 40);
    PixelImage img;
    app.onRendered = [&] { EXPECT_TRUE(app.renderer().readPixels(img)); };
    ASSERT_TRUE(app.runFrame());
    app.onRendered = nullptr;
    engine.input().interceptor = nullptr;
    ASSERT_EQ(seen.size(), 2u);
    // For 400x90 the press at window x 200 arrives as 200 - 95 = 105.
    EXPECT_EQ(seen[0].px, (eng::Vec2{float(c.w / 2 - c.view.x), 40}));
    ASSERT_EQ(img.w, c.w);
    // With no bar, x - 1 would fall outside the image, so the view's own first column is read
    // instead.
    uint32_t bar = c.view.x > 0 ? img.at(c.view.x - 1, 10) : img.at(c.view.x, 10);
    EXPECT_EQ(img.at(c.view.x, 10) & 0xFFFFFF, 0xF5E8D6u);  // the game's clear colour reaches the view's edge
    EXPECT_EQ(bar & 0xFFFFFF, c.view.x > 0 ? 0u : 0xF5E8D6u);
  }
}

// SDL's dummy video driver gives a real window object (no display needed), so the windowed path runs too.
TEST(SdlApp, WindowFollowsResizesAndDetachesOnClose) {
  eng::Engine engine;
  {
    PlatformOptions o;
    o.width = 640;
    o.height = 480;
    SdlApp app(o, engine);
    ASSERT_TRUE(app.ok()) << app.error();
    ASSERT_NE(app.window(), nullptr);
    ASSERT_NE(app.audio(), nullptr);
    EXPECT_EQ(&engine.audioDevice(), app.audio());
    EXPECT_EQ(engine.screenSize(), (eng::Vec2{640, 480}));
    SDL_SetWindowSize(app.window(), 800, 450);
    ASSERT_TRUE(app.runFrame());
    EXPECT_EQ(engine.screenSize(), (eng::Vec2{800, 450}));
  }
  // The engine went back to its own devices.
  EXPECT_NE(dynamic_cast<eng::RecordingAudioDevice*>(&engine.audioDevice()), nullptr);
  // A frame after the app is gone must run on the engine's own devices.
  engine.frame(1.0 / 60);
}

}  // namespace
}  // namespace plat::test
