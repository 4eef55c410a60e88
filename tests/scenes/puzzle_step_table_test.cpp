// The puzzle's steps with their values, checked against the trace of the real scene as the autoplayer
// plays it from the instruction card to the level-complete tap. Every tween, scheduled call, animator
// switch and sorting order of the scene is a row: changing any value in the code fails the test. The
// autoplayer takes the pieces in an order of its own, so each piece's rows are checked on their own.
#include "tests/scenes/puzzle_fixture.h"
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

// Board places, pieces 1 to 12.
const float kPlace[12][2] = {
    {-3.67f, 1.99f},
    {-1.245727f, 2.294448f},
    {1.271836f, 1.999737f},
    {3.395747f, 2.309811f},
    {-3.358592f, -0.03456651f},
    {-1.270832f, -0.01101008f},
    {1.259786f, -0.002816545f},
    {3.692994f, -0.0079375f},
    {-3.648809f, -2.045057f},
    {-1.233676f, -2.299057f},
    {1.238697f, -2.034815f},
    {3.384701f, -2.342073f},
};

std::vector<StepRow> instruction() {
  return {
      tween("Instruction/Panel", "position.y", 0, 0.5f),
      invoke("Controller", "InstructionOff", 2),
      tween("Instruction/Panel", "position.y", 1400, 0.5f),
  };
}

// Held, its outline blinks; on its place, the outline stops and the piece settles on the board.
std::vector<StepRow> placement(int k) {
  const std::string piece = std::to_string(k) + "-1", outline = "Outline" + std::to_string(k);
  return {
      anim(outline, true),
      anim(outline, false),
      tween("Board/" + piece, "position", {kPlace[k - 1][0], kPlace[k - 1][1], 0}, 0.5f),
      tween("Board/" + piece, "scale", {1.05, 1.05, 0}, 0.5f),
      order(piece, 14),
      invoke("Controller", "LevelComplete", 1),
  };
}

std::vector<StepRow> closing() {
  return {
      tween("Slide1", "position.x", -40, 0.5f),
      tween("Slide2", "position.x", 40, 0.5f),
      tween("Board", "scale", {1.1, 1.1, 0}, 0.5f),
      invoke("Controller", "Delay", 2),
  };
}

// What the child hears and sees besides the tweens: the tune starts with its opening sound; each of the
// twelve pieces placed bursts into fireworks with its sound; the fanfare comes 4.5 s after the last
// (its check and the closing), and the tune stops when the game is left.
std::vector<StepRow> sounds() {
  std::vector<StepRow> rows = {sound("BgRemoveSound", "play"), sound("BgSound", "play")};
  for (int piece = 0; piece < 12; ++piece) {
    rows.push_back(particles("Firework", "play"));
    rows.push_back(sound("PieceMatch", "play"));
  }
  rows.push_back(after(4.517f, sound("LevelComplete", "play")));
  rows.push_back(sound("BgSound", "stop"));
  return rows;
}

class PuzzleStepTable : public test::PuzzleTest {};

TEST_F(PuzzleStepTable, TheSceneRunsEveryStepWithItsValuesInOrder) {
  test::StepTrace trace;
  startAt(game::scene::MiniGamePuzzle);
  ASSERT_TRUE(runUntilScene(game::scene::MiniGamePuzzle));
  test::ScenePlay player(*engine, [this] { frames(1); });
  ASSERT_TRUE(player.playUntil([&] { return engine->activeSceneIndex() == game::scene::Loading; }, 60)) << errorsText();
  EXPECT_EQ(game::LoadingScreen::count, game::scene::CupCakeBaking);

  EXPECT_TRUE(trace.matches(instruction()));
  EXPECT_TRUE(trace.matches(sounds()));
  for (int k = 1; k <= 12; ++k) {
    SCOPED_TRACE("piece " + std::to_string(k));
    std::vector<StepRow> rows = instruction();
    for (const StepRow& r : placement(k)) rows.push_back(r);
    EXPECT_TRUE(trace.matches(rows));
  }
  // The closing comes after the last of the twelve placements' checks.
  size_t checks = 0;
  for (const auto& e : trace.events()) checks += e.value("method", "") == "LevelComplete";
  EXPECT_EQ(checks, 12u);
  std::vector<StepRow> end;
  for (size_t i = 0; i < checks; ++i) end.push_back(invoke("Controller", "LevelComplete", 1));
  for (const StepRow& r : closing()) end.push_back(r);
  EXPECT_TRUE(trace.matches(end));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
