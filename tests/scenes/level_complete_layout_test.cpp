// The level-complete board of every recipe scene that has one lies wholly on screen at the aspects of
// tablets and phones, from 4:3 to 21:9: at 4:3 a board placed for 16:9 ran off the right edge.
#include "engine/components/ui_rect.h"
#include "tests/support/game_fixture.h"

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
