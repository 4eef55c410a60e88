/*
 * Feeds hand-made SDL events to the pointer router and compares the calls that reach its sink. The
 * router turns mouse and touch input into one stream of down, move and up calls with small finger
 * numbers and positions in output pixels. It remembers which pointers are held between events, so
 * the order of the sends matters in each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/sdl_pointer.h"
#include "sdl_test_support.h"

namespace plat::test {
namespace {

// Equality compares the floats exactly. That works because the expected positions come from
// doubling whole numbers or from fractions such as 0.25 that a float holds exactly.
struct Call {
  PointerPhase phase;
  int finger;
  float x, y;
  friend bool operator==(const Call&, const Call&) = default;
};

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}
SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}
// Touch positions are fractions of the window, unlike mouse positions: 0.5 across becomes 640 of
// 1280 pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class PointerRouterTest : public testing::Test {
 protected:
  PointerRouter router;
  std::vector<Call> calls;
  PointerSink sink = [this](PointerPhase p, int f, eng::Vec2 v) { calls.push_back({p, f, v.x, v.y}); };
  // A 640x360 window drawn at 1280x720 pixels (a high-density screen).
  void send(const SDL_Event& e) { router.handle(e, {640, 360}, {1280, 720}, sink); }
};

TEST_F(PointerRouterTest, MouseIsOnePointerInOutputPixels) {
  send(mouseMove(10, 10));  // hover: nothing
  send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5));
  send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
  send(mouseMove(110, 60));
  send(mouseMove(300, 300, SDL_TOUCH_MOUSEID));  // made from a touch: the touch itself counts
  send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 5));
  send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 70));
  // Window units double on this screen, so (100, 50) becomes (200, 100). The hover, the right
  // button and the touch-made move leave no call.
  std::vector<Call> want{
      {PointerPhase::Down, 0, 200, 100}, {PointerPhase::Move, 0, 220, 120}, {PointerPhase::Up, 0, 240, 140}};
  EXPECT_EQ(calls, want);
}

TEST_F(PointerRouterTest, FingersGetTheLowestFreeNumber) {
  send(finger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f));
  send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 320, 180, SDL_TOUCH_MOUSEID));  // duplicate
  send(finger(SDL_FINGERDOWN, 2002, 0.25f, 0.25f));
  send(finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));  // made from the mouse: skipped
  send(finger(SDL_FINGERUP, 1001, 0.5f, 0.5f));
  // Number 0 was freed by the first finger and is handed out again, while the second finger keeps
  // 1 for as long as it is down.
  send(finger(SDL_FINGERDOWN, 3003, 1, 1));
  send(finger(SDL_FINGERMOTION, 2002, 0.5f, 0));
  send(finger(SDL_FINGERUP, 9999, 0, 0));  // never pressed
  std::vector<Call> want{{PointerPhase::Down, 0, 640, 360},
                         {PointerPhase::Down, 1, 320, 180},
                         {PointerPhase::Up, 0, 640, 360},
                         {PointerPhase::Down, 0, 1280, 720},
                         {PointerPhase::Move, 1, 640, 0}};
  EXPECT_EQ(calls, want);

  calls.clear();
  // Each held finger gets an up call at its last known position, so nothing stays pressed.
  router.releaseAll(sink);  // focus lost
  std::vector<Call> released{{PointerPhase::Up, 0, 1280, 720}, {PointerPhase::Up, 1, 640, 0}};
  EXPECT_EQ(calls, released);
  EXPECT_EQ(router.held(), 0);
}

TEST_F(PointerRouterTest, MoreThanTenFingersAreIgnored) {
  // The ids run from 100 to 111, and the last two find no free number.
  for (int i = 0; i < 12; ++i) send(finger(SDL_FINGERDOWN, 100 + i, 0, 0));
  EXPECT_EQ(calls.size(), 10u);
  // Finger 111 was never given a number, so lifting it must not produce an up call without a down.
  send(finger(SDL_FINGERUP, 111, 0, 0));
  EXPECT_EQ(calls.size(), 10u);
  EXPECT_EQ(calls.back().finger, 9);
}

}  // namespace
}  // namespace plat::test
