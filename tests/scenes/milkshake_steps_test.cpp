// What the step table cannot show: the knife's guards and counters for both fruits, the spoon's
// release, the blender's run and its vibration, the statics the party reads, and the decoration's and
// level end's particulars.
#include "ads/ads_network.h"
#include "app/loading_screen.h"
#include "app/setting_handler.h"
#include "engine/components/animator.h"
#include "engine/input/input.h"
#include "tests/scenes/milkshake_fixture.h"

namespace {

class MilkShakeSteps : public test::MilkShakeFixture {
 protected:
  // The knife dropped on an object and held there a moment, then let go.
  void knifeOnto(eng::ObjectRef fruit) {
    ASSERT_NE(fruit.get(), nullptr);
    eng::Vec2 to = screenOf(*fruit.get());
    drag(screenOf(*shake().knife.get()), to, 20);
  }
  bool knifeBack() {
    return runUntil([this] { return draggable(shake().knife); }, 10);
  }
  eng::Vec3 knifeAt() const { return shake().knife.get()->position(); }
  static bool bannerHidden() {
    return game::AdsNetwork::instance &&
           game::AdsNetwork::instance->statusOfBanner == game::AdsNetwork::BannerStatus::Hide;
  }
};

TEST_F(MilkShakeSteps, StrawberryFirstDropTakesTheLeafSecondHalvesAndOnlyTheFruitOnTheBoardIsHit) {
  startWith(Strawberry);
  game::MilkShakeScene& s = shake();
  EXPECT_TRUE(s.strawberryCheck);
  EXPECT_EQ(s.bananaCounter, 0);  // no banana row can fire in this scene

  // Strawberry 2 waits on the plate: the knife over it is no hit and snaps back.
  eng::Vec3 rest = knifeAt();
  knifeOnto(s.strawberry2);
  frames(2);
  EXPECT_EQ(s.collisionCounter, 0);
  EXPECT_EQ(s.strawberryCounter, 0);
  EXPECT_EQ(knifeAt(), rest);
  EXPECT_TRUE(shown(s.knifeIndicator));

  knifeOnto(s.strawberry1);
  ASSERT_TRUE(knifeBack());
  EXPECT_EQ(s.collisionCounter, 1);
  EXPECT_EQ(s.strawberry1Leaf.get()->parent(), nullptr);  // the leaf is off
  EXPECT_NE(s.strawberry1Part1.get()->parent(), s.cuttingBoard.get());

  knifeOnto(s.strawberry1);
  ASSERT_TRUE(knifeBack());
  EXPECT_EQ(s.collisionCounter, 0);
  EXPECT_EQ(s.strawberryCounter, 1);
  EXPECT_EQ(s.strawberry1Part1.get()->parent(), s.cuttingBoard.get());
  EXPECT_EQ(s.strawberry1Part2.get()->parent(), s.cuttingBoard.get());
  EXPECT_EQ(s.strawberry1.get()->get<eng::BoxCollider>(), nullptr);  // fully cut: never hit again
  EXPECT_TRUE(s.strawberry2.get()->get<eng::BoxCollider>()->enabled());

  // The halves lie where the step put them, on the board.
  eng::Vec3 p1 = s.strawberry1Part1.get()->position();
  EXPECT_NEAR(p1.x, 4.884f, 1e-3f);
  EXPECT_NEAR(p1.y, -1.991f, 1e-3f);
}

// The choice screen takes a second to slide away after the first tap: a tap on the other fruit meanwhile
// must not start that fruit as well.
TEST_F(MilkShakeSteps, ASecondTapOnTheFruitChoiceDoesNotStartTheOtherFruit) {
  startShake();
  game::MilkShakeScene& s = shake();
  eng::Vec3 bananaPlateAt = s.bananaPlate.get()->position();
  player->tapAt(screenOf(*fruitButton(Strawberry)));
  eng::SceneObject* banana = fruitButton(Banana);
  ASSERT_NE(banana, nullptr);
  ASSERT_EQ(engine->input().pick(screenOf(*banana)), banana);  // the tap below does reach it
  player->tapAt(screenOf(*banana));
  ASSERT_TRUE(runUntil([this] { return draggable(shake().knife); }, 10));
  seconds(1);
  EXPECT_TRUE(s.strawberryCheck);
  EXPECT_EQ(s.bananaCounter, 0);
  EXPECT_EQ(s.bananaPlate.get()->position(), bananaPlateAt);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

TEST_F(MilkShakeSteps, BananaTakesThreeCutsEachAndTheSecondWaitsItsTurn) {
  startWith(Banana);
  game::MilkShakeScene& s = shake();
  EXPECT_FALSE(s.strawberryCheck);
  EXPECT_EQ(s.bananaCounter, 1);
  for (int cut = 1; cut <= 3; ++cut) {
    // Banana 2 is still on the plate: no hit.
    knifeOnto(s.banana2);
    frames(2);
    EXPECT_EQ(s.bananaCollisionCounter, cut - 1);
    knifeOnto(s.banana1);
    ASSERT_TRUE(knifeBack()) << "cut " << cut;
    EXPECT_EQ(s.bananaCounter, cut < 3 ? 1 : 2);
    EXPECT_EQ(s.bananaCollisionCounter, cut < 3 ? cut : 0);
  }
  EXPECT_EQ(s.banana1.get()->get<eng::BoxCollider>(), nullptr);
  for (eng::ObjectRef slice : s.banana1Parts) EXPECT_EQ(slice.get()->parent(), s.cuttingBoard.get());
  EXPECT_EQ(s.banana1Parts[1].get()->get<eng::SpriteRenderer>()->sprite, s.bananaCutSprites[1]);
  for (int cut = 1; cut <= 2; ++cut) {
    knifeOnto(s.banana2);
    ASSERT_TRUE(knifeBack());
    EXPECT_EQ(s.bananaCollisionCounter, cut);
  }
  knifeOnto(s.banana2);
  ASSERT_TRUE(runUntil([&] { return engine->scheduler().isInvoking(s, "AfterCutting"); }, 5));
  EXPECT_FALSE(draggable(s.knife));  // not armed again after the last cut
  EXPECT_FALSE(shown(s.knifeIndicator));
}

// From the spoon on, both fruits take the same steps; what differs is the fruit's own pieces, blender
// state, shake and jug hint.
class MilkShakeEitherFruit : public MilkShakeSteps, public ::testing::WithParamInterface<bool> {
 protected:
  bool strawberry() const { return GetParam(); }
  void start(bool withAdManager = false) { startWith(strawberry() ? Strawberry : Banana, withAdManager); }
};

TEST_P(MilkShakeEitherFruit, SpoonReleasedShortGoesBackToItsOrdersAndHint) {
  start();
  game::MilkShakeScene& s = shake();
  ASSERT_TRUE(playUntil([&] { return draggable(s.spoon); }, 120));
  dragTo(s.spoon, {6, 2});  // nowhere near the sugar bowl
  EXPECT_EQ(orderOf(s.spoon), 35);
  EXPECT_TRUE(shown(s.spoonIndicator1));
  EXPECT_EQ(s.spoonCounter, 0);

  ASSERT_TRUE(playUntil([&] { return s.spoonCounter == 1 && draggable(s.spoon); }, 30));
  dragTo(s.spoon, {-6, 3});  // nowhere near the blender
  EXPECT_EQ(orderOf(s.spoon), 35);
  EXPECT_EQ(orderOf(s.spoonSugar), 37);
  EXPECT_TRUE(shown(s.spoonIndicator2));
}

TEST_P(MilkShakeEitherFruit, BlenderRunsFourAndAQuarterSecondsAndVibratesOnlyWithTheSettingsClosed) {
  start();
  game::MilkShakeScene& s = shake();
  ASSERT_TRUE(playUntil([&] { return s.blenderSwitch.button.get()->get<eng::BoxCollider>()->effective(); }, 200));
  int before = device.vibrations;
  tapOn(*s.blenderSwitch.button.get());
  EXPECT_TRUE(s.vibration.vibrationCheck);
  EXPECT_FALSE(s.blenderSwitch.button.get()->get<eng::BoxCollider>()->effective());  // cannot be pressed twice
  EXPECT_EQ(s.blender.get()->get<eng::Animator>()->state(), strawberry() ? "BlenderStrawberry" : "BlenderBanana");
  for (eng::ObjectRef piece : strawberry() ? s.cuttedStrawberryPieces : s.cuttedBananaPieces)
    EXPECT_FALSE(shown(piece));
  seconds(1);
  EXPECT_GT(device.vibrations, before);

  // While the settings panel holds the input lock, the device does not vibrate.
  game::SettingHandler::instance->settingCheck = true;
  int held = device.vibrations;
  frames(30);
  EXPECT_EQ(device.vibrations, held);
  game::SettingHandler::instance->settingCheck = false;
  frames(1);
  EXPECT_GT(device.vibrations, held);

  seconds(2.6f);  // 4.1 s in
  EXPECT_TRUE(s.vibration.vibrationCheck);
  seconds(0.3f);  // 4.4 s
  EXPECT_FALSE(s.vibration.vibrationCheck);
  EXPECT_FALSE(shown(s.jugMilk));
  EXPECT_FALSE(s.blender.get()->get<eng::Animator>()->enabled());
}

TEST_P(MilkShakeEitherFruit, TheShakeIsWrittenAtThePourAndTheDecorationKeepsItsRules) {
  game::MilkShakeScene::finalShakeNumber = 7;  // an earlier visit's value stays until the pour
  start(true);
  game::MilkShakeScene& s = shake();
  ASSERT_TRUE(playUntil([&] { return draggable(s.blenderJug); }, 200));
  EXPECT_EQ(game::MilkShakeScene::finalShakeNumber, 7);
  EXPECT_TRUE(shown(strawberry() ? s.strawberryJugIndicator : s.bananaJugIndicator));
  EXPECT_FALSE(shown(strawberry() ? s.bananaJugIndicator : s.strawberryJugIndicator));
  ASSERT_TRUE(playUntil([&] { return s.decoration.layers[0].buttons[0].get()->enabled(); }, 30));
  EXPECT_EQ(game::MilkShakeScene::finalShakeNumber, strawberry() ? 0 : 1);
  EXPECT_TRUE(shown(strawberry() ? s.glassStrawberry : s.glassBanana));
  EXPECT_FALSE(shown(strawberry() ? s.glassBanana : s.glassStrawberry));

  // The straw keeps (1, 0.95, 0) after its squash; a second straw moves the chosen look. (Option 2 is
  // under its lock.)
  tapOn(s.decoration.layers[0].buttons[0].get()->object());
  tapOn(s.decoration.layers[0].buttons[1].get()->object());
  EXPECT_FALSE(shown(s.decoration.nextButton));  // only after the squash
  seconds(0.5f);
  EXPECT_EQ(s.straw.get()->localScale(), (eng::Vec3{1, 0.95f, 0}));
  EXPECT_EQ(game::MilkShakeScene::finalStrawNumber, 1);
  EXPECT_TRUE(s.decoration.layers[0].buttons[0].get()->interactable);
  EXPECT_FALSE(s.decoration.layers[0].buttons[1].get()->interactable);
  ASSERT_TRUE(shown(s.decoration.nextButton));

  ASSERT_TRUE(playUntil(
      [&] { return s.decoration.decorationActivityCounter == 2 && s.decoration.layers[2].buttons[0].get()->enabled(); },
      30));
  EXPECT_FALSE(shown(s.decoration.nextButton));
  tapOn(s.decoration.layers[2].buttons[1].get()->object());
  EXPECT_TRUE(shown(s.decoration.nextButton));  // a sticker has no squash: next at once
  EXPECT_EQ(game::MilkShakeScene::finalStickerNumber, 1);

  // Next: 0.5 s the strip away, 0.5 s the glass to the middle, 3 s, then the panel, with the banner
  // and its backdrop gone.
  ASSERT_NE(game::AdsNetwork::instance, nullptr);
  EXPECT_FALSE(bannerHidden());
  tapOn(*s.decoration.nextButton.get());
  seconds(3.9f);
  EXPECT_FALSE(shown(s.levelEnd.levelCompletePanel));
  seconds(0.3f);
  EXPECT_TRUE(shown(s.levelEnd.levelCompletePanel));
  EXPECT_FALSE(shown(s.ad.adBg));
  EXPECT_TRUE(bannerHidden());

  ASSERT_TRUE(playUntil([&] { return engine->activeSceneIndex() == 2; }, 10));
  EXPECT_EQ(game::LoadingScreen::count, 13);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(BothFruits, MilkShakeEitherFruit, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Strawberry" : "Banana"; });

// A choice's squash that ends after next has been pressed (a quick second thought, or an option of a
// strip on its way out) must not bring the next button back in the following layer, where nothing has
// been chosen yet: that layer could be skipped with its choice unwritten. After the last layer, next is
// not offered again.
TEST_F(MilkShakeSteps, ALateSquashDoesNotBringTheNextButtonBackInTheFollowingLayer) {
  startWith(Strawberry);
  game::MilkShakeScene& s = shake();
  kit::DecorationStage& d = s.decoration;
  auto option = [&](int layer, int i) -> const eng::SceneObject& { return d.layers[layer].buttons[i].get()->object(); };
  ASSERT_TRUE(playUntil([&] { return d.layers[0].buttons[0].get()->enabled(); }, 200));

  // Straws: a second thought while the first squash runs, next as soon as it shows.
  tapOn(option(0, 0));
  seconds(0.25f);
  tapOn(option(0, 1));
  ASSERT_TRUE(runUntil([&] { return shown(d.nextButton); }, 1));
  tapOn(*d.nextButton.get());
  seconds(1);
  EXPECT_EQ(d.decorationActivityCounter, 1);
  EXPECT_FALSE(shown(d.nextButton));

  // Creams: a choice, next, and at once another cream from the strip that is leaving.
  ASSERT_TRUE(runUntil([&] { return d.layers[1].buttons[0].get()->enabled(); }, 3));
  tapOn(option(1, 0));
  ASSERT_TRUE(runUntil([&] { return shown(d.nextButton); }, 1));
  tapOn(*d.nextButton.get());
  tapOn(option(1, 1));
  EXPECT_EQ(game::MilkShakeScene::finalCreamNumber, 1);  // the leaving strip took the tap
  seconds(1);
  EXPECT_EQ(d.decorationActivityCounter, 2);
  EXPECT_FALSE(shown(d.nextButton));

  // Stickers (no squash): a sticker from the last strip while it leaves offers no second next over
  // the showcase.
  ASSERT_TRUE(runUntil([&] { return d.layers[2].buttons[0].get()->enabled(); }, 3));
  tapOn(option(2, 0));
  ASSERT_TRUE(shown(d.nextButton));
  tapOn(*d.nextButton.get());
  tapOn(option(2, 1));
  EXPECT_EQ(game::MilkShakeScene::finalStickerNumber, 1);
  EXPECT_FALSE(shown(d.nextButton));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
