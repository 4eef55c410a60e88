// The cupcake's preparation: the milk, flour and sugar wrappers tapped off and each poured into the
// mixing bowl, two eggs cracked over it, the butter tipped in, then the bowl carried under the mixer.
// Each drop comes from DragCupCakeBakingScene; each step ends by making the next thing ready and
// showing its hint.
#include "base/my_button.h"
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "recipes/cupcake/cup_cake_baking_scene.h"
#include "recipes/cupcake/drag_cup_cake_baking_scene.h"

namespace game {

using namespace kit;

namespace {
void enableTapButton(eng::ObjectRef o, bool on) {
  if (eng::SceneObject* obj = o.get())
    if (auto* tap = obj->get<MyButton>()) tap->setEnabled(on);
}
// The milk and flour wrappers can be tapped off while their pack is still sliding in; a wrapper
// already torn off then gets no hint, which would point at nothing for the rest of the scene.
void showWrapperHint(eng::ObjectRef wrapper, eng::ObjectRef hint) {
  eng::SceneObject* w = wrapper.get();
  auto* tap = w ? w->get<MyButton>() : nullptr;
  if (tap && tap->enabled()) setActive(hint, true);
}
}  // namespace

// When the instruction board has left.
void cupCakeBakingScene::firstObjects() {
  script(*this).start(Move(bowl, -2.63f, -1.2f, 1.2f)).moveTo(milk, 4.4f, -2, 1).call([this] {
    showWrapperHint(milkCover.button, milkCover.hint);
  });
}

// A wrapper, once tapped, is done: its hint goes and a second tap does nothing.
void cupCakeBakingScene::tearWrapper(const ApplianceButton& wrapper) {
  wrapper.tapped();
  play(wrapperCutOut);
}

void cupCakeBakingScene::OnClick_MilkCover() {
  tearWrapper(milkCover);
  script(*this)
      .together(Rotate(milkCover.button, 107.068f, 0.5f), Move(milkCover.button, 1.1679f, -1.787f, 0.5f))
      .call([this] {
        setActive(milkIndicator, true);
        // Torn off, the wrapper stays behind when the carton is carried away.
        detach(milkCover.button);
        makeDraggable<DragCupCakeBakingScene>(milk, {});
      });
}

void cupCakeBakingScene::milkCollision() {
  setActive(milkIndicator, false);
  script(*this)
      .moveTo(milk, -0.1f, 0.8f, 0.8f)
      .call([this] { setSortingOrder(milk, 5); })
      .rotateTo(milk, 0, 0.8f)
      .call([this] {
        setSortingOrder(milk, 4);
        play(milkSound);
        play(milkParticles);
      })
      .together(MoveY(bowlMilk, -1.32f, 2), ScaleY(bowlMilk, 1, 2))
      .call([this] {
        stop(milkParticles);
        setSortingOrder(milk, 16);
      })
      .rotateTo(milk, 0, 0.5f)
      .together(MoveX(milkCover.button, 18.6f, 0.8f), Move(milk, 15.65f, -2.03f, 0.8f))
      .call([this] { celebration.play(); })
      .moveX(flour, 4.37f, 0.8f)
      .call([this] { showWrapperHint(flourCover.button, flourCover.hint); });
}

void cupCakeBakingScene::OnClick_FlourCover() {
  tearWrapper(flourCover);
  script(*this).moveTo(flourCover.button, 0.83f, -1.87f, 0.5f).call([this] {
    detach(flourCover.button);
    makeDraggable<DragCupCakeBakingScene>(flour, flourIndicator);
  });
}

void cupCakeBakingScene::flourCollision() {
  setActive(flourIndicator, false);
  script(*this)
      .moveTo(flour, -0.82f, 1.25f, 0.8f)
      .rotateTo(flour, 0, 0.8f)
      .call([this] {
        play(flourSound);
        play(flourParticles);
      })
      .scaleY(bowlFlour, 1.5f, 2)
      .call([this] { stop(flourParticles); })
      .start(MoveX(flourCover.button, 20, 0.3f))
      .moveX(flour, 40, 0.8f)
      .call([this] { celebration.play(); })
      .moveX(eggBowl, 4.02f, 0.8f)
      .call([this] { makeDraggable<DragCupCakeBakingScene>(egg1, egg1Indicator); });
}

// Both eggs crack the same way over the bowl; the bowl step follows 2.5 s after the egg has arrived.
void cupCakeBakingScene::crackEgg(eng::ObjectRef egg, eng::ObjectRef hint, const char* delayStep) {
  setActive(hint, false);
  script(*this)
      .moveTo(egg, -3.19f, 2.05f, 0.3f)
      .call([this, egg] {
        script(*this, "EggSounds").wait(1.4f).call([this] { play(eggSound1); }).wait(0.61f).call([this] {
          play(eggSound2);
        });
        enableAnimator(egg, true);
      })
      .invoke(delayStep, 2.5f);
}

void cupCakeBakingScene::Egg1Collision() { crackEgg(egg1, egg1Indicator, "Egg1Delay"); }
void cupCakeBakingScene::Egg2Collision() { crackEgg(egg2, egg2Indicator, "Egg2Delay"); }

// The egg is in the bowl: its empty shell goes away and the counter says which egg is next. The
// caller's steps follow in the same completion.
Script cupCakeBakingScene::eggInBowl(eng::ObjectRef egg, eng::ObjectRef shells, eng::ObjectRef bowlEgg, int counter) {
  setActive(shells, false);
  setActive(bowlEgg, true);
  enableAnimator(egg, false);
  return script(*this).moveX(egg, -40, 0.8f).call([this, egg, counter] {
    celebration.play();
    detach(egg);
    eggCounter = counter;
  });
}

// The second egg serves the same tag as the first: it becomes draggable only with the counter at 1.
void cupCakeBakingScene::Egg1Delay() {
  eggInBowl(egg1, brokenEggSprite1, bowlEgg1, 1).call([this] {
    makeDraggable<DragCupCakeBakingScene>(egg2, egg2Indicator);
  });
}

void cupCakeBakingScene::Egg2Delay() {
  eggInBowl(egg2, brokenEggSprite2, bowlEgg2, 2)
      .moveX(eggBowl, 25, 0.8f)
      .moveTo(sugar, 3.78f, -2.98f, 0.8f)
      .call([this] {
        enableTapButton(sugarCover, true);
        setActive(sugarCoverIndicator, true);
      });
}

// Only the sugar wrapper's tap button is switched off; its collider stays.
void cupCakeBakingScene::OnClick_SugarCover() {
  setActive(sugarCoverIndicator, false);
  enableTapButton(sugarCover, false);
  play(wrapperCutOut);
  script(*this).moveTo(sugarCover, 1.076f, -2.148f, 0.5f).call([this] {
    detach(sugarCover);
    makeDraggable<DragCupCakeBakingScene>(sugar, sugarIndicator);
  });
}

void cupCakeBakingScene::sugarCollision() {
  setActive(sugarIndicator, false);
  script(*this)
      .moveTo(sugar, -0.47f, 1.7f, 0.5f)
      .rotateTo(sugar, 6.593f, 0.5f)
      .call([this] {
        play(sugarSound);
        play(sugarParticles);
      })
      .scaleY(sugar1, 1.5f, 2)
      .call([this] { stop(sugarParticles); })
      .start(MoveX(sugarCover, 40, 0.3f))
      .moveX(sugar, 40, 0.8f)
      .call([this] { celebration.play(); })
      .moveTo(butterBowl, 4.01f, -3.45f, 0.8f)
      .call([this] { makeDraggable<DragCupCakeBakingScene>(butterBowl, butterBowlIndicator); });
}

void cupCakeBakingScene::OnButterBowlCollision() {
  setActive(butterBowlIndicator, false);
  script(*this)
      .moveTo(butterBowl, 1.17f, -1.27f, 0.8f)
      .call([this] { enableAnimator(butterBowl, true); })  // the dish tips the butter out
      .invoke("ButterAnimationDelay", 4)
      .call([this] {
        script(*this, "SoundDelay").wait(3).call([this] { play(butterSound); }).wait(1).call([this] {
          play(butterSound);
        });
      });
}

void cupCakeBakingScene::ButterAnimationDelay() {
  enableAnimator(butterBowl, false);
  parentTo(butter1, bowl);
  parentTo(butter2, bowl);
  script(*this)
      .rotateTo(butterBowl, 0, 0.3f)
      .moveTo(butterBowl, 37.4f, -1.27f, 0.8f)
      .call([this] { celebration.play(); })
      .together(Move(tableCloth, 3.41f, -4.15f, 0.5f), Move(bowl, 3.06f, -0.7303f, 0.5f))
      .moveTo(blender, -3.3f, -1.69f, 0.5f)
      .scaleTo(blender, {0.8f, 0.8f, 0}, 0.5f)
      .call([this] { makeDraggable<DragCupCakeBakingScene>(bowl, bowlIndicator); });
}

// The bowl keeps its box collider: the spoon finds it there later.
void cupCakeBakingScene::BowlCollision() {
  setActive(bowlIndicator, false);
  script(*this).together(Scale(bowl, {0.6f, 0.6f, 0}, 0.8f), Move(bowl, -2.071f, -1.693f, 0.8f)).call([this] {
    celebration.play();
    blenderButton.ready();
  });
}

}  // namespace game
