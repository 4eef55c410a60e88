// What a child's finger meets in every decorated scene, on the real content: each lock covers the whole
// of its option (a press anywhere over the option, its frame's edges and corners included, reaches the
// lock) and wears the same rounded shade; a strip's options look greyed until they react and pop when
// they do; the hand points at an option that is not locked, a press a third of a unit beside it on the
// strip chooses it, the hand moves on to the next button after a choice, and the chosen option wears its
// ring and tick.
#include <cmath>

#include "ads/rewarded_handler.h"
#include "base/scene_index.h"
#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/input/input.h"
#include "engine/render/sprite_catalog.h"
#include "kit/decoration_guidance.h"
#include "kit/frame.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_play.h"

namespace {

struct DecoratedScene {
  const char* name;
  int index;
  friend void PrintTo(const DecoratedScene& s, std::ostream* os) { *os << s.name; }
};

const DecoratedScene kDecorated[] = {{"Cake", game::scene::CakeBaking},
                                     {"Cupcake", game::scene::CupCakeBaking},
                                     {"DonutDecor", game::scene::DonutDecor},
                                     {"Milkshake", game::scene::MilkShake}};

class DecorationHands : public test::GameFixture, public ::testing::WithParamInterface<DecoratedScene> {
 protected:
  void start() {
    startAt(GetParam().index);
    ASSERT_TRUE(runUntilScene(GetParam().index));
    frames(2);
    for (kit::DecorationStage* s : kit::DecorationStage::live())
      if (s->owner() && &s->owner()->engine() == engine.get()) stage = s;
    ASSERT_NE(stage, nullptr);
    engine->forEachObject([&](eng::SceneObject& o) {
      if (auto* h = o.get<game::RewardedHandler>()) handler = h;
    });
    ASSERT_NE(handler, nullptr);
  }
  static bool shown(const eng::SceneObject* o) { return o && o->activeInHierarchy(); }
  // A point of a UI object's rectangle on screen: (fx, fy) in -1..1 from its middle to its edges.
  eng::Vec2 pointOf(const eng::SceneObject& o, float fx, float fy) const {
    eng::Vec2 size = o.get<eng::UiRect>()->size;
    eng::Vec3 s = o.world().scale;
    float ppu = engine->pixelsPerUiUnit();
    eng::Vec2 c = screenOf(o);
    return {c.x + fx * size.x * 0.5f * s.x * ppu, c.y - fy * size.y * 0.5f * s.y * ppu};
  }
  // Where the hand's fingertip is on screen (ui/hand_hint: 69.4 left of and 77.2 above its middle).
  eng::Vec2 fingertip(const eng::SceneObject& hand) const {
    eng::Vec3 s = hand.world().scale;
    float ppu = engine->pixelsPerUiUnit();
    eng::Vec2 c = screenOf(hand);
    return {c.x - 69.4f * s.x * ppu, c.y - 77.2f * s.y * ppu};
  }
  // The option a lock lies over: the option of its strip nearest to it.
  eng::SceneObject* optionUnder(const eng::SceneObject& lock) const {
    eng::SceneObject* best = nullptr;
    float bestD = 0;
    for (auto& layer : stage->layers)
      for (auto& b : layer.buttons) {
        eng::SceneObject& o = b.get()->object();
        if (o.parent() != lock.parent()) continue;
        eng::Vec3 d = o.localPosition() - lock.localPosition();
        float dist = d.x * d.x + d.y * d.y;
        if (!best || dist < bestD) best = &o, bestD = dist;
      }
    return best;
  }
  kit::DecorationStage* stage = nullptr;
  game::RewardedHandler* handler = nullptr;
};

TEST_P(DecorationHands, EveryLockCoversTheWholeOfItsOptionWithTheRoundedShade) {
  start();
  ASSERT_GE(handler->locks.size(), 2u);
  for (size_t i = 0; i < handler->locks.size(); ++i)
    ASSERT_TRUE(shown(handler->locks[i].get())) << "lock " << i << " shows on a first run";
  for (size_t i = 0; i < handler->locks.size(); ++i) {
    eng::SceneObject* lock = handler->locks[i].get();
    const eng::SpriteInfo* look = engine->sprites().info(lock->get<eng::Image>()->sprite);
    EXPECT_EQ(look ? look->name : "", "ui/option_lock") << "lock " << i;
    eng::SceneObject* option = optionUnder(*lock);
    ASSERT_NE(option, nullptr) << "lock " << i;
    // The strips wait below the screen, one over another: the engine's own hit test answers for any
    // point, with only this lock's strip there.
    for (auto& layer : stage->layers) layer.scroller.get()->setActive(layer.scroller.get() == lock->parent());
    for (float fx : {-0.99f, -0.5f, 0.0f, 0.5f, 0.99f})
      for (float fy : {-0.99f, -0.5f, 0.0f, 0.5f, 0.99f})
        EXPECT_EQ(engine->input().pick(pointOf(*option, fx, fy)), lock)
            << "lock " << i << " at (" << fx << ", " << fy << ") of " << option->path();
  }
}

// Played through with every lock shown: each layer, as its strip arrives, then when it reacts, then
// after a choice.
TEST_P(DecorationHands, OptionsLookSettlingUntilTheyReactAndTheHandNeverPointsAtALock) {
  start();
  test::ScenePlay play(*engine, [this] { frames(1); });
  for (int layer = 0; layer < 3; ++layer) {
    SCOPED_TRACE("layer " + std::to_string(layer));
    auto& l = stage->layers[layer];
    eng::Button* first = l.buttons.front().get();
    ASSERT_TRUE(play.playUntil([&] {
      return stage->decorationActivityCounter == layer &&
             std::fabs(l.scroller.get()->localPosition().y - kit::DecorationStage::kShownY) < 1;
    })) << "the strip arrives";
    if (!first->enabled()) {
      for (auto& b : l.buttons) EXPECT_TRUE(kit::looksSettling(*b.get())) << "not reacting yet, and looking so";
      EXPECT_FALSE(shown(l.hint.get()));
    }
    ASSERT_TRUE(play.playUntil([&] { return first->enabled(); }, 5));
    for (auto& b : l.buttons) EXPECT_FALSE(kit::looksSettling(*b.get()));
    eng::SceneObject* hand = l.hint.get();
    ASSERT_TRUE(shown(hand));
    eng::SceneObject* pointed = engine->input().pick(fingertip(*hand));
    ASSERT_NE(pointed, nullptr);
    eng::Button* option = pointed->get<eng::Button>();
    ASSERT_TRUE(option && option->method != "ShowReward") << "the hand points at " << pointed->path();

    // Chosen by a coarse finger: a third of a unit beside the option the hand shows, on the strip.
    eng::Vec2 beside = pointOf(*pointed, 1, 0);
    beside.x += engine->pixelsPerWorldUnit() / 3;
    ASSERT_NE(engine->input().pick(beside), pointed);
    play.tapAt(beside);
    ASSERT_TRUE(runUntil([&] { return shown(stage->nextButton.get()); }, 3));
    EXPECT_TRUE(shown(pointed->findChild("Chosen"))) << "the choice wears its ring and tick";
    EXPECT_FALSE(option->interactable);
    for (auto& b : l.buttons)
      if (b.get() != option) {
        EXPECT_FALSE(shown(b.get()->object().findChild("Chosen")));
      }
    ASSERT_TRUE(shown(hand)) << "the hand moves on";
    EXPECT_EQ(engine->input().pick(fingertip(*hand)), stage->nextButton.get()) << "to the next button";
    play.tapAt(screenOf(*stage->nextButton.get()));
  }
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(EveryDecoratedScene, DecorationHands, ::testing::ValuesIn(kDecorated),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
