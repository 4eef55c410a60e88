// The donut decoration scene on its real content, played through pointer events: when the options
// react, what a choice and a second thought leave behind, the next button, the statics the party reads
// and the locked options.
#include <filesystem>

#include "base/scene_index.h"
#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_elements.h"
#include "engine/prefs/pref_store.h"
#include "recipes/donut_decor/donut_decor_scene.h"
#include "tests/support/game_fixture.h"

namespace {

using game::DonutDecorScene;

class DonutDecor : public test::GameFixture {
 protected:
  void startDecor() {
    startAt(game::scene::DonutDecor);
    ASSERT_TRUE(runUntilScene(game::scene::DonutDecor));
    decor = engine->findByName("Controller")->get<DonutDecorScene>();
    ASSERT_NE(decor, nullptr);
  }
  std::vector<eng::Ref<eng::Button>>& buttons(int layer) const { return decor->decoration.layers[layer].buttons; }
  eng::Button& button(int layer, int i) const { return *buttons(layer)[static_cast<size_t>(i)].get(); }
  void choose(int layer, int i) { tap(screenOf(button(layer, i).object())); }
  // Waits until the layer's options react (its panel has arrived and stopped bouncing).
  bool layerReady(int layer) {
    return runUntil([&] { return button(layer, 0).enabled(); }, 6);
  }
  void next() {
    ASSERT_TRUE(shown(decor->decoration.nextButton));
    tap(screenOf(*decor->decoration.nextButton.get()));
  }
  static bool shown(eng::ObjectRef r) { return r.get() && r.get()->activeInHierarchy(); }
  static bool shown(eng::SceneObject* o) { return o && o->activeInHierarchy(); }
  // The option's ring that says it is the choice, and the hint hand over a layer's options.
  bool ringOn(int layer, int i) const { return shown(button(layer, i).object().findChild("Chosen")); }
  eng::SceneObject* hint(int layer) const { return decor->decoration.layers[layer].scroller.get()->findChild("Hint"); }
  static int spriteOf(eng::ObjectRef r) { return r.get()->get<eng::SpriteRenderer>()->sprite; }
  void storeBeforeStart(const std::string& key, int value) {
    std::filesystem::create_directories(prefsDir);
    eng::PrefStore(prefsDir + "/prefs.txt").setInt(key, value);
  }

