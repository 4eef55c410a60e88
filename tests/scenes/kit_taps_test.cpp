// Play without dragging, on the real cake: the hint taps on the milk; a tap lifts the milk (it rises and
// glows, and the hint taps on the bowl), a tap beside the bowl's reach puts it back with its hint, a tap on the lifted
// milk puts it back too, and a tap on the bowl pours it, exactly as the drag would. Dragging still works with the
// setting on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/components/colliders.h"
#include "tests/scenes/cake_fixture.h"

namespace {

class PlayByTaps : public test::CakeFixture {
 protected:
  // The game reads the stored setting when it starts: turned on here as a grown-up would.
  void startWithTaps() {
    startCake();
    kit::DragController::playByTaps = true;
  }
  void TearDown() override {
    kit::DragController::playByTaps = false;
    CakeFixture::TearDown();
  }
  eng::Vec3 milkAt() const { return of(cake().milk)->position(); }
  bool glowing() const {
    eng::SceneObject* g = engine->findByName("LiftGlow");
    return g && g->activeInHierarchy() && !g->destroyPending();
  }
  bool lifted() const {
    auto* d = of(cake().milk)->get<game::DragCakeBakingScene>();
    return d && d->lifted();
  }
};

TEST_F(PlayByTaps, TwoTapsMoveTheMilkAndATapElsewherePutsItBack) {
  startWithTaps();
  eng::Vec3 rest = milkAt();
  float restScale = of(cake().milk)->localScale().x;
  eng::Vec2 milkPx = screenOf(*of(cake().milk));

  // Waiting, the hand taps on the milk: it does not show the drag over to the bowl.
  eng::SceneObject* hand = of(cake().milkIndicator);
  eng::Vec3 handAt = hand->position();
  float wandered = 0;
  for (int f = 0; f < 180; ++f) {
    frames(1);
    eng::Vec3 d = hand->position() - handAt;
    wandered = std::max(wandered, std::hypot(d.x, d.y));
  }
  EXPECT_TRUE(shown(cake().milkIndicator));
  EXPECT_LT(wandered, 0.3f);

  tap(milkPx);
  frames(10);
  EXPECT_TRUE(lifted());
  // Lifted, unmistakably: it rises, grows and glows; the hand taps on the bowl.
  EXPECT_GT(of(cake().milk)->localScale().x, restScale * 1.1f);
  EXPECT_GT(milkAt().y, rest.y + 0.2f);
  EXPECT_TRUE(glowing());
  ASSERT_TRUE(shown(cake().milkIndicator));
  eng::Vec3 h = hand->position();
  float s = hand->world().scale.x;
  eng::Vec2 fingertip{h.x - 0.694f * s, h.y + 0.772f * s};  // ui/hand_hint's fingertip
  EXPECT_TRUE(of(cake().bowl)->get<eng::BoxCollider>()->containsWorld(fingertip))
      << "the hand points at the bowl: " << fingertip.x << ", " << fingertip.y;
  tap({100, 600});  // far from the bowl
  frames(40);
  EXPECT_FALSE(lifted());
  EXPECT_NEAR(milkAt().x, rest.x, 1e-4);
  EXPECT_NEAR(milkAt().y, rest.y, 1e-4);
  EXPECT_FLOAT_EQ(of(cake().milk)->localScale().x, restScale);
  EXPECT_TRUE(shown(cake().milkIndicator)) << "its hint shows again";
  EXPECT_FALSE(glowing());
  EXPECT_LT(std::hypot(hand->position().x - handAt.x, hand->position().y - handAt.y), 0.3f) << "on the milk";
  EXPECT_TRUE(draggable(cake().milk));

  tap(milkPx);
  frames(5);
  tap(milkPx);  // a tap on the lifted milk: back to rest
  frames(5);
  EXPECT_FALSE(lifted());
  EXPECT_NEAR(milkAt().x, rest.x, 1e-4);

  tap(milkPx);
  frames(5);
  tap(screenOf(*of(cake().bowl)));
  frames(40);
  EXPECT_FALSE(draggable(cake().milk)) << "the drop was taken";
  EXPECT_TRUE(runUntil([&] { return draggable(cake().egg1); }, 15)) << "and the next step came";
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

TEST_F(PlayByTaps, DraggingStillWorksWithTheSettingOn) {
  startWithTaps();
  drag(screenOf(*of(cake().milk)), screenOf(*of(cake().bowl)), 20);
  frames(5);
  EXPECT_FALSE(draggable(cake().milk));
}

}  // namespace
