// Play without dragging, on the real cake: a tap lifts the milk, a tap beside the bowl's reach puts it
// back with its hint, a tap on the lifted milk puts it back too, and a tap on the bowl pours it, exactly
// as the drag would. Dragging still works with the setting on.
#include <gtest/gtest.h>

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

  tap(milkPx);
  frames(10);
  EXPECT_TRUE(lifted());
  EXPECT_GT(of(cake().milk)->localScale().x, restScale * 1.05f) << "a lifted object shows it is waiting";
  EXPECT_FALSE(shown(cake().milkIndicator));
  tap({100, 600});  // far from the bowl
  frames(40);
  EXPECT_FALSE(lifted());
  EXPECT_NEAR(milkAt().x, rest.x, 1e-4);
  EXPECT_NEAR(milkAt().y, rest.y, 1e-4);
  EXPECT_FLOAT_EQ(of(cake().milk)->localScale().x, restScale);
  EXPECT_TRUE(shown(cake().milkIndicator)) << "its hint shows again";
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
