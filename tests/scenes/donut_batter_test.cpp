// The donut batter on its real scene, played through pointer events: it loads clean, only one action is
// open at a time and every later item waits out of reach, a drop short of the bowl snaps back, a cover
// takes one tap, and the stopwatch counts whole seconds down before the next button leads to the dough.
#include <cmath>
#include <string>

#include "app/loading_screen.h"
#include "base/my_button.h"
#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_elements.h"
#include "recipes/donut_batter/donut_baking_scene.h"
#include "recipes/donut_batter/drag_donut_baking_scene.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_play.h"

namespace {

using game::DonutBakingScene;

class DonutBatter : public test::GameFixture {
 protected:
  void startBatter() {
    startAt(5);
    ASSERT_TRUE(runUntilScene(5));
    player = std::make_unique<test::ScenePlay>(*engine, [this] { frames(1); });
  }
  DonutBakingScene& scene() const { return *DonutBakingScene::instance; }
  static bool shown(eng::ObjectRef r) { return r.get() && r.get()->activeInHierarchy(); }
  static bool draggable(eng::ObjectRef r) { return r.get() && r.get()->get<game::DragDonutBakingScene>(); }
  static bool tappable(eng::ObjectRef r) {
    auto* tap = r.get() ? r.get()->get<game::MyButton>() : nullptr;
    return tap && tap->effective();
  }
  // Whether a press at the object's place would reach it now.
  bool reachable(eng::ObjectRef r) const {
    eng::SceneObject* o = r.get();
    if (!o) return false;
    eng::Vec2 px = player->screenOf(*o), size = engine->screenSize();
    return px.x >= 0 && px.y >= 0 && px.x < size.x && px.y < size.y && engine->input().pick(px) == o;
  }
  bool playUntil(const std::function<bool()>& until, float maxSeconds = 90) {
    return player->playUntil(until, maxSeconds);
  }
  std::unique_ptr<test::ScenePlay> player;
};

TEST_F(DonutBatter, LoadsAndRunsTheIntroWithNoError) {
  startBatter();
  seconds(5);
  EXPECT_EQ(errorCount(), 0) << errorsText();
  ASSERT_NE(DonutBakingScene::instance, nullptr);
  EXPECT_FALSE(shown(scene().intro.instructionHolder));
}

// The controller keeps no step state: only the scene keeps later items away. Played to the end, at every
// frame at most one action is open and shows its hint, and no item or cover of a later step can be reached.
TEST_F(DonutBatter, OneActionAtATimeAndLaterItemsStayOutOfReach) {
  startBatter();
  DonutBakingScene& s = scene();
  struct Stage {
    eng::ObjectRef item, cover, itemHint, coverHint;
  };
  const Stage order[] = {{s.milk, s.milkCover, s.milkIndicator, s.milkCoverIndicator},
                         {s.yeast, s.yeastCover, s.yeastIndicator, s.yeastCoverIndicator},
                         {s.flour, s.flourCover, s.flourIndicator, s.flourCoverIndicator},
                         {s.butterBowl, {}, s.butterBowlIndicator, {}},
                         {s.sugar, s.sugarCover, s.sugarIndicator, s.sugarCoverIndicator},
                         {s.blender, {}, s.blenderIndicator, {}},
                         {s.wrapHolder, {}, s.wrapIndicator, {}}};
  size_t reached = 0;  // the last stage that was open
  int worst = 0;
  bool ok = playUntil(
      [&] {
        int open = 0;
        bool anyOpen = false;
        for (size_t i = 0; i < std::size(order); ++i) {
          bool isOpen = draggable(order[i].item) || tappable(order[i].cover);
          // An open action shows its hint (between the player's gestures no finger is down).
          if (draggable(order[i].item)) {
            EXPECT_TRUE(shown(order[i].itemHint)) << "stage " << i;
          }
          if (tappable(order[i].cover)) {
            EXPECT_TRUE(shown(order[i].coverHint)) << "stage " << i;
          }
          open += isOpen;
          if (isOpen) reached = i, anyOpen = true;
        }
        worst = std::max(worst, open);
        // While a stage is open nothing after it is in reach; between stages only the next one comes in.
        for (size_t i = reached + (anyOpen ? 1 : 2); i < std::size(order); ++i) {
          EXPECT_FALSE(reachable(order[i].item)) << "stage " << i << " is in reach after stage " << reached;
          if (order[i].cover) {
            EXPECT_FALSE(reachable(order[i].cover)) << "cover of stage " << i;
          }
        }
        return shown(s.nextButton);
      },
      120);
  EXPECT_TRUE(ok);
  EXPECT_EQ(worst, 1);
  EXPECT_EQ(reached, std::size(order) - 1);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

TEST_F(DonutBatter, AMissedDropSnapsBackToItsRestPlaceOrderAndHint) {
  startBatter();
  DonutBakingScene& s = scene();
  ASSERT_TRUE(playUntil([&] { return draggable(s.milk); }));
  frames(2);  // the controller has taken its rest place
  eng::Vec3 rest = s.milk.get()->position();
  eng::Vec2 from = player->screenOf(*s.milk.get());
  press(from);
  frames(1);
  EXPECT_FALSE(shown(s.milkIndicator));
  EXPECT_EQ(s.milk.get()->get<eng::SpriteRenderer>()->sortingOrder, 19);
  move({from.x, from.y - 200});  // up, away from the bowl on the left
  frames(1);
  release({from.x, from.y - 200});
  frames(1);
  EXPECT_EQ(s.milk.get()->position(), rest);
  EXPECT_EQ(s.milk.get()->get<eng::SpriteRenderer>()->sortingOrder, 5);
  EXPECT_TRUE(shown(s.milkIndicator));
  EXPECT_TRUE(draggable(s.milk));
}

TEST_F(DonutBatter, ACoverTakesOneTapOnly) {
  startBatter();
  DonutBakingScene& s = scene();
  ASSERT_TRUE(playUntil([&] { return tappable(s.milkCover); }));
  eng::Vec2 at = player->screenOf(*s.milkCover.get());
  int pops = audio.countPlays("pop");
  tap(at);
  EXPECT_FALSE(tappable(s.milkCover));
  EXPECT_FALSE(s.milkCover.get()->get<eng::BoxCollider>()->enabled());
  tap(at);
  EXPECT_EQ(audio.countPlays("pop"), pops + 1);
}

// The countdown text shows the seconds left truncated toward zero and stops at 0; the ring empties in 10 s
// and the next button comes 2 s later (0.5 s for the stopwatch to leave, then 1.5 s).
TEST_F(DonutBatter, TheStopwatchCountsWholeSecondsAndTheNextButtonComesTwoSecondsAfterTheRing) {
  startBatter();
  DonutBakingScene& s = scene();
  ASSERT_TRUE(playUntil([&] { return s.stopwatch.timeCheck; }, 120));
  eng::Image& ring = *s.stopwatch.innerImage.get();
  eng::Text& text = *s.stopwatch.watchText.get();
  int frame = 0, emptyAt = -1, nextAt = -1;
  std::string last = text.text;
  for (; frame < 60 * 16 && nextAt < 0; ++frame) {
    frames(1);
    if (s.stopwatch.remainingTime > 0 && s.stopwatch.timeCheck) {
      ASSERT_EQ(text.text, std::to_string(static_cast<int>(std::trunc(s.stopwatch.remainingTime))))
          << "frame " << frame;
    }
    if (emptyAt < 0 && ring.fillAmount() <= 0) emptyAt = frame;
    if (nextAt < 0 && shown(s.nextButton)) nextAt = frame;
    last = text.text;
  }
  EXPECT_EQ(last, "0");
  ASSERT_GE(emptyAt, 0);
  EXPECT_NEAR(emptyAt, 10 * 60, 2);
  ASSERT_GE(nextAt, 0);
  EXPECT_NEAR(nextAt - emptyAt, 2 * 60, 2);
  // Next goes to the loading screen, which goes on to the dough.
  tap(player->screenOf(*s.nextButton.get()));
  EXPECT_EQ(game::LoadingScreen::count, 6);
  EXPECT_TRUE(runUntilScene(6, 10));
}

}  // namespace
