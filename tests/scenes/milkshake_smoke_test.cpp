// The milkshake scene loads from its file with every field bound and runs its intro without an error.
#include "recipes/milkshake/milkshake_scene.h"
#include "tests/support/game_fixture.h"

namespace {

class MilkShakeSmoke : public test::GameFixture {};

TEST_F(MilkShakeSmoke, LoadsAndRunsTheIntro) {
  startAt(9);
  ASSERT_TRUE(runUntilScene(9));
  seconds(6);
  EXPECT_EQ(errorCount(), 0) << errorsText();
  ASSERT_NE(game::MilkShakeScene::instance, nullptr);
}

}  // namespace