  DonutDecorScene* decor = nullptr;
};

TEST_F(DonutDecor, TheCreamOptionsReactOnlyOnceThePanelHasSettledAfter4Point4Seconds) {
  startDecor();
  seconds(4.3f);
  choose(0, 1);
  frames(1);
  EXPECT_FALSE(shown(decor->cream));
  EXPECT_FALSE(button(0, 1).enabled());
  seconds(0.2f);
  choose(0, 1);
  frames(1);
  EXPECT_TRUE(shown(decor->cream));
  EXPECT_EQ(DonutDecorScene::finalCreamNumber, 1);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

TEST_F(DonutDecor, ASecondThoughtMovesTheChosenLookAndTheNextButtonStays) {
  startDecor();
  EXPECT_FALSE(shown(hint(0)));
  ASSERT_TRUE(layerReady(0));
  EXPECT_TRUE(shown(hint(0)));  // the options react: a hand points at them
  EXPECT_FALSE(shown(decor->decoration.nextButton));
  choose(0, 1);
  seconds(0.5f);  // the squash, then the sparkle and the next button
  EXPECT_TRUE(shown(decor->decoration.nextButton));
  EXPECT_FALSE(button(0, 1).interactable);
  EXPECT_FALSE(shown(hint(0)));
  EXPECT_TRUE(ringOn(0, 1));

  choose(0, 0);
  frames(1);
  EXPECT_FALSE(button(0, 0).interactable);
  EXPECT_TRUE(button(0, 1).interactable);
  EXPECT_TRUE(button(0, 2).interactable);
  // The ring moves with the choice; the chosen option keeps its colours rather than the grey of a switch.
  EXPECT_TRUE(ringOn(0, 0));
  EXPECT_FALSE(ringOn(0, 1));
  EXPECT_FALSE(ringOn(0, 2));
  EXPECT_EQ(button(0, 0).disabledTint.r, 1);
  EXPECT_EQ(spriteOf(decor->cream), decor->creamSprites[0]);
  EXPECT_EQ(DonutDecorScene::finalCreamNumber, 0);
  EXPECT_TRUE(shown(decor->decoration.nextButton));
  seconds(0.5f);
  EXPECT_EQ(decor->donut.get()->localScale(), (eng::Vec3{1, 0.95f, 0}));  // not back to (1, 1)

  // The chosen option cannot be chosen again.
  choose(0, 0);
  frames(1);
  EXPECT_EQ(DonutDecorScene::finalCreamNumber, 0);

  next();
  EXPECT_FALSE(shown(decor->decoration.nextButton));
  EXPECT_EQ(decor->decoration.decorationActivityCounter, 1);
  ASSERT_TRUE(layerReady(1));
  EXPECT_FALSE(shown(decor->decoration.nextButton));  // back only after a choice in the new layer
  EXPECT_FALSE(shown(decor->nuts));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// A quick second thought still squashing the donut when next is pressed: the nuts layer opens with no
// next button, so it cannot be skipped without a choice.
TEST_F(DonutDecor, ASquashStillRunningAfterNextDoesNotBringTheNextButtonBack) {
  startDecor();
  ASSERT_TRUE(layerReady(0));
  choose(0, 1);
  seconds(0.25f);
  choose(0, 0);
  ASSERT_TRUE(runUntil([&] { return shown(decor->decoration.nextButton); }, 1));
  next();
  seconds(1);
  EXPECT_FALSE(shown(decor->decoration.nextButton));
  EXPECT_EQ(decor->decoration.decorationActivityCounter, 1);
  ASSERT_TRUE(layerReady(1));
  choose(1, 0);
  seconds(0.5f);
  EXPECT_TRUE(shown(decor->decoration.nextButton));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// An option of the strip on its way out still takes a tap; its squash ends in the next layer and must
// not show the next button there either. After the last layer a late squash must not offer next again
// over the showcase.
TEST_F(DonutDecor, AChoiceFromTheLeavingStripOrAfterTheLastNextShowsNoNextButton) {
  startDecor();
  ASSERT_TRUE(layerReady(0));
  choose(0, 1);
  ASSERT_TRUE(runUntil([&] { return shown(decor->decoration.nextButton); }, 1));
  next();
  frames(2);
  choose(0, 0);
  frames(2);
  EXPECT_EQ(DonutDecorScene::finalCreamNumber, 0);  // the leaving strip took the tap
  seconds(1);
  EXPECT_EQ(decor->decoration.decorationActivityCounter, 1);
  EXPECT_FALSE(shown(decor->decoration.nextButton));

  ASSERT_TRUE(layerReady(1));
  choose(1, 0);
  ASSERT_TRUE(runUntil([&] { return shown(decor->decoration.nextButton); }, 1));
  next();
  ASSERT_TRUE(layerReady(2));
  choose(2, 1);
  ASSERT_TRUE(runUntil([&] { return shown(decor->decoration.nextButton); }, 1));
  choose(2, 0);
  frames(2);
  next();
  seconds(1);
  EXPECT_FALSE(shown(decor->decoration.nextButton));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// The party shows the donut from the three statics; they outlive the scene and only a new choice
// overwrites one.
TEST_F(DonutDecor, TheStaticsHoldTheLastChoiceOfEachLayerAfterTheSceneHasEnded) {
  startDecor();
  const int picks[3][2] = {{1, 0}, {0, 1}, {1, 1}};  // a first choice and a second thought per layer
  for (int layer = 0; layer < 3; ++layer) {
    ASSERT_TRUE(layerReady(layer));
    for (int pick : picks[layer]) {
      choose(layer, pick);
      seconds(0.5f);
    }
    next();
  }
  ASSERT_TRUE(runUntil([&] { return shown(decor->levelEnd.levelCompletePanel); }, 6));
  EXPECT_EQ(decor->donut.get()->parent(), decor->cupCakePlate.get());
  tapObject("Dim");
  ASSERT_TRUE(runUntilScene(game::scene::MiniGameDifference, 10));
  EXPECT_EQ(DonutDecorScene::finalCreamNumber, 0);
  EXPECT_EQ(DonutDecorScene::finalNutNumber, 1);
  EXPECT_EQ(DonutDecorScene::finalSprinkleNumber, 1);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

TEST_F(DonutDecor, LocksShowUntilTheirStoredKeySaysUnlocked) {
  storeBeforeStart("LockDonut1", 1);
  startDecor();
  frames(2);
  EXPECT_TRUE(engine->findByName("Lock0")->activeSelf());
  EXPECT_EQ(engine->findByName("Lock1"), nullptr);  // inactive: not found
  EXPECT_TRUE(engine->findByName("Lock2")->activeSelf());
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
