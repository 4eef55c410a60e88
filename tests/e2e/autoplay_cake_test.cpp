// The autoplayer bakes and decorates the cake from the main menu's Play, through pointer events only.
#include <gtest/gtest.h>

#include "app/loading_screen.h"
#include "kit/drag_controller.h"
#include "recipes/cake/cake_baking_scene.h"
#include "tests/support/game_fixture.h"
#include "tools/autoplay/autoplayer.h"

namespace {

class AutoplayCake : public test::GameFixture {};

TEST_F(AutoplayCake, PlaysFromPlayToThePuzzleWithAnInterstitialAskedFor) {
  startAt(1);
  ASSERT_TRUE(runUntilScene(1));
  tools::Autoplayer player(*engine, nullptr, {false, 7, 20});
  bool sawCake = false, sawLoadingAfterCake = false;
  int counterBefore = game::LoadingScreen::loadingCounter;
  for (int f = 0; f < 60 * 400 && engine->activeSceneIndex() != 12; ++f) {
    player.beforeFrame();
    frames(1);
    if (engine->activeSceneIndex() == 3) sawCake = true;
    if (sawCake && engine->activeSceneIndex() == 2) sawLoadingAfterCake = true;
  }
  ASSERT_EQ(engine->activeSceneIndex(), 12) << "stuck after: " << player.lastAction() << "\n" << errorsText();
  EXPECT_TRUE(sawLoadingAfterCake);
  EXPECT_TRUE(game::LoadingScreen::AdShowCheck);                      // set by the cake
  EXPECT_EQ(game::LoadingScreen::loadingCounter, counterBefore + 1);  // the pass after the cake asked for an ad
  EXPECT_GT(player.drags(), 5);
  auto& chosen = player.choices();
  ASSERT_EQ(chosen.size(), 3u);
  EXPECT_EQ(game::CakeBakingScene::finalCakeNumber, chosen.at("OnClick_CakeOption"));
  EXPECT_EQ(game::CakeBakingScene::finalCreamNumber, chosen.at("OnClick_CakeCream"));
  EXPECT_EQ(game::CakeBakingScene::finalSprinkleNumber, chosen.at("OnClick_CakeDecor"));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// Without dragging: every drop of the cake made by two taps (the grown-ups' setting on), and the cake
// still reaches the puzzle.
TEST_F(AutoplayCake, PlaysTheCakeByTapsOnly) {
  startAt(1);
  ASSERT_TRUE(runUntilScene(1));
  kit::DragController::playByTaps = true;
  tools::Autoplayer::Options o{false, 7, 20};
  o.taps = true;
  tools::Autoplayer player(*engine, nullptr, o);
  for (int f = 0; f < 60 * 400 && engine->activeSceneIndex() != 12; ++f) {
    player.beforeFrame();
    frames(1);
  }
  kit::DragController::playByTaps = false;
  ASSERT_EQ(engine->activeSceneIndex(), 12) << "stuck after: " << player.lastAction() << "\n" << errorsText();
  EXPECT_GT(player.drags(), 5) << "drops made by taps";
  EXPECT_EQ(game::CakeBakingScene::finalCakeNumber, player.choices().at("OnClick_CakeOption"));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
