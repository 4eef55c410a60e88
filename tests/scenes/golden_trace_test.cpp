// Every scene of the story played by the autoplayer from its start until it is left, its whole trace
// (every tween, scheduled call, animation, order, sprite, sound, particle effect and vibration, with its
// frame) compared with a recorded golden file: the step tables hold the values each step must have, and
// this holds that nothing was added, doubled, dropped or moved. `scripts/golden` records them again.
#include <cmath>
#include <nlohmann/json.hpp>

#include "base/scene_index.h"
#include "tests/support/game_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/scene_play.h"
#include "tests/support/step_trace.h"

namespace {

namespace scene = game::scene;

struct Scene {
  int index;
  const char* file;    // under tests/scenes/golden/
  float vibrates = 0;  // seconds the device vibrates while an appliance mixes (0: never)
};
void PrintTo(const Scene& s, std::ostream* out) { *out << s.file; }

class GoldenTrace : public test::GameFixture, public ::testing::WithParamInterface<Scene> {};

// A looping sound (not a tune) that is still playing when the player begins the next gesture has
// outlived its step: the engine's hum, the roller's rumble and the stopwatch's tick end with theirs.
std::string loopsOutlivingTheirStep(const std::vector<nlohmann::json>& events) {
  std::string found;
  for (size_t i = 0; i < events.size(); ++i) {
    const auto& e = events[i];
    if (e.value("event", "") != "sound" || e.value("action", "") != "play" || !e.value("loop", false) ||
        e.value("clip", "").find("music") != std::string::npos)
      continue;
    long long stop = -1, next = -1;
    for (size_t k = i + 1; k < events.size() && (stop < 0 || next < 0); ++k) {
      const auto& x = events[k];
      const std::string kind = x.value("event", "");
      if (stop < 0 && kind == "sound" && x.value("path", "") == e.value("path", "") && x.value("action", "") == "stop")
        stop = x.value("frame", 0LL);
      if (next < 0 && (kind == "tap" || kind == "drag") && x.value("frame", 0LL) > e.value("frame", 0LL))
        next = x.value("frame", 0LL);
    }
    if (stop < 0 || (next >= 0 && stop > next))
      found += "\n  " + e.value("path", "") + " (" + e.value("clip", "") + ") from frame " +
               std::to_string(e.value("frame", 0LL)) + ": " +
               (stop < 0 ? "never stopped" : "still playing at the next gesture, frame " + std::to_string(next));
  }
  return found;
}

TEST_P(GoldenTrace, TheAutoplayedSceneRunsAsRecordedVibratesForItsSpanAndEndsItsLoops) {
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
  // The device vibrates while an appliance mixes, for that long (to a frame: the switch may come before
  // or after a frame's vibration), and at no other time.
  const auto spans = trace.vibrations();
  ASSERT_EQ(spans.size(), s.vibrates > 0 ? 1u : 0u) << "spans of vibration";
  for (auto [from, to] : spans)
    EXPECT_NEAR(static_cast<double>(to - from), s.vibrates * 60.0, 1.01) << "frames of vibration";
  EXPECT_EQ(loopsOutlivingTheirStep(trace.events()), "");
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(
    EveryScene, GoldenTrace,
    ::testing::Values(Scene{scene::CakeBaking, "cake", 5}, Scene{scene::CupCakeBaking, "cupcake", 5.1f},
                      Scene{scene::DonutBaking, "donut_batter", 5}, Scene{scene::DonutDough, "donut_dough"},
                      Scene{scene::DonutFrying, "donut_frying"}, Scene{scene::DonutDecor, "donut_decor"},
                      Scene{scene::MilkShake, "milkshake", 4.25f}, Scene{scene::MiniGameDifference, "find_difference"},
                      Scene{scene::MiniGameMatchSame, "match_same"}, Scene{scene::MiniGamePuzzle, "puzzle"},
                      Scene{scene::Party, "party"}),
    [](const auto& info) { return std::string(info.param.file); });

}  // namespace
