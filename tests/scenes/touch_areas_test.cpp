// Every scene of the game, played through by the autoplayer: every thing to drag and every button to
// press answers a touch at least 1.5 world units across in both directions (the touch slop counts), at
// every frame from the moment it can be pressed, shrunken objects included.
#include <algorithm>
#include <cctype>
#include <map>

#include "base/scene_index.h"
#include "base/story.h"
#include "engine/components/colliders.h"
#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/input/input.h"
#include "kit/drag_controller.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_play.h"

namespace {

constexpr float kLeast = 1.5f;
constexpr float kUiPerUnit = eng::Engine::kCanvasHeight / (2 * eng::Engine::kCameraHalfHeight);

class TouchAreas : public test::GameFixture, public ::testing::WithParamInterface<int> {
 protected:
  // What a press reaches of it, in world units across and up, slop included.
  static eng::Vec2 reach(eng::Vec2 size) {
    float slop = 2 * eng::Input::kSlopUnits;
    return {size.x + slop, size.y + slop};
  }
  bool pressable(const eng::SceneObject& o) const {
    eng::Vec2 at = engine->screenOf(o), s = engine->screenSize();
    return at.x >= 0 && at.y >= 0 && at.x <= s.x && at.y <= s.y && engine->input().pick(at) == &o;
  }
  // Noted unless it is shrinking (on its way out: a match in the bar, a wrapper flying off); at rest after
  // shrinking, it is noted again.
  void note(const eng::SceneObject& o, eng::Vec2 size) {
    eng::Vec3 s = o.world().scale;
    float now = std::fabs(s.x * s.y);
    auto [was, first] = lastScale.try_emplace(o.path(), now);
    bool shrinking = !first && now < was->second - 1e-6f;
    was->second = now;
    if (shrinking) return;
    auto [it, fresh] = least.try_emplace(o.path(), size);
    if (!fresh) it->second = {std::min(it->second.x, size.x), std::min(it->second.y, size.y)};
  }
  // Everything a press can work on now, where a press at its middle reaches it.
  void look() {
    engine->forEachObject([&](eng::SceneObject& o) {
      if (!o.activeInHierarchy() || o.destroyPending() || !pressable(o)) return;
      if (auto* b = o.get<eng::Button>(); b && b->effective() && b->interactable) {
        eng::Vec2 size = o.get<eng::UiRect>()->size;
        eng::Vec3 s = o.world().scale;
        note(o, reach({size.x * std::fabs(s.x) / kUiPerUnit, size.y * std::fabs(s.y) / kUiPerUnit}));
        return;
      }
      bool takes = false;
      for (auto& c : o.components()) takes = takes || (c->effective() && c->takesPresses());
      if (!takes || eng::Engine::onCanvas(o)) return;
      for (auto& c : o.components())
        if (auto* col = dynamic_cast<eng::Collider*>(c.get()); col && col->effective()) {
          eng::Aabb b = col->worldBounds();
          note(o, reach({b.max.x - b.min.x, b.max.y - b.min.y}));
        }
    });
  }
  std::map<std::string, eng::Vec2> least;
  std::map<std::string, float> lastScale;
};

TEST_P(TouchAreas, EverythingToPressIsAtLeastOneAndAHalfUnitsAcross) {
  int scene = GetParam();
  startAt(scene);
  ASSERT_TRUE(runUntilScene(scene));
  test::ScenePlay play(*engine, [this] { frames(1); });
  for (int f = 0; f < 240 * 60 && engine->activeSceneIndex() == scene; ++f) {
    play.step();
    look();
  }
  EXPECT_NE(engine->activeSceneIndex(), scene) << "the scene was played to its end";
  for (auto& [path, size] : least) {
    EXPECT_GE(size.x, kLeast) << path << " across";
    EXPECT_GE(size.y, kLeast) << path << " up";
  }
  EXPECT_FALSE(least.empty());
}

// Every scene but the splash and the loading screen, which have nothing to press.
std::vector<int> scenesToPress() {
  std::vector<int> out;
  for (int i = game::scene::MainMenu; i < game::kSceneCount; ++i)
    if (i != game::scene::Loading) out.push_back(i);
  return out;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, TouchAreas, ::testing::ValuesIn(scenesToPress()), [](const auto& info) {
  std::string name;
  for (char c : std::string(game::storyRow(info.param).name))
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
});

}  // namespace
