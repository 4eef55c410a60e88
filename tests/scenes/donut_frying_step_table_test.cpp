// The frying scene's steps with their values, checked in order against the trace of the real scene as
// the autoplayer plays it from the tray's arrival to the next button's tap.
#include "app/loading_screen.h"
#include "base/scene_index.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_play.h"
#include "tests/support/step_trace.h"

namespace {

using test::after;
using test::anim;
using test::invoke;
using test::order;
using test::particles;
using test::sound;
using test::StepRow;
using test::tween;

// What the child hears and sees besides the tweens: the stove clicks on and burns until the donuts are
// fried, the oil sizzles for the 4.2 s of frying from the moment the pan is in, steam rises as it ends,
// and the next button sounds 2 s later.
std::vector<StepRow> sounds() {
  return {
      sound("StoveOn", "play"),
      sound("StoveBurning", "play", 4.7f),
      after(0.5f, sound("Sizzling", "play", 4.2f)),
      after(4.2f, particles("Smoke1", "play")),
      particles("Smoke2", "play"),
      sound("Sizzling", "stop"),
      sound("StoveBurning", "stop"),
      after(2, sound("NextButtonSound", "play")),
  };
}

class DonutFryingStepTable : public test::GameFixture {};

TEST_F(DonutFryingStepTable, TheSceneRunsEveryStepWithItsValuesInOrder) {
  test::StepTrace trace;
  startAt(game::scene::DonutFrying);
  ASSERT_TRUE(runUntilScene(game::scene::DonutFrying));
  test::ScenePlay play(*engine, [this] { frames(1); });
  ASSERT_TRUE(play.playUntil([&] { return engine->activeSceneIndex() == game::scene::Loading; }, 30)) << errorsText();
  EXPECT_TRUE(trace.matches({
      // the tray slides in and settles
      tween("DoughnutTray", "position", {-2.9759, 2.976863, 0}, 0.5f),
      tween("DoughnutTray", "scale.y", 0.95, 0.2f),
      tween("DoughnutTray", "scale.y", 1, 0.2f),
      // the first donut into the pan, then the second
      tween("Doughnut1", "position", {2.4, -4, 0}, 0.5f),
      tween("Doughnut1", "scale", {1.5, 1.5, 0}, 0.5f),
      order("Doughnut1", 14),
      tween("Doughnut2", "position", {4.82, -4, 0}, 0.5f),
      tween("Doughnut2", "scale", {1.5, 1.5, 0}, 0.5f),
      order("Doughnut2", 14),
      // the tray leaves, the stove is lit, the oil comes in, the donuts fry
      tween("DoughnutTray", "position.x", -40, 0.5f),
      tween("Pan", "position.y", 0, 0.5f),
      tween("Pan/Oil", "alpha", 1, 0.5f),
      anim("Pan/Doughnut1", true),
      anim("Pan/Doughnut2", true),
      invoke("Controller", "Fried", 4.2f),
      // fried: the pan settles, the oil goes, the next button follows
      tween("Pan", "position.y", -0.28, 0.5f),
      tween("Pan/Oil", "alpha", 0, 0.5f),
      invoke("Controller", "SceneChange", 1.5f),
  }));
  EXPECT_EQ(game::LoadingScreen::count, game::scene::DonutDecor);
  EXPECT_TRUE(trace.matches(sounds()));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
