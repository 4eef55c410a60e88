// The decoration scene's steps with their values, checked in order against the trace of the real scene
// as the autoplayer plays it from the plate's arrival to the level-complete tap.
#include "app/loading_screen.h"
#include "base/scene_index.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_play.h"
#include "tests/support/step_trace.h"

namespace {

using test::after;
using test::anim;
using test::invoke;
using test::particles;
using test::sound;
using test::StepRow;
using test::tween;

// A choice: the donut squashes and settles a little lower than round.
const std::vector<StepRow> kSquash = {tween("Donut", "scale", {0.95, 0.95, 0}, 0.2f),
                                      tween("Donut", "scale", {1, 0.95, 0}, 0.2f)};

// What the child hears and sees besides the tweens: each choice sparkles with its layer's sound, and the
// fanfare comes 3 s after the showcase's confetti.
std::vector<StepRow> sounds() {
  return {
      sound("DecorCream", "play"),       particles("Sparkle", "play"),
      sound("DecorNuts", "play"),        particles("Sparkle", "play"),
      sound("DecorSprinkles", "play"),   particles("Sparkle", "play"),
      particles("ConfettiRain", "play"), after(3, sound("LevelCompleteSound", "play")),
  };
}

class DonutDecorStepTable : public test::GameFixture {};

TEST_F(DonutDecorStepTable, TheSceneRunsEveryStepWithItsValuesInOrder) {
  test::StepTrace trace;
  startAt(game::scene::DonutDecor);
  ASSERT_TRUE(runUntilScene(game::scene::DonutDecor));
  test::ScenePlay play(*engine, [this] { frames(1); });
  ASSERT_TRUE(play.playUntil([&] { return engine->activeSceneIndex() == game::scene::Loading; }, 40)) << errorsText();
  std::vector<StepRow> rows = {
      // the plate and the donut come in, then the cream panel
      tween("Plate", "position", {0, 0, 0}, 0.5f),
      tween("Plate", "scale.y", 0.95, 0.2f),
      tween("Plate", "scale.y", 1, 0.2f),
      tween("Donut", "position.y", -1.88, 0.5f),
      tween("Donut", "scale", {0.95, 0.95, 0}, 0.2f),
      tween("Donut", "scale", {1, 0.95, 0}, 0.2f),
      tween("CreamScroller", "position.y", -51, 1),
      anim("CreamScroller", true),
      invoke("Controller", "CreamAnimOff", 1.6f),
      anim("CreamScroller", false),
  };
  auto layer = [&](const char* away, const char* next, const char* animOff) {
    rows.insert(rows.end(), kSquash.begin(), kSquash.end());
    rows.push_back(tween(away, "position.y", -1300, 0.5f));
    if (!next) return;
    rows.push_back(tween(next, "position.y", -51, 0.5f));
    rows.push_back(anim(next, true));
    rows.push_back(invoke("Controller", animOff, 1.6f));
    rows.push_back(anim(next, false));
  };
  layer("CreamScroller", "NutsScroller", "NutAnimOff");
  layer("NutsScroller", "SprinklesScroller", "SprinkleAnimOff");
  layer("SprinklesScroller", nullptr, nullptr);
  // the showcase, then the level's end
  rows.push_back(tween("Plate", "position", {3.5608, 0.79, 0}, 0.5f));
  rows.push_back(tween("Plate", "scale", {1.23, 1.23, 0}, 0.5f));
  rows.push_back(invoke("Controller", "LevelComplete", 3));
  EXPECT_TRUE(trace.matches(rows));
  EXPECT_EQ(game::LoadingScreen::count, game::scene::MiniGameDifference);
  EXPECT_TRUE(trace.matches(sounds()));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
