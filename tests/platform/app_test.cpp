/*
 * Drives the SDL application shell around an engine, once headless and once with a window. Events
 * are pushed into SDL's own queue and take effect when runFrame is called, so each check follows a
 * frame. While the app lives it supplies the engine's screen size and devices, and the engine must
 * outlive it.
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

// Only queues the event. The zeroed struct leaves the mouse id at 0, so it does not look like a
// mouse event made from a touch.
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
  ASSERT_TRUE(app.runFrame());
  // Headless frames advance by a fixed step, whatever the real time between the calls.
  EXPECT_DOUBLE_EQ(app.lastDelta(), 1.0 / 60);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].phase, eng::Input::Phase::Down);
  EXPECT_EQ(seen[0].px, (eng::Vec2{100, 50}));
  EXPECT_EQ(seen[1].phase, eng::Input::Phase::Up);

  TempDir dir;
  // The picture is saved from inside the frame, after drawing, through the render callback.
  app.onRendered = [&] { EXPECT_TRUE(app.savePng((dir.path / "f.png").string())); };
  ASSERT_TRUE(app.runFrame());
  EXPECT_TRUE(std::filesystem::exists(dir.path / "f.png"));
  app.onRendered = nullptr;

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(app.runFrame());
  // The interceptor holds a reference to the seen list, which is destroyed before the engine, so
  // it is removed here.
  engine.input().interceptor = nullptr;
}

// SDL's dummy video driver gives a real window object (no display needed), so the windowed path runs too.
TEST(SdlApp, WindowFollowsResizesAndDetachesOnClose) {
  eng::Engine engine;
  {
    // This inner block destroys the app before the engine, which the checks after it depend on.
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
  // A frame after the app is gone shows that the engine no longer reaches into it.
  engine.frame(1.0 / 60);
}

}  // namespace
}  // namespace plat::test
