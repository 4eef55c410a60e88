// The game's steps with their values, written from its description and checked in order against the
// trace of the real scene as the autoplayer plays it from the card to the level-complete tap. Changing
// any position, duration, delay or drawing order in the code fails the test.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/scenes/match_same_fixture.h"
#include "tests/support/scene_play.h"
#include "tests/support/step_trace.h"

namespace {

using test::after;
using test::invoke;
using test::order;
using test::particles;
using test::sound;
using test::StepRow;
using test::tween;

std::vector<StepRow> card() {
  return {tween("Instruction/Card", "position.y", 0, 0.5f), invoke("Controller", "InstructionOff", 2),
          tween("Instruction/Card", "position.y", 1400, 0.5f)};
}

// One group of four objects of a kind (the laid-out copies are named after their template).
std::vector<StepRow> matchOf(const std::string& kind) {
  std::vector<StepRow> rows;
  for (float x : {-304.f, -104.f, 104.f, 304.f}) {
    rows.push_back(order(kind, 8));
    rows.push_back(tween(kind, "position", {x, -501, 0}, 0.5f));
  }
  for (int i = 0; i < 4; ++i) rows.push_back(tween(kind, "position.x", -51, 0.5f));
  for (int i = 0; i < 4; ++i) rows.push_back(tween(kind, "scale.y", 0, 0.5f));
  rows.push_back(order(kind, 5));
  rows.push_back(invoke("Controller", "LevelComplete", 0.5f));
  return rows;
}

std::vector<StepRow> panelsLeave() {
  return {tween("Board/MainPanel", "position.y", 1400, 0.5f), tween("Board/LowerPanel", "position.y", -1400, 0.5f)};
}

// What the child hears and sees besides the tweens: the tune starts with its opening sound; each of the
// six matches rings at once, bursts into four fireworks with their sound a second later and plays the
// jingle; the tune stops when the game is left.
std::vector<StepRow> sounds() {
  std::vector<StepRow> rows = {sound("BgRemoveSound", "play"), sound("BgSound", "play")};
  for (int match = 0; match < 6; ++match) {
    rows.push_back(sound("CorrectMatch", "play"));
    rows.push_back(after(1, particles("Fireworks", "play")));
    for (int burst = 0; burst < 4; ++burst) rows.push_back(sound("FireworkSound", "play"));
    rows.push_back(sound("LevelCompleteSound", "play"));
  }
  rows.push_back(sound("BgSound", "stop"));
  return rows;
}

class MatchSameStepTable : public test::MatchSameFixture {
 protected:
  // Plays from the start to the loading screen, one frame at a time, noting the kind of each group.
  void play(tools::Autoplayer& player) {
    startAt(11);
    ASSERT_TRUE(runUntilScene(11));
    for (int i = 0; i < 120 * 60 && engine->activeSceneIndex() == 11; ++i) {
      player.beforeFrame();
      frames(1);
      auto* g = game::MinigameMatching::instance;
      eng::SceneObject* first = g && g->counter > 0 ? g->lowerBarObjects[0].get() : nullptr;
      if (first && (groups.empty() || groups.back() != first->tag())) groups.push_back(first->tag());
    }
    EXPECT_EQ(engine->activeSceneIndex(), 2) << "the game did not end";
    EXPECT_EQ(errorCount(), 0) << errorsText();
  }
  static tools::Autoplayer::Options options(bool clumsy) {
    tools::Autoplayer::Options o;
    o.clumsy = clumsy;
    o.thinkFrames = 2;
    return o;
  }
  test::StepTrace trace;
  std::vector<std::string> groups;  // the kind of each group, in the order tapped
};

TEST_F(MatchSameStepTable, EveryStepWithItsValues) {
  tools::Autoplayer player(*engine, nullptr, options(false));
  play(player);
  ASSERT_EQ(groups.size(), 6u);
  EXPECT_TRUE(trace.matches(card()));
  for (const std::string& kind : groups) EXPECT_TRUE(trace.matches(matchOf(kind))) << kind;
  EXPECT_TRUE(trace.matches(panelsLeave()));
  EXPECT_TRUE(trace.matches(sounds()));
  // The sixth match, and only it, sends the panels away.
  int leaves = 0;
  for (auto& e : trace.events()) leaves += e.value("path", "") == "Board/MainPanel" && e.value("event", "") == "tween";
  EXPECT_EQ(leaves, 1);
}

// A mixed bar: each of the four flies back by its world position over 0.5 s; the game still ends.
TEST_F(MatchSameStepTable, MixedBarsFlyBackHome) {
  tools::Autoplayer player(*engine, nullptr, options(true));
  play(player);
  int resets = log->countContaining("RESET");
  ASSERT_GT(resets, 0);
  int flights = 0;
  for (auto& e : trace.events())
    flights += e.value("prop", "") == "worldPosition" && std::fabs(e.value("seconds", 0.0) - 0.5) < 1e-4;
  EXPECT_EQ(flights, 4 * resets);
  int counted = 0;
  for (auto& e : trace.events()) counted += e.value("method", "") == "LevelComplete";
  EXPECT_EQ(counted, 6);
}

}  // namespace
