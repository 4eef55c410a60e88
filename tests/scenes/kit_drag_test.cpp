// The drag mechanics on a small hand-made scene: a cup dragged onto a plate, with a table whose step
// methods count their calls. Only pointer events drive it.
#include <gtest/gtest.h>

#include "app/setting_handler.h"
#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "kit/drag_controller.h"
#include "tests/support/game_fixture.h"

namespace {

struct Calls {
  int plate = 0;
  int first = 0, second = 0;
  int counter = 0;  // read by the guards of the "Dice" rows
  eng::ObjectRef hint;
};
Calls g_calls;

class TestDrag : public kit::DragController {
 public:
  const kit::DragTable& table() const override {
    static const kit::DragTable t = [] {
      auto hint = [] { return g_calls.hint; };
      kit::DragTable d;
      d.press = {{.key = "Cup", .order = 16, .hint = hint}};
      d.drag = {
          {.key = "Cup", .targetTag = "Plate", .hit = [] { ++g_calls.plate; }, .removeBox = true},
          // The first row's step advances the counter that the second row's guard reads in the same handling,
          // and its removal of the box waits until the second row has been tested with it.
          {.key = "Dice",
           .guard = [] { return g_calls.counter == 0; },
           .targetTag = "Plate",
           .hit = [] { ++g_calls.first, g_calls.counter = 1; },
           .removeBox = true},
          {.key = "Dice",
           .guard = [] { return g_calls.counter == 1; },
           .targetTag = "Plate",
           .hit = [] { ++g_calls.second; }},
      };
      d.release = {{.key = "Cup", .order = 5, .hint = hint}};
      return d;
    }();
    return t;
  }
  const char* typeName() const override { return "TestDrag"; }
};

class KitDrag : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    g_calls = {};
    hint = &engine->create("Hint");
    hint->setActive(false);
    g_calls.hint = hint->ref();
    plate = &engine->create("Plate");
    plate->setTag("Plate");
    plate->setLocalPosition({3, 0, 0});
    plate->add<eng::BoxCollider>();
    cup = makeDraggable("Cup", "Cup", {-3, 0, 0.5f});
  }
  eng::SceneObject* makeDraggable(const char* name, const char* tag, eng::Vec3 at) {
    eng::SceneObject& o = engine->create(name);
    o.setTag(tag);
    o.setLocalPosition(at);
    o.add<eng::SpriteRenderer>().sortingOrder = 2;
    o.add<eng::BoxCollider>();  // 1 x 1
    o.add<TestDrag>();
    frames(1);  // the controller starts
    return &o;
  }
  eng::Vec2 px(float x, float y) const { return engine->worldToScreen({x, y}); }
  int order(eng::SceneObject* o) const { return o->get<eng::SpriteRenderer>()->sortingOrder; }

  eng::SceneObject *cup = nullptr, *plate = nullptr, *hint = nullptr;
};

TEST_F(KitDrag, AReleaseShortOfTheTargetSnapsBackWithTheReleaseOrderAndTheHint) {
  press(px(-3, 0));
  frames(1);
  EXPECT_EQ(order(cup), 16);
  EXPECT_FALSE(hint->activeSelf());
  move(px(-1, 1.5f));
  frames(1);
  // Follows the finger at depth 0.
  EXPECT_FLOAT_EQ(cup->position().x, -1);
  EXPECT_FLOAT_EQ(cup->position().y, 1.5f);
  EXPECT_EQ(cup->position().z, 0);
  release(px(-1, 1.5f));
  frames(1);
  EXPECT_EQ(cup->position(), (eng::Vec3{-3, 0, 0.5f}));
  EXPECT_EQ(order(cup), 5);
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_EQ(g_calls.plate, 0);
  ASSERT_NE(cup->get<TestDrag>(), nullptr);
}

TEST_F(KitDrag, TheHitFiresOnTheFirstTouchingFrameBeforeReleaseAndOnlyOnce) {
  press(px(-3, 0));
  frames(1);
  move(px(1.9f, 0));  // boxes 0.1 apart
  frames(1);
  EXPECT_EQ(g_calls.plate, 0);
  move(px(2, 0));  // edges touch: counts as overlap
  frames(1);
  EXPECT_EQ(g_calls.plate, 1);
  // The controller and the box went at the end of that frame; the rest of the drag does nothing.
  EXPECT_EQ(cup->get<TestDrag>(), nullptr);
  EXPECT_EQ(cup->get<eng::BoxCollider>(), nullptr);
  move(px(3, 0));
  frames(1);
  release(px(3, 0));
  frames(1);
  EXPECT_EQ(g_calls.plate, 1);
  EXPECT_FLOAT_EQ(cup->position().x, 2);  // not put back
}

