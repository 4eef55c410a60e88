#include <gtest/gtest.h>

#include <functional>

#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_elements.h"
#include "engine/tween/tween_manager.h"
#include "test_support.h"

using namespace eng;

namespace {

TEST(Tweens, ReachExactEndValuesAndCompleteOnce) {
  Engine e;
  SceneObject& o = e.create("O");
  auto& owner = o.add<test::Recorder>();
  auto& sprite = o.add<SpriteRenderer>();
  auto& img = o.add<Image>();
  img.setFillAmount(0);
  int done = 0;
  auto count = [&] { ++done; };
  auto& t = e.tweens();
  t.moveLocal(o, {1, 2, 3}, 0.3f).onComplete(owner, count);
  t.scale(o, {0.5f, 0.5f, 0}, 0.25f).onComplete(owner, count);
  t.fade(sprite, 0.2f, 0.2f).onComplete(owner, count);
  t.fill(img, 2.0f, 0.2f).onComplete(owner, count);  // held in 0..1
  t.moveLocalY(e.create("P"), -4, 0.1f).ease(Ease::InBounce).onComplete(owner, count);
  // Forty frames have to outlast the longest tween here, 0.3 seconds, and leave spare frames in
  // which a second completion call would raise the count above 5.
  test::frames(e, 40);
  EXPECT_EQ(done, 5);
  EXPECT_EQ(o.localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(o.localScale(), (Vec3{0.5f, 0.5f, 0}));
  EXPECT_FLOAT_EQ(sprite.color.a, 0.2f);
  EXPECT_FLOAT_EQ(img.fillAmount(), 1);
  EXPECT_FLOAT_EQ(e.findByName("P")->localPosition().y, -4);
  EXPECT_EQ(t.live(), 0u);
}

TEST(Tweens, DefaultEaseIsOutQuadAndOneAxisKeepsTheOthers) {
  Engine e;
  SceneObject& o = e.create("O");
  o.setLocalPosition({5, 7, 0});
  e.tweens().moveLocalX(o, 15, 1.0f);
  e.frame(0.5);
  // Out-quad at half time gives 1 - (1 - 0.5)^2 = 0.75, so x is 5 + 10 * 0.75 = 12.5.
  EXPECT_NEAR(o.localPosition().x, 5 + 10 * 0.75f, 1e-4);
  EXPECT_FLOAT_EQ(o.localPosition().y, 7);
  EXPECT_FLOAT_EQ(applyEase(Ease::InBounce, 0), 0);
  EXPECT_FLOAT_EQ(applyEase(Ease::InBounce, 1), 1);
}

TEST(Tweens, StartValueIsTakenWhenTheTweenFirstRuns) {
  Engine e;
  SceneObject& o = e.create("O");
  e.tweens().moveLocalX(o, 10, 1.0f);
  o.setLocalPosition({4, 0, 0});  // moved after the tween was made, before it ran
  e.frame(0.5);
  // From the new start, 4 + 6 * 0.75 = 8.5. A start value taken when the tween was made would give
  // 7.5.
  EXPECT_NEAR(o.localPosition().x, 4 + 6 * 0.75f, 1e-4);
}

TEST(Tweens, RotationTakesTheShortWayAcross180) {
  struct Case {
    float from, to, midway;
  } cases[] = {{170, -170, 180}, {-170, 170, -180}, {10, 350, 0}, {0, 90, 45}, {350, 10, 360}};
  for (const Case& c : cases) {
    Engine e;
    SceneObject& o = e.create("O");
    o.setLocalEuler({0, 0, c.from});
    e.tweens().rotate(o, {0, 0, c.to}, 1.0f).ease(Ease::Linear);
    e.frame(0.5);
    EXPECT_NEAR(o.localEuler().z, c.midway, 1e-3) << c.from << " -> " << c.to;
    // Total time is now 1.1 s, past the end. The angle must read as the target was written, -170
    // and not the equal angle 190.
    e.frame(0.6);
    EXPECT_NEAR(o.localEuler().z, c.to, 1e-4);
  }
}

TEST(Tweens, PunchScaleSwingsAndReturnsToItsStart) {
  Engine e;
  SceneObject& o = e.create("O");
  o.setLocalScale({1, 1, 1});
  e.tweens().punchScale(o, {0.3f, 0.3f, 0}, 0.5f, 10, 1);
  float maxSeen = 1, minSeen = 1;
  // Forty frames of 1/60 s are about 0.67 s, longer than the 0.5 s punch, so the final check sees
  // the scale at rest.
  for (int i = 0; i < 40; ++i) {
    e.frame(1.0 / 60);
    maxSeen = std::max(maxSeen, o.localScale().x);
    minSeen = std::min(minSeen, o.localScale().x);
  }
  EXPECT_GT(maxSeen, 1.15f);
  EXPECT_LT(minSeen, 0.9f);
  EXPECT_EQ(o.localScale(), (Vec3{1, 1, 1}));
}

TEST(Tweens, CompletionMayStartTheNextTweenOnTheSameObject) {
  Engine e;
  SceneObject& o = e.create("O");
  auto& owner = o.add<test::Recorder>();
  bool second = false;
  // The callback adds a tween while the manager is still handling the finished one, so the
  // manager's list has to survive growing at that point.
  e.tweens().moveLocalX(o, 1, 0.1f).onComplete(owner, [&] {
    e.tweens().moveLocalX(o, 3, 0.1f).onComplete(owner, [&] { second = true; });
  });
  test::frames(e, 20);
  EXPECT_TRUE(second);
  EXPECT_FLOAT_EQ(o.localPosition().x, 3);
}

// A tween keeps its object's address, so every way an object goes must end its tweens before the object
// is freed: run under AddressSanitizer, a tween reaching a freed object fails here.
struct TweensOnDestroy : Component {
  const char* typeName() const override { return "TweensOnDestroy"; }
  void onDestroy() override { engine().tweens().moveLocalX(object(), 5, 1); }
};
TEST(Tweens, EveryWayAnObjectGoesEndsItsTweensBeforeItIsFreed) {
  struct Case {
    const char* name;
    std::function<void(Engine&, SceneObject& child)> go;
  };
  const Case cases[] = {
      {"destroyed while its tween runs", [](Engine& e, SceneObject& c) { e.destroy(&c); }},
      {"its parent destroyed", [](Engine& e, SceneObject& c) { e.destroy(c.parent()); }},
      {"a component starts a tween as it is destroyed",
       [](Engine& e, SceneObject& c) {
         c.add<TweensOnDestroy>();
         e.destroy(&c);
       }},
      {"destroyed by a completion that first starts another tween on it",
       [](Engine& e, SceneObject& c) {
         SceneObject* child = &c;
         e.tweens().moveLocalY(c, 1, 0.05f).onComplete(c.add<test::Recorder>(), [&e, child] {
           e.tweens().moveLocalY(*child, 2, 1);
           e.destroy(child);
         });
       }},
  };
  for (const Case& k : cases) {
    Engine e;
    SceneObject& parent = e.create("Parent");
    SceneObject& child = e.create("Child", &parent);
    e.tweens().moveLocalX(child, 10, 1);
    e.tweens().scale(child, 2, 1);
    test::frames(e, 2);
    k.go(e, child);
    test::frames(e, 30);
    EXPECT_EQ(e.findByName("Child"), nullptr) << k.name;
    EXPECT_EQ(e.tweens().live(), 0u) << k.name;
  }
}

}  // namespace

namespace {

// Starts a chain of tweens in its update on one frame (as a tap handler or a scene controller does), or
// when asked between frames; each next step starts in the last one's completion.
struct Chain : Component {
  long long onFrame = -1, made = -1, done = -1;
  float seconds = 0;
  int left = 0;
  const char* typeName() const override { return "Chain"; }
  void update(float) override {
    if (engine().time().frameCount == onFrame) begin();
  }
  void begin() {
    made = engine().time().frameCount;
    step();
  }
  void step() {
    if (left-- == 0) {
      done = engine().time().frameCount;
      return;
    }
    engine().tweens().moveLocalX(object(), static_cast<float>(left), seconds).onComplete(*this, [this] { step(); });
  }
};

// A tween of d seconds completes on the frame where d has passed since it was made, however it was made,
// and a chain of steps takes as long as its steps add up to: no frame is lost between one and the next.
TEST(Tweens, CompleteOnTheFrameWhereTheirTimeHasPassedAndChainsDoNotDrift) {
  struct Case {
    bool inUpdate;  // else made between frames
    float seconds;
    int steps;
    int framesPerSecond;
  };
  const Case cases[] = {
      {false, 0.5f, 1, 60}, {false, 1, 1, 60},   {true, 0.5f, 1, 60}, {true, 0.25f, 1, 60},
      {true, 0.5f, 4, 60},  {true, 1, 3, 60},    {true, 0.8f, 5, 60}, {false, 0.5f, 3, 60},
      {true, 0.15f, 6, 60}, {true, 0.3f, 5, 50},  // 0.3 s is no whole number of frames at 50 a second: each overrun
                                                  // carries on
  };
  for (const Case& c : cases) {
    Engine e;
    auto& chain = e.create("O").add<Chain>();
    chain.seconds = c.seconds;
    chain.left = c.steps;
    const double dt = 1.0 / c.framesPerSecond;
    e.frame(dt);
    if (c.inUpdate)
      chain.onFrame = e.time().frameCount + 1;
    else
      chain.begin();
    test::frames(e, 400, dt);
    const double total = static_cast<double>(c.seconds) * c.steps;
    EXPECT_EQ(chain.done - chain.made, std::llround(std::ceil(total / dt - 1e-3)))
        << c.steps << " x " << c.seconds << " s made " << (c.inUpdate ? "in an update" : "between frames") << " at "
        << c.framesPerSecond << " frames a second";
  }
}

}  // namespace
