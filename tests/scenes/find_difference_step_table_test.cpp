// The minigame's steps with their values, checked in order against the trace of the real scene as the
// autoplayer plays both puzzles: the instruction's moves, the star holder and the pictures' entrance,
// the two checks scheduled by every find, and the waits of the introduction between them.
#include "app/loading_screen.h"
#include "base/scene_index.h"
#include "tests/scenes/find_difference_fixture.h"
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

std::vector<StepRow> visit(const char* puzzle) {
  std::vector<StepRow> rows = {
      tween("Instruction/PopUp", "position.y", 0, 0.5f),
      tween("Instruction/PopUp", "position.y", -1107, 0.5f),
      anim("Hud/StarHolder", true),
      anim("Hud/StarHolder", false),
      anim(puzzle, true),
  };
  for (int find = 0; find < 3; ++find) {
    rows.push_back(invoke("Controller", "SkipButtonCheck", 1.5f));
    rows.push_back(invoke("Controller", "LevelComplete", 1.5f));
  }
  return rows;
}

// What the child hears and sees besides the tweens, on each of the two visits: the minigame's tune
// starts with its opening sound and plays until the picture is left; each difference found bursts into
// fireworks with its sound; the fanfare comes when the third is found.
std::vector<StepRow> sounds() {
  std::vector<StepRow> rows;
  for (int visit = 0; visit < 2; ++visit)
    for (StepRow r : {sound("BgRemoveSound", "play"), sound("BgSound", "play"), particles("Firework", "play"),
                      sound("DiffernceSound", "play"), particles("Firework", "play"), sound("DiffernceSound", "play"),
                      particles("Firework", "play"), sound("DiffernceSound", "play"),
                      after(1.267f, sound("LevelCompleteSound", "play")), sound("BgSound", "stop")})
      rows.push_back(r);
  return rows;
}

class FindDifferenceSteps : public test::FindDifferenceFixture {
 protected:
  // Seconds between the first events of the two rows, by their frames.
  double between(const test::StepTrace& trace, size_t from, const StepRow& a, const StepRow& b) const {
    double ta = -1, tb = -1;
    for (size_t i = from; i < trace.events().size(); ++i) {
      const auto& e = trace.events()[i];
      if (ta < 0 && matchesRow(e, a))
        ta = e["frame"].get<double>() / 60;
      else if (ta >= 0 && matchesRow(e, b)) {
        tb = e["frame"].get<double>() / 60;
        break;
      }
    }
    return tb - ta;
  }
  static bool matchesRow(const nlohmann::json& e, const StepRow& r) {
    if (e.value("event", "") != r.event) return false;
    const std::string path = e.value("path", "");
    if (path.size() < r.object.size() || path.compare(path.size() - r.object.size(), r.object.size(), r.object) != 0)
      return false;
    if (r.event == "tween") return std::abs(e["to"].get<double>() - r.value.get<double>()) < 1e-4;
    if (r.event == "anim") return (e.value("on", false) ? "on" : "off") == r.what;
    return e.value("method", "") == r.what;
  }
};

TEST_F(FindDifferenceSteps, BothVisitsPlayTheirStepsWithTheirValues) {
  test::StepTrace trace;
  startPuzzle(0);
  test::ScenePlay play(
      *engine, [this] { frames(1); }, 3);
  ASSERT_TRUE(play.playUntil([&] { return engine->activeSceneIndex() == game::scene::MilkShake; }, 60))
      << play.autoplayer().lastAction();

  std::vector<StepRow> rows = visit("Puzzle1");
  for (const StepRow& r : visit("Puzzle2")) rows.push_back(r);
  EXPECT_TRUE(trace.matches(rows));
  EXPECT_TRUE(trace.matches(sounds()));

  // The introduction's waits: the board drops (0.5 s) and stays 2.5 s, leaves while the stars wait 0.5 s,
  // the stars play 0.9 s. Frames of 1/60 s: a tolerance of one frame.
  auto rowsOf = visit("Puzzle1");
  EXPECT_NEAR(between(trace, 0, rowsOf[0], rowsOf[1]), 3.0, 0.02);
  EXPECT_NEAR(between(trace, 0, rowsOf[1], rowsOf[2]), 0.5, 0.02);
  EXPECT_NEAR(between(trace, 0, rowsOf[2], rowsOf[3]), 0.9, 0.02);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// The next button shows 0.5 s after the pictures' entrance starts: 4.9 s after the scene's start.
TEST_F(FindDifferenceSteps, TheNextButtonEndsTheIntroduction) {
  test::StepTrace trace;
  startPuzzle(1);
  ASSERT_TRUE(runUntil([&] { return shown(diff().nextButton); }, 8));
  double shownAt = static_cast<double>(engine->time().frameCount) / 60;
  double entrance = -1;
  for (const auto& e : trace.events())
    if (matchesRow(e, anim("Puzzle2", true))) entrance = e["frame"].get<double>() / 60;
  ASSERT_GE(entrance, 0);
  EXPECT_NEAR(shownAt - entrance, 0.5, 0.02);
}

}  // namespace
