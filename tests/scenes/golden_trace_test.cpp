// Every scene of the story played by the autoplayer from its start until it is left, its whole trace
// (every tween, scheduled call, animation, order, sprite, sound, particle effect and vibration, with its
// frame) compared with a recorded golden file: the step tables hold the values each step must have, and
// this holds that nothing was added, doubled, dropped or moved. `scripts/golden` records them again.
#include "app/scene_index.h"
#include "tests/support/game_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/scene_play.h"
#include "tests/support/step_trace.h"

namespace {

namespace scene = game::scene;

struct Scene {
  int index;
  const char* file;  // under tests/scenes/golden/
};

class GoldenTrace : public test::GameFixture, public ::testing::WithParamInterface<Scene> {};

TEST_P(GoldenTrace, TheAutoplayedSceneRunsAsRecorded) {
  const Scene s = GetParam();
  test::StepTrace trace;
  startAt(s.index);
  ASSERT_TRUE(runUntilScene(s.index));
  test::ScenePlay play(*engine, [this] { frames(1); });
  ASSERT_TRUE(play.playUntil([&] { return engine->activeSceneIndex() != s.index; }, 300)) << errorsText();
  trace.endOfRun();
  std::vector<std::string> lines;
  for (const auto& e : trace.events()) lines.push_back(test::goldenLine(e));
  EXPECT_TRUE(test::matchesGolden(lines, std::string("tests/scenes/golden/") + s.file + ".trace"));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(EveryScene, GoldenTrace,
                         ::testing::Values(Scene{scene::CakeBaking, "cake"}, Scene{scene::CupCakeBaking, "cupcake"},
                                           Scene{scene::DonutBaking, "donut_batter"},
                                           Scene{scene::DonutDough, "donut_dough"},
                                           Scene{scene::DonutFrying, "donut_frying"},
                                           Scene{scene::DonutDecor, "donut_decor"},
                                           Scene{scene::MilkShake, "milkshake"},
                                           Scene{scene::MiniGameDifference, "find_difference"},
                                           Scene{scene::MiniGameMatchSame, "match_same"},
                                           Scene{scene::MiniGamePuzzle, "puzzle"}, Scene{scene::Party, "party"}),
                         [](const auto& info) { return std::string(info.param.file); });

}  // namespace
