// The party's steps with their values, checked in order against the trace of the real scene as the
// autoplayer plays it from its start to the replay tap: each dessert's layers take the pictures of this
// run's choices, the panel is due 10 s later, and replay leads to the cake.
#include "app/loading_screen.h"
#include "base/scene_index.h"
#include "recipes/cake/cake_baking_scene.h"
#include "recipes/cupcake/cup_cake_baking_scene.h"
#include "recipes/donut_decor/donut_decor_scene.h"
#include "recipes/milkshake/milkshake_scene.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_play.h"
#include "tests/support/step_trace.h"

namespace {

using test::after;
using test::invoke;
using test::particles;
using test::sound;
using test::sprite;

class PartyStepTable : public test::GameFixture {};

TEST_F(PartyStepTable, TheSceneRunsEveryStepWithItsValuesInOrder) {
  // A run in which every layer was chosen, no two alike where the variants allow it.
  game::cupCakeBakingScene::finalSheetNumber = 2;
  game::cupCakeBakingScene::finalCreamNumber = 1;
  game::cupCakeBakingScene::finalSprinkleNumber = 0;
  game::DonutDecorScene::finalCreamNumber = 1;
  game::DonutDecorScene::finalNutNumber = 2;
  game::DonutDecorScene::finalSprinkleNumber = 0;
  game::MilkShakeScene::finalStrawNumber = 2;
  game::MilkShakeScene::finalCreamNumber = 0;
  game::MilkShakeScene::finalStickerNumber = 1;
  test::StepTrace trace;
  startAt(game::scene::Party);
  ASSERT_TRUE(runUntilScene(game::scene::Party));
  test::ScenePlay play(*engine, [this] { frames(1); });
  ASSERT_TRUE(play.playUntil([&] { return engine->activeSceneIndex() == game::scene::Loading; }, 30)) << errorsText();
  EXPECT_TRUE(trace.matches({
      // made: the cupcake, the donut and the milkshake's layers as they were chosen
      sprite("CupCake/Sheet", "cupcake/sheet_2"),
      sprite("CupCake/Cream", "cupcake/cream_1"),
      sprite("CupCake/Sprinkle", "cupcake/sprinkle_0"),
      sprite("Donut/Cream", "donut_decor/cream_1"),
      sprite("Donut/Nuts", "donut_decor/nuts_2"),
      sprite("Donut/Sprinkles", "donut_decor/sprinkles_0"),
      sprite("Glass/Straw", "milkshake/straw_2"),
      sprite("Glass/Cream", "milkshake/cream_0"),
      sprite("Glass/Sticker", "milkshake/sticker_1"),
      // the panel is due in 10 s
      invoke("Controller", "SceneComplete", 10),
      // every dessert sparkles; then the party's tune and its toot, and the confetti rains
      particles("Glass/Sparkle", "play"),
      particles("CakeStand/Sparkle", "play"),
      particles("CupCake/Sparkle", "play"),
      particles("DonutPlate/Sparkle", "play"),
      sound("PartyMusic", "play"),
      sound("PartyHorn", "play"),
      particles("ConfettiRain", "play"),
      after(10, particles("ConfettiRain", "play")),
      sound("PartyMusic", "stop"),
  }));
  EXPECT_EQ(game::LoadingScreen::count, game::scene::CakeBaking);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
