// The cupcake scene loads from its file with every field bound and runs its intro without an error.
#include "recipes/cupcake/cup_cake_baking_scene.h"
#include "tests/support/game_fixture.h"

namespace {

class CupcakeSmoke : public test::GameFixture {};

TEST_F(CupcakeSmoke, LoadsAndRunsTheIntro) {
  startAt(4);
  ASSERT_TRUE(runUntilScene(4));
  seconds(6);
  EXPECT_EQ(errorCount(), 0) << errorsText();
  ASSERT_NE(game::cupCakeBakingScene::instance, nullptr);
}

}  // namespace
