// Every index of the scene table loads and runs for a few seconds without an error in the log.
#include "ads/ad_services.h"  // the fixture holds the networks by pointer
#include "app/game.h"
#include "tests/support/game_fixture.h"

namespace {

class AppSmoke : public test::GameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(AppSmoke, SceneLoadsAndRunsWithoutErrors) {
  startAt(GetParam());
  ASSERT_TRUE(runUntilScene(GetParam(), 1));
  seconds(3);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(EveryIndex, AppSmoke, ::testing::Range(0, game::kSceneCount));

}  // namespace
