// The level-complete board of every recipe scene that has one lies wholly on screen at the aspects of
// tablets and phones, from 4:3 to 21:9: at 4:3 a board placed for 16:9 ran off the right edge.
#include <algorithm>
#include <vector>

#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_rect.h"
#include "engine/render/sprite_catalog.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_play.h"

namespace {

struct BoardCase {
  const char* name;
  friend void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }
  int scene;
};

const BoardCase kBoardCases[] = {
    {"Cake", 3},
    {"Cupcake", 4},
    {"DonutDecoration", 8},
    {"Milkshake", 9},
};

struct Screen {
  float w, h;
};
const Screen kScreens[] = {{960, 720}, {1024, 768}, {1280, 720}, {1560, 720}, {1680, 720}};

class LevelCompleteBoard : public test::GameFixture, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(LevelCompleteBoard, StaysOnScreenFromFourByThreeToTwentyOneByNine) {
  startAt(GetParam().scene);
  ASSERT_TRUE(runUntilScene(GetParam().scene));
  eng::SceneObject* board = nullptr;  // a scene may have a sound of the same name
  engine->forEachObject([&](eng::SceneObject& o) {
    if (!board && o.name() == "LevelComplete") board = o.findPath("Panel/Board");
  });
  ASSERT_NE(board, nullptr);
  const eng::Vec2 size = board->get<eng::UiRect>()->size;
  for (const Screen& s : kScreens) {
    engine->setScreenSize(s.w, s.h);
    eng::WorldTransform t = board->world();
    eng::Vec2 half{size.x * 0.5f * t.scale.x, size.y * 0.5f * t.scale.y};
    eng::Vec2 topLeft = engine->uiToScreen({t.position.x - half.x, t.position.y + half.y});
    eng::Vec2 bottomRight = engine->uiToScreen({t.position.x + half.x, t.position.y - half.y});
    std::string at = std::to_string(int(s.w)) + "x" + std::to_string(int(s.h));
    EXPECT_GE(topLeft.x, 0) << at;
    EXPECT_GE(topLeft.y, 0) << at;
    EXPECT_LE(bottomRight.x, s.w) << at;
    EXPECT_LE(bottomRight.y, s.h) << at;
  }
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(Scenes, LevelCompleteBoard, ::testing::ValuesIn(kBoardCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The reward shows the dessert: at level complete the kitchen is dimmed by a veil in the world, sorted
// under every picture of the finished dessert, so the dessert stays bright; the panel's board stands
// beside it, large enough to read at a glance, and nothing of the panel is drawn over it.
namespace {

struct RewardCase {
  const char* name;
  friend void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }
  int scene;
  std::vector<const char*> dessert;  // the roots of the finished dessert's pictures
};

const RewardCase kRewardCases[] = {
    {"Cake", 3, {"CakePlate"}},
    {"Cupcake", 4, {"CupCake"}},
    {"DonutDecoration", 8, {"Donut", "Plate"}},
    {"Milkshake", 9, {"Glass"}},
};

class Reward : public test::GameFixture, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(Reward, TheDessertStaysBrightBesideALargeBoard) {
  startAt(GetParam().scene);
  ASSERT_TRUE(runUntilScene(GetParam().scene));
  test::ScenePlay play(*engine, [this] { frames(1); });
  eng::SceneObject* panel = nullptr;  // a scene may have a sound of the same name
  engine->forEachObject([&](eng::SceneObject& o) {
    if (!panel && o.name() == "LevelComplete") panel = o.findPath("Panel");
  });
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(play.playUntil([&] { return panel->activeInHierarchy(); }));
  eng::SceneObject* veil = find("LevelCompleteVeil");
  ASSERT_NE(veil, nullptr);
  ASSERT_TRUE(veil->activeInHierarchy());
  const int veilOrder = veil->get<eng::SpriteRenderer>()->sortingOrder;
  eng::Vec2 veilSize = engine->sprites().info(veil->get<eng::SpriteRenderer>()->sprite)->size * 0.01f;
  eng::WorldTransform vt = veil->world();
  // The dessert's pictures, and the box round them on the canvas.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  int pictures = 0;
  for (const char* root : GetParam().dessert) {
    eng::SceneObject* r = find(root);
    ASSERT_NE(r, nullptr) << root;
    std::vector<eng::SceneObject*> todo{r};
    while (!todo.empty()) {
      eng::SceneObject* o = todo.back();
      todo.pop_back();
      if (!o->activeInHierarchy()) continue;
      for (eng::ObjectRef c : o->children())
        if (c.get()) todo.push_back(c.get());
      auto* s = o->get<eng::SpriteRenderer>();
      if (!s || !s->enabled() || s->color.a < 0.01f) continue;
      ++pictures;
      EXPECT_GT(s->sortingOrder, veilOrder) << o->path() << " is dimmed with the kitchen";
      eng::Vec2 half = engine->sprites().info(s->sprite)->size * 0.005f;
      eng::WorldTransform t = o->world();
      x0 = std::min(x0, t.position.x - half.x * t.scale.x), x1 = std::max(x1, t.position.x + half.x * t.scale.x);
      y0 = std::min(y0, t.position.y - half.y * t.scale.y), y1 = std::max(y1, t.position.y + half.y * t.scale.y);
    }
  }
  EXPECT_GT(pictures, 0);
  eng::SceneObject* board = panel->findPath("Board");
  for (const Screen& s : kScreens) {
    engine->setScreenSize(s.w, s.h);
    std::string at = std::to_string(int(s.w)) + "x" + std::to_string(int(s.h));
    // The veil covers the whole screen.
    eng::Vec2 a = engine->worldToScreen(
        {vt.position.x - veilSize.x * vt.scale.x / 2, vt.position.y + veilSize.y * vt.scale.y / 2});
    eng::Vec2 b = engine->worldToScreen(
        {vt.position.x + veilSize.x * vt.scale.x / 2, vt.position.y - veilSize.y * vt.scale.y / 2});
    EXPECT_TRUE(a.x <= 0 && a.y <= 0 && b.x >= s.w && b.y >= s.h) << at;
    // The board: at least 45 % of the screen's height, and clear of the dessert.
    eng::WorldTransform t = board->world();
    eng::Vec2 size = board->get<eng::UiRect>()->size;
    eng::Vec2 top = engine->uiToScreen({t.position.x - size.x * t.scale.x / 2, t.position.y + size.y * t.scale.y / 2});
    eng::Vec2 bottom =
        engine->uiToScreen({t.position.x + size.x * t.scale.x / 2, t.position.y - size.y * t.scale.y / 2});
    EXPECT_GE(bottom.y - top.y, 0.45f * s.h) << at;
    eng::Vec2 d0 = engine->worldToScreen({x0, y1}), d1 = engine->worldToScreen({x1, y0});
    bool apart = bottom.x <= d0.x || top.x >= d1.x || bottom.y <= d0.y || top.y >= d1.y;
    EXPECT_TRUE(apart) << at << ": the board covers the dessert";
  }
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(Scenes, Reward, ::testing::ValuesIn(kRewardCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
