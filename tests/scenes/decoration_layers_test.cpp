// Every open option of every decoration layer of every dessert (a locked one waits for its rewarded
// unlock, tested with the locks), tapped in turn as the layer comes on show:
// the option becomes that layer's choice (and only that layer's), shows as chosen, and every other
// option of the layer can be chosen again.
#include <functional>
#include <sstream>

#include "base/scene_index.h"
#include "kit/frame.h"
#include "recipes/cake/cake_baking_scene.h"
#include "recipes/cupcake/cup_cake_baking_scene.h"
#include "recipes/donut_decor/donut_decor_scene.h"
#include "recipes/milkshake/milkshake_scene.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_play.h"

namespace {

namespace scene = game::scene;

// The choice pointers address static members of the scene classes, so the test reads the live
// values through them and needs no scene instance to do it.
struct Dessert {
  int index;
  const char* name;
  int* choice[3];  // each layer's final choice, as the party reads it
};
// GoogleTest finds this overload by argument-dependent lookup and prints the dessert's name in
// messages, where it would otherwise dump the struct's bytes.
void PrintTo(const Dessert& d, std::ostream* out) { *out << d.name; }

class DecorationLayers : public test::GameFixture, public ::testing::WithParamInterface<Dessert> {};

// Mismatches are gathered as text and checked once at the end, so one run reports every wrong
// option instead of stopping at the first. Only a scene or layer that is not reached ends the test
// early.
TEST_P(DecorationLayers, EveryOptionIsItsLayersOwnChoiceAndShowsAsChosen) {
  const Dessert d = GetParam();
  startAt(d.index);
  ASSERT_TRUE(runUntilScene(d.index));
  test::ScenePlay play(*engine, [this] { frames(1); });
  std::ostringstream faults;
  int tried = 0;
  for (int layer = 0; layer < 3; ++layer) {
    // Looks the stage up afresh on each call, since none may be live yet while the scene is still
    // on its way. Every button must be tappable before the first tap, because a tap makes the
    // chosen one non-interactable.
    auto ready = [&] {
      const auto& stages = kit::DecorationStage::live();
      if (stages.empty() || stages[0]->decorationActivityCounter != layer) return false;
      for (const auto& b : stages[0]->layers[layer].buttons)
        if (!test::ScenePlay::tappable(b.get())) return false;
      return true;
    };
    ASSERT_TRUE(play.playUntil(ready, 240)) << d.name << " layer " << layer << ": " << play.autoplayer().lastAction();
    kit::DecorationStage& stage = *kit::DecorationStage::live()[0];
    const auto& buttons = stage.layers[layer].buttons;
    for (size_t i = 0; i < buttons.size(); ++i) {
      // Taken before each tap, so the other two layers are compared with what they held just then,
      // whatever the autoplayer chose on the way.
      int before[3] = {*d.choice[0], *d.choice[1], *d.choice[2]};
      eng::Vec2 px;
      if (!play.autoplayer().reachable(buttons[i]->object(), px)) continue;  // under its lock (a rewarded unlock)
      play.tapAt(px);
      frames(30);
      ++tried;
      for (int l = 0; l < 3; ++l) {
        // With layer 1, option 2 and earlier choices 0, 1, 3, the expected choices are 0, 2, 3.
        const int want = l == layer ? static_cast<int>(i) : before[l];
        if (*d.choice[l] != want)
          faults << "\n  layer " << layer << " option " << i << ": layer " << l << "'s choice is " << *d.choice[l]
                 << ", not " << want;
      }
      // The chosen option must be the one that is not interactable: after option 1 of three, the
      // flags should read true, false, true. Equality with (k == i) is therefore the fault.
      for (size_t k = 0; k < buttons.size(); ++k)
        if (buttons[k]->interactable == (k == i))
          faults << "\n  layer " << layer << " option " << i << ": option " << k
                 << (k == i ? " can be chosen again" : " cannot be chosen");
    }
  }
  // Skipped options add no faults, so without this count a run that reached no option would pass.
  // The count runs over all three layers together.
  EXPECT_GE(tried, 3) << "options tried (a locked one waits under its lock)";
  EXPECT_EQ(faults.str(), "");
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// Each pointer's place must match its layer's index on the stage, as choice[l] is compared with
// the option tapped in layer l. The names become test name suffixes, so they must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryDessert, DecorationLayers,
    ::testing::Values(Dessert{scene::CakeBaking,
                              "cake",
                              {&game::CakeBakingScene::finalCakeNumber, &game::CakeBakingScene::finalCreamNumber,
                               &game::CakeBakingScene::finalSprinkleNumber}},
                      Dessert{scene::CupCakeBaking,
                              "cupcake",
                              {&game::cupCakeBakingScene::finalSheetNumber, &game::cupCakeBakingScene::finalCreamNumber,
                               &game::cupCakeBakingScene::finalSprinkleNumber}},
                      Dessert{scene::DonutDecor,
                              "donut",
                              {&game::DonutDecorScene::finalCreamNumber, &game::DonutDecorScene::finalNutNumber,
                               &game::DonutDecorScene::finalSprinkleNumber}},
                      Dessert{scene::MilkShake,
                              "milkshake",
                              {&game::MilkShakeScene::finalStrawNumber, &game::MilkShakeScene::finalCreamNumber,
                               &game::MilkShakeScene::finalStickerNumber}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
