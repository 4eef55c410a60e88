// The autoplayer plays both puzzles of the find-the-difference minigame and goes on to the milkshake,
// through pointer events only, carefully and clumsily.
#include <gtest/gtest.h>

#include "base/scene_index.h"
#include "minigames/find_difference/minigame_differnce.h"
#include "tests/support/game_fixture.h"
#include "tools/autoplay/autoplayer.h"

namespace {

class AutoplayFindDifference : public test::GameFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(AutoplayFindDifference, FindsThreeSpotsInEachPuzzleThenReachesTheMilkshake) {
  startAt(game::scene::MiniGameDifference);
  ASSERT_TRUE(runUntilScene(game::scene::MiniGameDifference));
  tools::Autoplayer player(*engine, nullptr, {GetParam(), 11, 20});
  // Starts at 1 because the scene is already active. A later visit counts only when the active
  // index changes to it, so the reload for the second puzzle is seen because another scene comes
  // between.
  int visits = 1;
  int last = engine->activeSceneIndex();
  // Stops after 3600 frames, so a stuck player ends in the failure below rather than a hang.
  for (int f = 0; f < 60 * 60 && engine->activeSceneIndex() != game::scene::MilkShake; ++f) {
    player.beforeFrame();
    frames(1);
    if (engine->activeSceneIndex() != last) {
      last = engine->activeSceneIndex();
      visits += last == game::scene::MiniGameDifference;
    }
  }
  ASSERT_EQ(engine->activeSceneIndex(), game::scene::MilkShake) << "stuck after: " << player.lastAction();
  EXPECT_EQ(visits, 2);
  // The first solved puzzle reloads this scene and the second moves on, so each message is logged
  // once.
  EXPECT_EQ(log->countContaining("load same scene"), 1);
  EXPECT_EQ(log->countContaining("load next scene"), 1);
  EXPECT_EQ(game::MinigameDiffernce::puzzleCounter, 0);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(PlainAndClumsy, AutoplayFindDifference, ::testing::Bool());

}  // namespace
