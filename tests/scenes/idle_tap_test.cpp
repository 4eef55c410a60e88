// While a scene waits with nothing to touch (an oven counting down, dough rising, donuts frying), a tap
// on the appliance or the dessert answers with a sparkle and a soft sound, and the stove's knobs answer
// too; the taps take nothing from the scene, which goes on to its end as it would have.
#include "kit/idle_tap.h"

#include "base/scene_index.h"
#include "engine/components/particle_system.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_play.h"

namespace {

struct Wait {
  const char* name;
  friend void PrintTo(const Wait& w, std::ostream* os) { *os << w.name; }
  int scene;
  const char* picture;  // the object whose picture answers
};

const Wait kWaits[] = {{"CakeOven", game::scene::CakeBaking, "Microwave/Body"},
                       {"CupcakeOven", game::scene::CupCakeBaking, "Microwave/Body"},
                       {"DoughRising", game::scene::DonutBaking, "Bowl/BowlVisual/Body"},
                       {"DonutsFrying", game::scene::DonutFrying, "PanRig/Pan/Body"},
                       {"StoveKnobs", game::scene::DonutFrying, "Stove"}};

class IdleTaps : public test::GameFixture, public ::testing::WithParamInterface<Wait> {
 protected:
  static bool pressable(const eng::SceneObject& o) {
    for (auto& c : o.components())
      if (c->effective() && c->takesPresses()) return true;
    return false;
  }
};

TEST_P(IdleTaps, ATapWhileTheSceneWaitsAnswersAndChangesNothing) {
  const Wait& w = GetParam();
  startAt(w.scene);
  ASSERT_TRUE(runUntilScene(w.scene));
  test::ScenePlay play(*engine, [this] { frames(1); });
  // Held by handle: objects may move in memory from frame to frame.
  eng::ObjectRef pictureRef;
  eng::Ref<kit::IdleTap> answerRef;
  engine->forEachObject([&](eng::SceneObject& o) {
    auto* t = o.get<kit::IdleTap>();
    if (t && o.parent() && o.parent()->path() == w.picture) answerRef = eng::refTo(t), pictureRef = o.parent()->ref();
  });
  ASSERT_TRUE(answerRef.get());
  auto picture = [&] { return pictureRef.get(); };
  auto answers = [&] { return answerRef.get()->answers(); };
  // Waiting: after the first steps, the autoplayer has found nothing to do for a while, and the picture
  // is in sight with nothing over it.
  auto waiting = [&] {
    if (!picture()) return true;  // the scene is over: it never waited
    eng::Vec2 at = screenOf(*picture()), size = engine->screenSize();
    bool inSight = at.x > 0 && at.y > 0 && at.x < size.x && at.y < size.y;
    eng::SceneObject* over = engine->input().pick(at);
    bool free = !over || (!eng::Engine::onCanvas(*over) && !pressable(*over));
    return play.autoplayer().drags() > 0 && play.autoplayer().idleFrames() > 20 && inSight && free;
  };
  ASSERT_TRUE(play.playUntil(waiting, 120));
  ASSERT_TRUE(picture()) << "the scene never waited with its picture in sight";
  int before = answers();
  play.tapAt(screenOf(*picture()));
  EXPECT_EQ(answers(), before + 1);
  EXPECT_TRUE(answerRef.get()->object().get<eng::ParticleSystem>()->isPlaying()) << "it sparkles";
  seconds(kit::IdleTap::kRestSeconds);
  play.tapAt(screenOf(*picture()));
  EXPECT_EQ(answers(), before + 2);
  // The scene goes on to the next one.
  ASSERT_TRUE(play.playUntil([&] { return engine->activeSceneIndex() != w.scene; }, 240));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(EveryWait, IdleTaps, ::testing::ValuesIn(kWaits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