// A finger that went down before the lock was set: drag frames and the release are ignored, so the cup
// stays where it was dragged, raised and without its hint, until the next press and release.
TEST_F(KitDrag, WhileTheInputIsLockedPressDragAndReleaseChangeNothing) {
  eng::SceneObject& settings = engine->create("Settings");
  auto& handler = settings.add<game::SettingHandler>();
  frames(1);
  ASSERT_EQ(game::SettingHandler::instance, &handler);
  press(px(-3, 0));
  frames(1);
  move(px(-2, 1));
  frames(1);
  handler.settingCheck = true;
  move(px(3, 0));  // over the plate
  frames(1);
  release(px(3, 0));
  frames(1);
  EXPECT_EQ(g_calls.plate, 0);
  EXPECT_FLOAT_EQ(cup->position().x, -2);
  EXPECT_EQ(order(cup), 16);
  EXPECT_FALSE(hint->activeSelf());
  press(px(-2, 1));  // a press while locked does nothing either
  frames(1);
  release(px(-2, 1));
  frames(1);
  EXPECT_FLOAT_EQ(cup->position().x, -2);

  handler.settingCheck = false;
  press(px(-2, 1));
  frames(1);
  release(px(-2, 1));
  frames(1);
  EXPECT_EQ(cup->position(), (eng::Vec3{-3, 0, 0.5f}));
  EXPECT_TRUE(hint->activeSelf());
}

TEST_F(KitDrag, AGuardIsReadWhenItsRowIsTested) {
  eng::SceneObject* dice = makeDraggable("Dice", "Dice", {-3, 2, 0});
  press(px(-3, 2));
  frames(1);
  move(px(3, 0));
  frames(1);
  // Both rows fired in the same drag frame: the second guard saw the counter the first step had set.
  EXPECT_EQ(g_calls.first, 1);
  EXPECT_EQ(g_calls.second, 1);
  EXPECT_EQ(dice->get<TestDrag>(), nullptr);
  EXPECT_EQ(dice->get<eng::BoxCollider>(), nullptr);  // the first row's removal, after both were tested
}

// Drag handling runs every frame while the finger stays down, moving or not: a target that comes to a
// held object is hit there.
TEST_F(KitDrag, AHeldObjectIsHitByATargetThatMovesOntoIt) {
  press(px(-3, 0));
  frames(1);
  move(px(0, 0));
  frames(1);
  for (float x = 3; x > 0.5f; x -= 0.5f) {
    plate->setLocalPosition({x, 0, 0});
    frames(1);
  }
  EXPECT_EQ(g_calls.plate, 1);
  EXPECT_EQ(cup->get<TestDrag>(), nullptr);
  release(px(0, 0));
  frames(1);
  EXPECT_FLOAT_EQ(cup->position().x, 0);  // no snap-back after the hit
}

TEST_F(KitDrag, AnObjectWhoseTagHasNoRowFollowsAndSnapsBackWithoutEffects) {
  eng::SceneObject* pot = makeDraggable("Teapot", "Teapot", {-3, 2, 0});
  press(px(-3, 2));
  frames(1);
  move(px(3, 0));  // right over the plate
  frames(1);
  EXPECT_FLOAT_EQ(pot->position().x, 3);
  release(px(3, 0));
  frames(1);
  EXPECT_EQ(pot->position(), (eng::Vec3{-3, 2, 0}));
  EXPECT_EQ(order(pot), 2);
  EXPECT_FALSE(hint->activeSelf());  // never touched
  EXPECT_EQ(g_calls.plate + g_calls.first + g_calls.second, 0);
  EXPECT_NE(pot->get<TestDrag>(), nullptr);
}

TEST_F(KitDrag, ASecondFingerDoesNothingWhileTheFirstDrags) {
  eng::SceneObject* other = makeDraggable("Cup2", "Cup", {-3, -3, 0});
  EXPECT_FALSE(engine->input().multiTouch);
  press(px(-3, 0), 0);
  frames(1);
  press(px(-3, -3), 1);
  frames(1);
  move(px(-1, -3), 1);
  move(px(-2, 1), 0);
  frames(1);
  release(px(-1, -3), 1);
  frames(1);
  EXPECT_EQ(other->position(), (eng::Vec3{-3, -3, 0}));
  EXPECT_EQ(order(other), 2);
  EXPECT_FLOAT_EQ(cup->position().x, -2);
}

TEST_F(KitDrag, APressAndReleaseBeforeTheControllersFirstFramePutTheObjectBackAtRest) {
  eng::SceneObject& late = engine->create("Late");
  late.setTag("Teapot");
  late.setLocalPosition({-4, -2, 0});
  late.add<eng::BoxCollider>();
  late.add<TestDrag>();  // no frame yet: the controller has not started
  press(px(-4, -2));
  move(px(0, 0));
  release(px(0, 0));
  frames(1);
  EXPECT_EQ(late.position(), (eng::Vec3{-4, -2, 0}));
}

TEST_F(KitDrag, ThePlainDragFollowsAndSnapsBackWithNoTable) {
  eng::SceneObject& o = engine->create("Leaf");
  o.setLocalPosition({0, 3, 0.25f});
  o.add<eng::BoxCollider>();
  auto& drag = o.add<kit::Drag>();
  int downs = 0, moves = 0, ups = 0;
  drag.ActionDownEvent().subscribe([&] { ++downs; });
  int id = drag.ActionMoveEvent().subscribe([&] { ++moves; });
  drag.ActionUpEvent().subscribe([&] { ++ups; });
  frames(1);
  press(px(0, 3));
  frames(1);
  move(px(3, 0));  // over the plate: no table, no hit
  frames(1);
  drag.ActionMoveEvent().unsubscribe(id);
  move(px(2, 0));
  frames(1);
  EXPECT_FLOAT_EQ(o.position().x, 2);
  release(px(2, 0));
  frames(1);
  EXPECT_EQ(o.position(), (eng::Vec3{0, 3, 0.25f}));
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_NE(o.get<kit::Drag>(), nullptr);
}

}  // namespace
