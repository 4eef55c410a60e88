// The cake's decoration: shape, cream and decoration, one scroller of options at a time, then the
// finished cake moves to its showcase place under a rain of confetti.
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "recipes/cake/cake_baking_scene.h"

namespace game {

using namespace kit;

namespace {
// An index outside the list gives an empty reference instead of reading past the end. This covers
// activeCakeNumber, which the cream and decoration handlers use without validOption and which
// holds the scene's value until a shape is chosen.
eng::ObjectRef at(const std::vector<eng::ObjectRef>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : eng::ObjectRef{};
}
// Places the object at once, without a tween, so that a following moveTo starts from this point.
void setWorldPosition(eng::ObjectRef o, eng::Vec3 p) {
  if (eng::SceneObject* obj = o.get()) obj->setPosition(p);
}
}  // namespace

// The timed sequence DecorDelay: the baked cake leaves, the plate and the shape scroller come in.
void CakeBakingScene::stageEntry() {
  // Measured from the call, the confetti comes at 0 s, the tin leaves at 1 s, the plate and
  // scroller start at 1 + 1.5 = 2.5 s, and the buttons come on at 2.5 + 2.6 = 5.1 s.
  engine()
      .scheduler()
      .start(*this, "DecorDelay")
      .call([this] { celebrate(confetti, confettiSound); })
      .wait(1)
      .call([this] { moveX(microwaveBowl, -38, 0.5f); })
      .wait(1.5f)
      .call([this] {
        moveTo(cakeLowerPlate, -2.866009f, -2.436501f, 1);
        moveY(cakeScroller, kScrollerShownY, 1).onComplete(*this, [this] { enableAnimator(cakeScroller, true); });
      })
      .wait(2.6f)  // counted from the start of the two moves
      .call([this] {
        // The slide takes 1 s of the 2.6 s, which leaves the scroller's animation about 1.6 s. The
        // buttons are enabled after it has been switched off.
        enableAnimator(cakeScroller, false);
        enableButtons(cakeButtons);
      });
}

void CakeBakingScene::OnClick_CakeOption(int n) {
  // Checking one list is enough for all three, because bindFields reports a failure when their
  // lengths differ.
  if (!validOption(n, cakeLowerPart.size(), "cake shape")) return;
  play(sparkle);
  // activeCakeNumber tells the later layers which cake to squash; finalCakeNumber is static and
  // outlives the scene.
  activeCakeNumber = n;
  finalCakeNumber = n;
  play(decorCake);
  setActive(nextButton, true);
  markChosen(cakeButtons, n);
  // The chosen shape is reset too, so picking it again repeats the drop. The parts start 16.7 -
  // 14.88 = 1.82 apart, close to their final distance of 1.83.
  for (int i = 0; i < static_cast<int>(cakeLowerPart.size()); ++i) {
    setActive(at(cakes, i), false);
    setActive(at(cakeLowerPart, i), false);
    setActive(at(cakeUpperPart, i), false);
    setWorldPosition(at(cakeLowerPart, i), {0, 14.88f, 0});
    setWorldPosition(at(cakeUpperPart, i), {0.03f, 16.7f, 0});
  }
  setActive(at(cakes, n), true);
  setActive(at(cakeLowerPart, n), true);
  setActive(at(cakeUpperPart, n), true);
  // The chosen cake drops in from above, lower part first, and wobbles.
  moveTo(at(cakeLowerPart, n), 0, 0, 0.5f).onComplete(*this, [this, n] {
    // The upper part starts when the lower one has landed, so the cake is complete after 0.5 + 0.3
    // = 0.8 s.
    moveTo(at(cakeUpperPart, n), 0.03f, 1.83f, 0.3f).onComplete(*this, [this, n] {
      punchScale(at(cakeLowerPart, n), {0.1f, 0, 0}, 0.3f, 10, 1);
      punchScale(at(cakeUpperPart, n), {0.05f, 0, 0}, 0.3f, 10, 1);
    });
  });
}

void CakeBakingScene::OnClick_CakeCream(int n) {
  if (!validOption(n, cakeCreams.size(), "cream")) return;
  play(sparkle);
  play(decorCream);
  markChosen(creamButtons, n);
  setActive(nextButton, true);
  activeCreamNumber = n;
  finalCreamNumber = n;
  for (eng::ObjectRef c : cakeCreams) setActive(c, false);
  eng::ObjectRef cream = at(cakeCreams, n), cake = at(cakes, activeCakeNumber);
  scaleY(cream, 0.9f, 0.15f);
  // The two references are captured by value, so the stretch back to 1 reaches the same pair that
  // was squashed, even if another cream has been picked meanwhile.
  scaleY(cake, 0.9f, 0.15f).onComplete(*this, [cream, cake] {
    scaleY(cream, 1, 0.15f);
    scaleY(cake, 1, 0.15f);
  });
  setActive(cream, true);
}

void CakeBakingScene::OnClick_CakeDecor(int n) {
  if (!validOption(n, cakeDecoration.size(), "decoration")) return;
  play(sparkle);
  play(decorSprinkle);
  setActive(nextButton, true);
  markChosen(sprinkleButtons, n);
  // Hiding the whole list first keeps a single decoration visible, whichever one was shown before.
  for (eng::ObjectRef d : cakeDecoration) setActive(d, false);
  setActive(at(cakeDecoration, n), true);
  finalSprinkleNumber = n;
  eng::ObjectRef cake = at(cakes, activeCakeNumber);
  scaleY(cake, 0.9f, 0.15f).onComplete(*this, [cake] { scaleY(cake, 1, 0.15f); });
}

void CakeBakingScene::OnClick_DecorationNext() {
  setActive(nextButton, false);
  play(normalButtonSound);
  // The order of the rows is the order of the layers. The shape row has no method name because
  // stageEntry ends that scroller's animation itself.
  const DecorationLayer layers[3] = {{cakeScroller, &cakeButtons, nullptr},
                                     {creamScroller, &creamButtons, "CreamScrollerAnimOff"},
                                     {decorScroller, &sprinkleButtons, "DecorScrollerAnimOff"}};
  nextDecorationLayer(*this, decorationActivityCounter, layers, [this] { showcase(); });
}

void CakeBakingScene::showcase() {
  moveTo(cakeLowerPlate, 0, -1.71f, 0.5f);
  scaleTo(cakeLowerPlate, {1.1f, 1.1f, 0}, 0.5f).onComplete(*this, [this] {
    play(confettiRain);
    // LevelComplete follows 0.5 + 3 = 3.5 s after the showcase begins.
    engine().scheduler().invoke(*this, "LevelComplete", 3);
  });
}

void CakeBakingScene::CreamScrollerAnimOff() { endLayerAnimation(creamScroller, creamButtons); }
void CakeBakingScene::DecorScrollerAnimOff() { endLayerAnimation(decorScroller, sprinkleButtons); }

}  // namespace game
