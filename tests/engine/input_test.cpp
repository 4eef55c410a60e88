// Pointer routing through the real engine path: screen pixels in, component events out.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/render/draw_list.h"
#include "test_support.h"

using namespace eng;
using test::journal;

namespace {

// 1000x1000 screen: 100 px per world unit, world (0,0) at the centre.
struct InputFixture : ::testing::Test {
  Engine e;
  void SetUp() override {
    journal().clear();
    e.setScreenSize(1000, 1000);
  }
  // The renderer is there for its sorting order, which decides which of several overlapping
  // colliders gets a press. The recorder writes journal lines such as "high.down".
  SceneObject& box(const char* name, Vec2 at, float size, int order) {
    SceneObject& o = e.create(name);
    o.setLocalPosition({at.x, at.y, 0});
    o.add<SpriteRenderer>().sortingOrder = order;
    o.add<BoxCollider>().size = {size, size};
    o.add<test::Recorder>(name);
    return o;
  }
  // Lets tests speak in world units: (0.2, 0) becomes pixel (520, 500) on this screen.
  Vec2 px(Vec2 w) { return e.worldToScreen(w); }
};

TEST_F(InputFixture, PressGoesToTopMostColliderAndDragFollowsItOffTheCollider) {
  box("low", {0, 0}, 2, 1);
  box("high", {0.5f, 0}, 2, 5);
  box("later", {-0.5f, 0}, 2, 1);
  // Runs start and the first update before the journal is cleared, so only pointer events and
  // later updates remain.
  e.frame(0.016);
  journal().clear();
  // At x = 0.2 all three boxes are hit: low spans -1 to 1, high -0.5 to 1.5, later -1.5 to 0.5.
  // Order 5 wins.
  e.pointerDown(0, px({0.2f, 0}));
  // The press has captured its object, so high keeps getting the drag and the release although the
  // pointer has left it.
  e.pointerMove(0, px({4, 4}));  // far off every collider
  e.pointerUp(0, px({4, 4}));
  e.frame(0.016);
  std::vector<std::string> events;
  for (auto& j : journal())
    if (j.find(".update") == std::string::npos) events.push_back(j);
  EXPECT_EQ(events, (std::vector<std::string>{"high.down", "high.drag", "high.up"}));
  // Equal sorting order: the one later in the scene is on top.
  journal().clear();
  // With high out of the way, x = -0.2 lies in both low and later, which share order 1.
  e.findByName("high")->setActive(false);
  e.pointerDown(0, px({-0.2f, 0}));
  e.frame(0.016);
  EXPECT_EQ(test::count("later.down"), 1);
  EXPECT_EQ(test::count("low.down"), 0);
}

TEST_F(InputFixture, SecondFingerIgnoredWithMultiTouchOff) {
  box("a", {-2, 0}, 1, 0);
  box("b", {2, 0}, 1, 0);
  e.input().multiTouch = false;
  e.pointerDown(0, px({-2, 0}));
  // Finger 0 is still held on a, so the whole gesture of finger 1, press, move and release, must
  // be dropped.
  e.pointerDown(1, px({2, 0}));
  e.pointerMove(1, px({2, 1}));
  e.pointerUp(1, px({2, 1}));
  e.frame(0.016);
  EXPECT_EQ(test::count("a.down"), 1);
  EXPECT_EQ(test::count("b.down") + test::count("b.drag") + test::count("b.up"), 0);
  e.input().multiTouch = true;
  // Finger 0 has never been released, so this press reaches b only because two fingers are now
  // allowed.
  e.pointerDown(1, px({2, 0}));
  e.frame(0.016);
  EXPECT_EQ(test::count("b.down"), 1);
}

// Objects wait beyond the screen's edges, where no dim covers them; a window wider than the game has bars
// beside it whose presses fall there. A finger that goes down outside the screen presses nothing, even
// when it moves in; one that went down on screen may still be dragged out and let go there.
TEST_F(InputFixture, APressOutsideTheScreenReachesNothingButADragMayLeaveIt) {
  box("beyond", {-5.6f, 0}, 1, 0);  // the screen ends at x = -5
  box("inside", {0, 0}, 1, 0);
  box("edge", {5, 0}, 1, 0);  // straddles the right edge
  e.frame(0.016);
  journal().clear();
  auto events = [] {
    std::vector<std::string> out;
    for (auto& j : journal())
      if (j.find(".update") == std::string::npos) out.push_back(j);
    journal().clear();
    return out;
  };
  for (Vec2 off : {px({-5.6f, 0}), Vec2{500, 1001}, Vec2{500, -1}}) {
    e.pointerDown(0, off);
    e.pointerMove(0, px({0, 0}));
    e.frame(0.016);
    EXPECT_EQ(e.input().fingersDown(), 0);
    EXPECT_FALSE(e.input().pressedThisFrame(nullptr, nullptr));
    e.pointerUp(0, px({0, 0}));
    e.frame(0.016);
    EXPECT_EQ(events(), std::vector<std::string>{}) << off.x << "," << off.y;
  }
  e.pointerDown(0, px({0, 0}));
  e.pointerMove(0, px({-5.6f, 0}));
  e.pointerUp(0, px({-5.6f, 0}));
  e.frame(0.016);
  EXPECT_EQ(events(), (std::vector<std::string>{"inside.down", "inside.drag", "inside.up"}));
  e.pointerDown(0, {1000, 500});  // the last column of a touch screen (x = 1 of its width)
  e.pointerUp(0, {1000, 500});
  e.frame(0.016);
  EXPECT_EQ(events(), (std::vector<std::string>{"edge.down", "edge.up"}));
}

TEST_F(InputFixture, UiButtonBlocksTheWorldAndClicksOnReleaseOverIt) {
  box("world", {0, 0}, 4, 0);
  SceneObject& canvas = e.create("Canvas");
  canvas.add<Canvas>();
  SceneObject& b = e.create("Button", &canvas);
  // UI units scale with the screen height over 1080, so 200 units are about 185 pixels here and
  // the screen centre is well inside the button.
  b.add<UiRect>().size = {200, 200};
  auto& button = b.add<Button>();
  auto& target = b.add<test::Recorder>("btn");
  // The target is the button's own object, so a click calls Ping on the recorder beside it.
  button.target = b.ref();
  button.method = "Ping";
  e.frame(0.016);
  Vec2 centre{500, 500};
  e.pointerDown(0, centre);
  e.pointerUp(0, centre);
  e.frame(0.016);
  EXPECT_EQ(target.calls, 1);
  EXPECT_EQ(test::count("world.down"), 0);
  // Released away from the button: no click.
  e.pointerDown(0, centre);
  // The press began on the button, but this point is outside it, so the release must not count as
  // a click.
  e.pointerMove(0, {10, 10});
  e.pointerUp(0, {10, 10});
  e.frame(0.016);
  EXPECT_EQ(target.calls, 1);
  // A non-interactable button lets the press through to the world.
  button.interactable = false;
  e.pointerDown(0, centre);
  e.pointerUp(0, centre);
  e.frame(0.016);
  EXPECT_EQ(target.calls, 1);
  // The journal is not cleared during this test, so a count of exactly 1 also shows that neither
  // earlier press leaked through to the world.
  EXPECT_EQ(test::count("world.down"), 1);
}

// A canvas below the root is a layer of its own: by raising its sorting order a card is drawn over its
// later siblings, and it catches the press there too; below its root's order, the sibling is on top.
TEST_F(InputFixture, NestedCanvasDrawsAndCatchesPressesByItsOwnOrder) {
  SceneObject& root = e.create("Root");
  root.add<Canvas>().sortingOrder = 0;
  auto card = [&](const char* name, float g) -> SceneObject& {
    SceneObject& c = e.create(name, &root);
    c.add<UiRect>().size = {200, 200};
    auto& img = c.add<Image>();
    img.solid = true;
    img.color = {g, g, g, 1};
    c.add<Button>();
    c.add<test::Recorder>(name);
    return c;
  };
  Canvas& lifted = card("first", 0.25f).add<Canvas>();
  card("second", 0.75f);
  auto topColour = [&] {
    DrawList list;
    e.buildDrawList(list);
    return list.cmds.empty() ? -1.f : list.cmds.back().color.r;
  };
  auto pressWinner = [&] {
    journal().clear();
    e.pointerDown(0, {500, 500});
    e.pointerUp(0, {500, 500});
    e.frame(0.016);
    return test::count("first.down") ? std::string("first") : test::count("second.down") ? "second" : "";
  };
  for (auto [order, top] : {std::pair{8, "first"}, {-1, "second"}}) {
    lifted.sortingOrder = order;
    e.frame(0.016);
    EXPECT_FLOAT_EQ(topColour(), std::string(top) == "first" ? 0.25f : 0.75f) << "order " << order;
    EXPECT_EQ(pressWinner(), top) << "order " << order;
  }
}

TEST_F(InputFixture, CornerAnchoredUiStaysInTheCornerOnEveryAspect) {
  SceneObject& canvas = e.create("Canvas");
  canvas.add<Canvas>();
  SceneObject& gear = e.create("Gear", &canvas);
  auto& rect = gear.add<UiRect>();
  rect.size = {100, 100};
  // Anchored to the top right corner; the position below is then an offset of 60 units inwards
  // from it.
  rect.anchor = {1, 1};
  gear.setLocalPosition({-60, -60, 0});
  // The margin follows the height alone: 60 units become 66.7 pixels at 1200 high, 50 at 900 and
  // 60 at 1080.
  for (Vec2 screen : {Vec2{1600, 1200}, Vec2{2000, 900}, Vec2{1920, 1080}}) {
    e.setScreenSize(screen.x, screen.y);
    // No frame runs after the resize, so the position has to be worked out from the current screen
    // size when asked for.
    Vec2 s = e.uiToScreen({gear.position().x, gear.position().y});
    EXPECT_NEAR(screen.x - s.x, 60 * screen.y / 1080, 0.01) << screen.x;
    EXPECT_NEAR(s.y, 60 * screen.y / 1080, 0.01);
  }
}

// Something a child presses on purpose (a thing to drag): it takes presses, and writes down where.
class Grip : public test::Recorder {
 public:
  using Recorder::Recorder;
  bool takesPresses() const override { return true; }
  void onPointerDown(const PointerEvent& ev) override {
    Recorder::onPointerDown(ev);
    down = ev.world;
  }
  void onPointerDrag(const PointerEvent& ev) override {
    Recorder::onPointerDrag(ev);
    dragged = ev.world;
  }
  Vec2 down{}, dragged{};
};

// The touch slop over world objects, 100 px to the unit: who gets a press that misses.
struct SlopCase {
  const char* name;
  friend void PrintTo(const SlopCase& c, std::ostream* os) { *os << c.name; }
  std::vector<std::pair<Vec2, float>> grips;  // place and size of each grip, named g0, g1, ...
  bool plainBoxUnderFinger;                   // a prop that takes no presses (a bowl) lies under the press
  bool dimOverRightHalf;                      // a dim over x > 0.9
  Vec2 press;
  const char* taker;  // nullptr: nothing is pressed
};

const SlopCase kSlopCases[] = {
    {"AThirdOfAUnitOffTakesIt", {{{0, 0}, 1}}, false, false, {0.83f, 0.1f}, "g0"},
    {"BeyondHalfAUnitTakesNothing", {{{0, 0}, 1}}, false, false, {1.05f, 0}, nullptr},
    {"TheNearerOfTwo", {{{-1, 0}, 1.2f}, {{1, 0}, 1.2f}}, false, false, {0.1f, 0}, "g1"},
    {"TwoEquallyNearTakeNeither", {{{-1, 0}, 1.2f}, {{1, 0}, 1.2f}}, false, false, {0, 0.2f}, nullptr},
    {"APropThatTakesNoPressesHidesNoNeighbour", {{{2.2f, 0}, 1}}, true, false, {1.3f, 0}, "g0"},
    {"NothingUnderADim", {{{1.6f, 0}, 1}}, false, true, {0.8f, 0}, nullptr},
    {"NothingWhoseNearestPointIsOffTheScreen", {{{5.4f, 0}, 0.6f}}, false, false, {4.8f, 0}, nullptr},
};

class TouchSlop : public InputFixture, public ::testing::WithParamInterface<SlopCase> {};

TEST_P(TouchSlop, APressThatMissesGoesToTheOneNearObjectThatTakesPresses) {
  const SlopCase& c = GetParam();
  // Drawn over the grips, and over the near edge of the one beside it.
  if (c.plainBoxUnderFinger) box("bowl", c.press, 1.4f, 5);
  std::vector<Grip*> grips;
  for (size_t i = 0; i < c.grips.size(); ++i) {
    SceneObject& o = e.create("g" + std::to_string(i));
    o.setLocalPosition({c.grips[i].first.x, c.grips[i].first.y, 0});
    o.add<BoxCollider>().size = {c.grips[i].second, c.grips[i].second};
    grips.push_back(&o.add<Grip>(o.name()));
  }
  if (c.dimOverRightHalf) {
    SceneObject& canvas = e.create("Canvas");
    canvas.add<Canvas>();
    SceneObject& dim = e.create("Dim", &canvas);
    auto& r = dim.add<UiRect>();
    r.size = {1000, 1080};
    dim.setLocalPosition({r.size.x / 2 + 0.9f * 108, 0, 0});
    dim.add<Image>().raycastTarget = true;
  }
  e.frame(0.016);
  journal().clear();
  e.pointerDown(0, px(c.press));
  e.pointerMove(0, px({c.press.x - 1, c.press.y + 1}));
  e.pointerUp(0, px({c.press.x - 1, c.press.y + 1}));
  e.frame(0.016);
  for (Grip* g : grips) {
    bool taker = c.taker && g->name == c.taker;
    EXPECT_EQ(test::count(g->name + ".down"), taker ? 1 : 0) << g->name;
    if (!taker) continue;
    EXPECT_EQ(test::count(g->name + ".up"), 1);
    // Taken at its nearest point, and moved exactly as the finger moved from there.
    EXPECT_TRUE(g->object().get<BoxCollider>()->containsWorld(g->down));
    EXPECT_NEAR(g->dragged.x - g->down.x, -1, 1e-3);
    EXPECT_NEAR(g->dragged.y - g->down.y, 1, 1e-3);
  }
  if (c.plainBoxUnderFinger) {
    EXPECT_EQ(test::count("bowl.down"), c.taker ? 0 : 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TouchSlop, ::testing::ValuesIn(kSlopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A button of the user interface a little beside the finger clicks when the finger lifts where it went
// down, also when the finger is on a board it lies beside; a little further, with its button not
// interactable, or with the finger on a dim or on the board that holds it (a panel's), nothing does.
TEST_F(InputFixture, APressJustBesideAButtonClicksIt) {
  SceneObject& canvas = e.create("Canvas");
  canvas.add<Canvas>();
  SceneObject& board = e.create("Board", &canvas);
  board.add<UiRect>().size = {500, 500};
  board.add<Image>().raycastTarget = true;
  SceneObject& b = e.create("Button", &canvas);
  b.add<UiRect>().size = {216, 216};  // two units across, its edge 100 px from the middle of the screen
  auto& button = b.add<Button>();
  auto& target = b.add<test::Recorder>("btn");
  button.target = b.ref();
  button.method = "Ping";
  e.frame(0.016);
  auto tapAt = [&](Vec2 at) {
    e.pointerDown(0, at);
    e.frame(0.016);
    e.pointerUp(0, at);
    e.frame(0.016);
  };
  tapAt({500 + 100 + 35, 500 - 20});
  EXPECT_EQ(target.calls, 1) << "a third of a unit off its edge";
  tapAt({500 + 100 + 60, 500});
  EXPECT_EQ(target.calls, 1) << "more than half a unit off";
  button.interactable = false;
  tapAt({500 + 100 + 35, 500});
  EXPECT_EQ(target.calls, 1) << "not interactable";
  // On a dim over the whole screen (a panel's), a press beside the panel's button is meant for nothing.
  button.interactable = true;
  board.get<UiRect>()->size = {4000, 1400};
  tapAt({500 + 100 + 35, 500 - 20});
  EXPECT_EQ(target.calls, 1) << "beside it, on a dim";
  // On a panel's own board, a press beside the panel's button (its home button) is meant for nothing.
  board.get<UiRect>()->size = {500, 500};
  b.setParent(&board, /*keepWorld=*/true);
  tapAt({500 + 100 + 35, 500 - 20});
  EXPECT_EQ(target.calls, 1) << "beside it, on its panel's board";
  tapAt({500 + 90, 500});
  EXPECT_EQ(target.calls, 2) << "on it";
}

TEST(Colliders, TouchingBoxesOverlapAndRotatedBoundsGrow) {
  Engine e;
  SceneObject& a = e.create("A");
  auto& ca = a.add<BoxCollider>();
  SceneObject& b = e.create("B");
  b.setLocalPosition({1, 0, 0});
  auto& cb = b.add<BoxCollider>();
  // Boxes are one unit wide by default, and touching edges count as an overlap.
  EXPECT_TRUE(ca.overlaps(cb));  // edges meet at x = 0.5
  b.setLocalPosition({1.001f, 0, 0});
  EXPECT_FALSE(ca.overlaps(cb));
  a.setLocalEuler({0, 0, 45});
  // Turned by 45 degrees, a unit square reaches half its diagonal, about 0.707, instead of 0.5.
  EXPECT_NEAR(ca.worldBounds().max.x, std::sqrt(2.f) / 2, 1e-4);
  // The left edge of B is at 0.501, so the turned corner of A now reaches past it.
  EXPECT_TRUE(ca.overlaps(cb));
  auto& poly = e.create("P").add<PolygonCollider>();
  poly.points = {{0, 0}, {2, 0}, {0, 2}};
  EXPECT_TRUE(poly.containsWorld({0.5f, 0.5f}));
  // The slanted side is x + y = 2. This point sums to 3, so it is outside although it lies within
  // the triangle's bounding box.
  EXPECT_FALSE(poly.containsWorld({1.5f, 1.5f}));
}

}  // namespace
