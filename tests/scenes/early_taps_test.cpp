// A child who taps an appliance's button a moment before it answers is not ignored: the tap is taken as
// the button switches on. Played on the real scenes, the autoplayer doing the steps before and an
// impatient finger tapping the button every third of a second until it answers.
#include "base/my_button.h"
#include "base/scene_index.h"
#include "engine/components/colliders.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_play.h"

namespace {

struct Early {
  const char* name;
  friend void PrintTo(const Early& e, std::ostream* os) { *os << e.name; }
  int scene;
  const char* button;  // its path
};

const Early kEarly[] = {{"CakeBlender", game::scene::CakeBaking, "Blender/Body/BlenderButton"},
                        {"CakeOven", game::scene::CakeBaking, "Microwave/Body/OnButton"},
                        {"CupcakeBlender", game::scene::CupCakeBaking, "Blender/Body/BlenderButton"},
                        {"MilkshakeBlender", game::scene::MilkShake, "Blender/Base/Button"}};

class EarlyTaps : public test::GameFixture, public ::testing::WithParamInterface<Early> {
 protected:
  eng::SceneObject* button() const {
    eng::SceneObject* found = nullptr;
    engine->forEachObject([&](eng::SceneObject& o) {
      if (o.path() == GetParam().button && o.get<game::MyButton>()) found = &o;
    });
    return found;
  }
  bool answering() const {
    eng::SceneObject* b = button();
    return b && b->get<game::MyButton>()->enabled();
  }
  static bool pressable(const eng::SceneObject* o) {
    if (!o) return false;
    for (auto& c : o->components())
      if (c->effective() && c->takesPresses()) return true;
    return eng::Engine::onCanvas(*o);  // the user interface (a board, a dim) is not a place to tap a button
  }
  // The middle of its collider, on screen.
  eng::Vec2 middle() const {
    eng::Aabb a = button()->get<eng::BoxCollider>()->worldBounds();
    return engine->worldToScreen({(a.min.x + a.max.x) / 2, (a.min.y + a.max.y) / 2});
  }
};

TEST_P(EarlyTaps, ATapJustBeforeTheButtonAnswersIsTakenWhenItDoes) {
  startAt(GetParam().scene);
  ASSERT_TRUE(runUntilScene(GetParam().scene));
  test::ScenePlay play(*engine, [this] { frames(1); });
  int lastTap = -1000, early = 0;
  for (int f = 0; f < 200 * 60 && !answering(); ++f) {
    eng::Vec2 at{-1, -1}, size = engine->screenSize();
    if (button()) at = middle();
    bool inSight = at.x > 0 && at.y > 0 && at.x < size.x && at.y < size.y;
    // Tapping between the autoplayer's gestures, once the button is in sight and no prop is in the way.
    if (inSight && f - lastTap >= 20 && !play.autoplayer().busy() && !pressable(engine->input().pick(at))) {
      engine->pointerDown(0, at);
      frames(1);
      engine->pointerUp(0, at);
      lastTap = f;
      ++early;
      continue;
    }
    play.step();
  }
  ASSERT_TRUE(answering()) << "the button never answered";
  ASSERT_GT(early, 0) << "no early tap was made";
  // No press from here on: the early tap switches the appliance on, and the button takes no second tap.
  frames(3);
  EXPECT_FALSE(button()->get<game::MyButton>()->enabled()) << "the early tap was taken";
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(EveryAppliance, EarlyTaps, ::testing::ValuesIn(kEarly),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
