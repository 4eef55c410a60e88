// The donut dough on its real scene, played through pointer events: the rolling pin moves only up and
// down within its range and counts a step each frame it has gone far enough from the last counted place,
// the 201st step fills the bar, and each of the four cuts takes 3.7 s before the cutter can be dragged
// again, with the cutter kept at a Y scale of 1.06.
#include <cmath>

#include "app/loading_screen.h"
#include "app/setting_handler.h"
#include "engine/components/animator.h"
#include "engine/components/audio_source.h"
#include "engine/components/colliders.h"
#include "recipes/donut_dough/donut_dough_scene.h"
#include "recipes/donut_dough/drag_and_clamp.h"
#include "recipes/donut_dough/drag_dough_making_scene.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_json.h"

namespace {

using game::DonutDoughScene;
using game::DragAndClamp;

class DonutDough : public test::GameFixture {
 protected:
  // The dough scene (from a damaged copy of its file where `edit` is given), once the pin can be rolled.
  void startDough(const std::function<void(nlohmann::json&)>& edit = nullptr) {
    startAt(6, edit);
    ASSERT_TRUE(runUntilScene(6));
    ASSERT_TRUE(runUntil([this] { return clamp().effective(); }, 5));
  }
  DonutDoughScene& scene() const { return *DonutDoughScene::instance; }
  eng::SceneObject& pin() const { return *scene().roller.get(); }
  DragAndClamp& clamp() const { return *pin().get<DragAndClamp>(); }
  static bool shown(eng::ObjectRef r) { return r.get() && r.get()->activeInHierarchy(); }
  bool rolling() const { return pin().get<eng::AudioSource>()->enabled() && pin().get<eng::Animator>()->enabled(); }
  // The screen point in the middle of the pin's collider.
  eng::Vec2 pinPx() const {
    eng::Aabb b = pin().get<eng::BoxCollider>()->worldBounds();
    return engine->worldToScreen({(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2});
  }
  float pxPerUnit() const { return engine->pixelsPerWorldUnit(); }
  // Presses the pin and moves the finger by `dy` world units (up) every frame for `n` frames.
  eng::Vec2 pressAndRoll(float dy, int n) {
    eng::Vec2 at = pinPx();
    press(at);
    frames(1);
    return rollOn(at, dy, n);
  }
  eng::Vec2 rollOn(eng::Vec2 at, float dy, int n) {
    for (int i = 0; i < n; ++i) {
      at.y -= dy * pxPerUnit();
      move(at);
      frames(1);
    }
    return at;
  }
  // Rolls back and forth over the whole range until the bar is full.
  void rollUntilFull() {
    eng::Vec2 at = pinPx();
    press(at);
    frames(1);
    for (int i = 0; i < 40 && clamp().effective(); ++i) {
      float dir = (i % 2 == 0) ? 1 : -1;
      at = rollOn(at, 0.25f * dir, 16);
    }
    release(at);
    frames(1);
    ASSERT_FALSE(clamp().effective());
  }
  // Waits for the cutter to be offered and drags it onto the dough; false when it never was offered or
  // never reached the dough.
  bool cut() {
    eng::SceneObject& cutter = *scene().donutCutter.get();
    if (!runUntil([&] { return cutter.get<game::DragDoughMakingScene>() != nullptr; }, 6)) return false;
    frames(2);
    eng::Vec2 from = engine->screenOf(cutter), to = engine->screenOf(*scene().doughTray.get());
    press(from);
    frames(1);
    for (int i = 1; i <= 30 && cutter.get<game::DragDoughMakingScene>(); ++i) {
      move({from.x + (to.x - from.x) * i / 30, from.y + (to.y - from.y) * i / 30});
      frames(1);
    }
    release(to);
    frames(1);
    return cutter.get<game::DragDoughMakingScene>() == nullptr;
  }
};

TEST_F(DonutDough, LoadsAndBringsThePinInWithNoError) {
  startDough();
  EXPECT_EQ(errorCount(), 0) << errorsText();
  EXPECT_TRUE(shown(scene().rollerIndicator));
  EXPECT_TRUE(shown(scene().filler));
  EXPECT_EQ(clamp().fillAmount, 0);
}

TEST_F(DonutDough, TheFingerMovesThePinOnlyUpAndDownAndTheBoundsHold) {
  startDough();
  eng::Vec3 start = pin().position();
  eng::Vec2 at = pinPx();
  press(at);
  frames(1);
  EXPECT_FALSE(shown(scene().rollerIndicator));
  at = {at.x + 300, at.y - 0.5f * pxPerUnit()};  // far to the side, half a unit up
  move(at);
  frames(1);
  EXPECT_EQ(pin().position().x, start.x);
  EXPECT_EQ(pin().position().z, start.z);
  EXPECT_NEAR(pin().position().y, start.y + 0.5f, 0.02f);
  // Far above the range: held at maxY; held there, no more steps than the one taken at the bound.
  move({at.x, 0});
  frames(1);
  EXPECT_EQ(pin().position().y, clamp().maxY);
  float atBound = clamp().fillAmount;
  frames(30);
  EXPECT_EQ(clamp().fillAmount, atBound);
  EXPECT_FALSE(rolling());
  move({at.x, engine->screenSize().y});
  frames(1);
  EXPECT_EQ(pin().position().y, clamp().minY);
  // Let go before the bar is full: the hint comes back, the progress stays.
  float kept = clamp().fillAmount;
  release({at.x, engine->screenSize().y});
  frames(1);
  EXPECT_TRUE(shown(scene().rollerIndicator));
  EXPECT_FALSE(rolling());
  EXPECT_EQ(clamp().fillAmount, kept);
}

// Progress counts from the last counted place, not from the last frame: a pin held still makes none, a
// slow one (0.03 units a frame against a threshold of 0.1) still makes a step every fourth frame.
TEST_F(DonutDough, AStillPinMakesNoProgressAndASlowOneStillDoes) {
  startDough();
  ASSERT_FLOAT_EQ(clamp().fillThreshold, 0.1f);
  eng::Vec2 at = pinPx();
  press(at);
  frames(60);
  EXPECT_EQ(clamp().fillAmount, 0);
  EXPECT_FALSE(rolling());
  rollOn(at, 0.03f, 40);
  EXPECT_NEAR(clamp().fillAmount, 10 * 0.005f, 0.0051f);
  EXPECT_EQ(scene().filler.get()->findChild("Fill")->get<eng::Image>()->fillAmount(), clamp().fillAmount);
}

// One step per frame that goes far enough: sound and animation run in those frames only; 200 steps of
// 0.005 in 32-bit floats leave the bar just short, the 201st fills it, and the dough reaches maxScale.
TEST_F(DonutDough, The201stCountedStepFillsTheBar) {
  startDough();
  eng::Vec2 at = pressAndRoll(0.02f, 1);  // a first small move, under the threshold
  EXPECT_FALSE(rolling());
  int steps = 0;
  float dir = 1;
  while (steps < 200) {
    float y = pin().position().y;
    if (y + 0.2f > clamp().maxY) dir = -1;
    if (y - 0.2f < clamp().minY) dir = 1;
    at = rollOn(at, 0.15f * dir, 1);
    ++steps;
    ASSERT_TRUE(rolling()) << "step " << steps;
  }
  EXPECT_LT(clamp().fillAmount, 1.0f);
  EXPECT_TRUE(clamp().effective());
  rollOn(at, 0.15f * -dir, 1);
  EXPECT_GE(clamp().fillAmount, 1.0f);
  EXPECT_FALSE(clamp().effective());
  EXPECT_EQ(scene().dough.get()->localScale(), (eng::Vec3{clamp().maxScale, clamp().maxScale, 1}));
  // Let go during the pin's 0.5 s exit: the hint stays hidden; the scene goes on once the pin is out.
  release(at);
  frames(1);
  EXPECT_FALSE(shown(scene().rollerIndicator));
  EXPECT_TRUE(shown(scene().filler));
  frames(32);
  EXPECT_FALSE(shown(scene().filler));
  EXPECT_FALSE(shown(scene().rollerIndicator));
}

// The settings panel holds the game's input: a finger already rolling the pin when the panel opens (a
// second finger taps the gear) neither moves it nor counts, nor does a fresh press while it is open;
// once it is closed, the same finger rolls on.
TEST_F(DonutDough, ThePinIgnoresTheFingerWhileTheSettingsPanelIsOpen) {
  startDough();
  eng::Vec2 at = pressAndRoll(0.15f, 10);
  const float rolled = clamp().fillAmount;
  ASSERT_GT(rolled, 0);
  auto tapWithSecondFinger = [&](const char* name) {
    eng::Vec2 px = screenOf(*find(name));
    press(px, 1);
    frames(1);
    release(px, 1);
    frames(1);
  };
  tapWithSecondFinger("SettingsButton");
  ASSERT_TRUE(game::SettingHandler::inputLocked());
  const eng::Vec3 held = pin().position();
  at = rollOn(at, -0.15f, 20);
  EXPECT_EQ(pin().position(), held);
  EXPECT_EQ(clamp().fillAmount, rolled);
  EXPECT_FALSE(rolling());
  release(at);
  frames(1);
  eng::Vec2 again = pinPx();
  press(again);
  frames(1);
  rollOn(again, 0.15f, 20);
  EXPECT_EQ(pin().position(), held);
  EXPECT_EQ(clamp().fillAmount, rolled);
  release(again);
  frames(1);

  tapObject("Close");
  seconds(0.5f);
  ASSERT_FALSE(game::SettingHandler::inputLocked());
  pressAndRoll(0.15f, 10);
  EXPECT_GT(clamp().fillAmount, rolled);
  EXPECT_NE(pin().position(), held);
}

TEST_F(DonutDough, EachCutTakesThreeSevenSecondsAndTheTrayFillsToTheNextButton) {
  startDough();
  rollUntilFull();
  DonutDoughScene& s = scene();
  eng::SceneObject& cutter = *s.donutCutter.get();
  ASSERT_TRUE(runUntil([&] { return cutter.get<game::DragDoughMakingScene>() != nullptr; }, 6));
  EXPECT_FLOAT_EQ(cutter.localScale().y, 1.06f);
  for (int k = 0; k < DonutDoughScene::kCuts; ++k) {
    SCOPED_TRACE("cut " + std::to_string(k));
    frames(2);
    EXPECT_TRUE(shown(s.cutterIndicator));
    EXPECT_FALSE(shown(s.donuts[static_cast<size_t>(k)]));
    eng::Vec2 from = engine->screenOf(cutter), to = engine->screenOf(*s.doughTray.get());
    press(from);
    frames(1);
    int frame = 0;
    for (int i = 1; i <= 30 && cutter.get<game::DragDoughMakingScene>(); ++i) {
      move({from.x + (to.x - from.x) * i / 30, from.y + (to.y - from.y) * i / 30});
      frames(1);
    }
    release(to);
    ASSERT_EQ(cutter.get<game::DragDoughMakingScene>(), nullptr) << "the cutter never reached the dough";
    EXPECT_EQ(s.donutCounter, k);
    if (k == DonutDoughScene::kCuts - 1) break;
    while (!cutter.get<game::DragDoughMakingScene>() && frame < 600) {
      frames(1);
      ++frame;
      EXPECT_NEAR(cutter.localScale().y, 1.06f, 1e-5f);
    }
    // 3.7 s; a tween started from a completion takes its first step on the next frame, which adds a
    // frame for each of the seven tweens after the first.
    EXPECT_GE(frame, 3.7 * 60 - 1);
    EXPECT_LE(frame, 3.7 * 60 + 7);
    EXPECT_EQ(s.donutCounter, k + 1);
    EXPECT_EQ(s.donuts[static_cast<size_t>(k)].get()->parent(), s.donutTray.get());
  }
  ASSERT_TRUE(runUntil([&] { return shown(s.nextButton); }, 10));
  EXPECT_EQ(s.donutCounter, 3);
  EXPECT_FLOAT_EQ(s.donutTray.get()->localEuler().z, -90);
  tap(engine->screenOf(*s.nextButton.get()));
  EXPECT_EQ(game::LoadingScreen::count, 7);
  EXPECT_TRUE(runUntilScene(7, 10));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// A damaged copy of the scene: fewer than four dough pictures or donuts, or a counter that starts past
// the last cut. The load (or the cut) says what is wrong, and the scene plays on as far as it can, with
// no crash.
struct DamagedDoughCase {
  const char* name;
  friend void PrintTo(const DamagedDoughCase& c, std::ostream* os) { *os << c.name; }
  void (*damage)(nlohmann::json& controllerFields);
  std::vector<std::string> error;  // fragments of the one error line
  int cuts;                        // cuts made before the scene can go no further
  bool nextButton;                 // the tray is full and the next button shows
};

const DamagedDoughCase kDamagedDough[] = {
    {"ThreeDoughPictures",
     [](nlohmann::json& f) { f["doughSprites"].erase(3); },
     {"06_donut_dough.json", "doughSprites", "needs a picture for each of the 4 cuts"},
     4,
     true},
    {"ThreeDonuts",
     [](nlohmann::json& f) { f["donuts"].erase(3); },
     {"06_donut_dough.json", "donuts", "needs a donut for each of the 4 cuts"},
     4,
     true},
    {"CutPastTheFourth",
     [](nlohmann::json& f) { f["donutCounter"] = 4; },
     {"cut 4 is past the last of the 4 cuts"},
     1,
     false},
};

class DonutDoughDamaged : public DonutDough, public ::testing::WithParamInterface<DamagedDoughCase> {};

TEST_P(DonutDoughDamaged, SaysWhatIsWrongAndPlaysOnAsFarAsItCan) {
  const DamagedDoughCase& c = GetParam();
  startDough([&](nlohmann::json& scene) { c.damage(*test::fieldsOf(scene["objects"], "DonutDoughScene")); });
  rollUntilFull();
  int made = 0;
  while (made < DonutDoughScene::kCuts + 1 && cut()) ++made;
  EXPECT_EQ(made, c.cuts);
  EXPECT_EQ(runUntil([&] { return shown(scene().nextButton); }, 6), c.nextButton);
  EXPECT_EQ(errorsWith(c.error), 1) << errorsText();
  EXPECT_LE(errorCount(), 2) << errorsText();  // the scene's own "failed to build" may follow a load error
}

INSTANTIATE_TEST_SUITE_P(Content, DonutDoughDamaged, ::testing::ValuesIn(kDamagedDough),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
