// Timed sequences that wait for tweens: as fast as nested completions, never held by a missing or
// killed tween, and ended with their owner.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "test_support.h"

using namespace eng;

namespace {

struct Rig {
  Engine e;
  SceneObject& a = e.create("A");
  SceneObject& b = e.create("B");
  test::Recorder& owner = e.create("Owner").add<test::Recorder>("owner");
  Rig() { e.frame(0.1); }
  void frames(int n) { test::frames(e, n, 0.1); }
};

TEST(SequenceTweens, EachStepStartsInTheCompletionOfTheLastAsNestedCompletionsDo) {
  // The same two moves, once nested and once as a sequence: they land on the same frames.
  std::vector<int> nested, sequenced;
  {
    Rig r;
    long long f0 = r.e.time().frameCount;
    r.e.tweens().moveLocalX(r.a, 1, 0.3f).onComplete(r.owner, [&] {
      nested.push_back(static_cast<int>(r.e.time().frameCount - f0));
      r.e.tweens().moveLocalX(r.a, 2, 0.3f).onComplete(r.owner, [&] {
        nested.push_back(static_cast<int>(r.e.time().frameCount - f0));
      });
    });
    r.frames(10);
  }
  {
    Rig r;
    long long f0 = r.e.time().frameCount;
    auto at = [&] { sequenced.push_back(static_cast<int>(r.e.time().frameCount - f0)); };
    r.e.scheduler()
        .run(r.owner)
        .tweens([&] { return std::vector<TweenHandle>{r.e.tweens().moveLocalX(r.a, 1, 0.3f)}; })
        .call(at)
        .tweens([&] { return std::vector<TweenHandle>{r.e.tweens().moveLocalX(r.a, 2, 0.3f)}; })
        .call(at);
    r.frames(10);
    EXPECT_FLOAT_EQ(r.a.localPosition().x, 2);
  }
  EXPECT_EQ(sequenced, nested);
  ASSERT_EQ(sequenced.size(), 2u);
}

TEST(SequenceTweens, AGroupGoesOnWithItsLastTweenAndAMissingOrKilledTweenHoldsNothing) {
  Rig r;
  int after = 0;
  r.e.scheduler()
      .run(r.owner)
      .tweens([&] {
        return std::vector<TweenHandle>{TweenHandle{}, r.e.tweens().moveLocalY(r.b, 5, 0.2f)};
      })
      .call([&] { ++after; })
      .tweens([&] { return std::vector<TweenHandle>{}; })  // nothing to wait for: on at once
      .call([&] { ++after; })
      .tweens([&] { return std::vector<TweenHandle>{r.e.tweens().moveLocalX(r.a, 9, 5)}; })
      .call([&] { ++after; });
  EXPECT_EQ(after, 0);
  r.frames(3);
  EXPECT_EQ(after, 2);  // the group ended with its one real tween
  EXPECT_FLOAT_EQ(r.b.localPosition().y, 5);
  r.e.destroy(&r.a);  // the long move dies with its object: the sequence goes on
  r.frames(2);
  EXPECT_EQ(after, 3);
}

TEST(SequenceTweens, EndsWithItsOwner) {
  Rig r;
  bool ran = false;
  r.e.scheduler()
      .run(r.owner)
      .tweens([&] { return std::vector<TweenHandle>{r.e.tweens().moveLocalX(r.a, 1, 0.2f)}; })
      .call([&] { ran = true; });
  r.e.destroy(&r.owner.object());
  r.frames(5);
  EXPECT_FALSE(ran);
  EXPECT_EQ(r.e.scheduler().liveSequences(), 0u);
}

}  // namespace
