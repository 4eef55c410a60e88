// The cake scene loads from its file with every field bound and runs its intro without an error.
#include "recipes/cake/cake_baking_scene.h"
#include "tests/support/game_fixture.h"

namespace {

class CakeSmoke : public test::GameFixture {};

TEST_F(CakeSmoke, LoadsAndRunsTheIntro) {
  startAt(3);
  ASSERT_TRUE(runUntilScene(3));
  seconds(6);
  EXPECT_EQ(errorCount(), 0) << errorsText();
  ASSERT_NE(game::CakeBakingScene::instance, nullptr);
}

}  // namespace
