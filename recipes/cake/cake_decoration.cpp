// The cake's decoration: shape, cream and decoration, one scroller of options at a time (the kit's
// decoration stage), then the finished cake moves to its showcase place under a rain of confetti.
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "kit/script.h"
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
  eng::ObjectRef shapes = decoration.layers[0].scroller;
  engine()
      .scheduler()
      .start(*this, "DecorDelay")
      .call([this] { celebration.play(); })
      .wait(1)
      .call([this] { moveX(microwaveBowl, -38, 0.5f); })
      .wait(1.5f)
      .call([this, shapes] {
        script(*this)
            .start(Move(cakeLowerPlate, -2.866009f, -2.436501f, 1))
            .moveY(shapes, DecorationStage::kShownY, 1)
            .call([shapes] { enableAnimator(shapes, true); });
      })
      .wait(2.6f)  // counted from the start of the two moves
      .call([this] { decoration.endLayerAnimation(0); });
}

void CakeBakingScene::OnClick_CakeOption(int n) {
  if (!decoration.validOption(n, cakeLowerPart.size(), "cake shape")) return;
  play(sparkle);
  activeCakeNumber = n;
  finalCakeNumber = n;
  play(decorCake);
  decoration.chosen(0, n);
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
  script(*this)
      .moveTo(at(cakeLowerPart, n), 0, 0, 0.5f)
      .moveTo(at(cakeUpperPart, n), 0.03f, 1.83f, 0.3f)
      .start(Punch(at(cakeLowerPart, n), {0.1f, 0, 0}, 0.3f, 10, 1),
             Punch(at(cakeUpperPart, n), {0.05f, 0, 0}, 0.3f, 10, 1));
}

// A squash of the cake (and the new cream) after a choice, back to full height.
void CakeBakingScene::OnClick_CakeCream(int n) {
  if (!decoration.validOption(n, cakeCreams.size(), "cream")) return;
  play(sparkle);
  play(decorCream);
  decoration.chosen(1, n);
  activeCreamNumber = n;
  finalCreamNumber = n;
  for (eng::ObjectRef c : cakeCreams) setActive(c, false);
  eng::ObjectRef cream = at(cakeCreams, n), cake = at(cakes, activeCakeNumber);
  script(*this)
      .together(ScaleY(cream, 0.9f, 0.15f), ScaleY(cake, 0.9f, 0.15f))
      .start(ScaleY(cream, 1, 0.15f), ScaleY(cake, 1, 0.15f));
  setActive(cream, true);
}

void CakeBakingScene::OnClick_CakeDecor(int n) {
  if (!decoration.validOption(n, cakeDecoration.size(), "decoration")) return;
  play(sparkle);
  play(decorSprinkle);
  decoration.chosen(2, n);
  for (eng::ObjectRef d : cakeDecoration) setActive(d, false);
  setActive(at(cakeDecoration, n), true);
  finalSprinkleNumber = n;
  eng::ObjectRef cake = at(cakes, activeCakeNumber);
  script(*this).scaleY(cake, 0.9f, 0.15f).scaleY(cake, 1, 0.15f);
}

// After layer 3: the plate with the finished cake to the middle, a little larger, under confetti.
void CakeBakingScene::showcase() {
  script(*this)
      .together(Move(cakeLowerPlate, 0, -1.71f, 0.5f), Scale(cakeLowerPlate, {1.1f, 1.1f, 0}, 0.5f))
      .call([this] { play(confettiRain); })
      .invoke("LevelComplete", 3);
}

}  // namespace game
