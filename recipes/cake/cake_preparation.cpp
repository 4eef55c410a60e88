// The cake's preparation: milk, two eggs, sugar by the spoonful, flour and butter into the mixing bowl,
// then the bowl into the blender. Each drop comes from DragCakeBakingScene; each script ends by making the
// next object draggable and showing its hint.
#include "base/sound_manager.h"
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "kit/script.h"
#include "recipes/cake/cake_baking_scene.h"
#include "recipes/cake/drag_cake_baking_scene.h"

namespace game {

using namespace kit;

// When the instruction board has left: the bowl and the milk come in.
void CakeBakingScene::firstObjects() {
  script(*this)
      .start(Move(bowl, -2.87f, -0.95f, 1.2f))
      .moveTo(milk, 2.95f, -2.03f, 1)
      .moveTo(milk, 4.7f, -2.03f, 0.5f)
      .call([this] { makeDraggable<DragCakeBakingScene>(milk, milkIndicator); });
}

void CakeBakingScene::milkCollision() {
  setActive(milkIndicator, false);
  script(*this)
      .moveTo(milk, 0.901f, 1.5f, 0.8f)
      .rotateTo(milk, 54.923f, 0.8f)
      .call([this] {
        setSortingOrder(milk, 4);
        play(milkSound);
        play(milkParticles);
      })
      .together(MoveY(bowlMilk, -0.88f, 2), ScaleY(bowlMilk, 1, 2))
      .call([this] {
        stop(milkParticles);
        setSortingOrder(milk, 16);
        // The milk is the one sound that is stopped only while sound is on.
        if (SoundManager::isSound) stop(milkSound);
      })
      .rotateTo(milk, 0, 0.5f)
      .moveTo(milk, 15.65f, -2.03f, 0.8f)
      .call([this] { celebration.play(); })
      .moveX(bowl, 2.66f, 0.5f)
      .moveTo(egg1Holder, -4.35f, -2.96f, 0.8f)
      .call([this] { makeDraggable<DragCakeBakingScene>(egg1, eggIndicator); });
}

// Both eggs crack the same way over the bowl; the bowl step follows 3.5 s after the drop.
void CakeBakingScene::crackEgg(eng::ObjectRef egg, const char* bowlStep) {
  setActive(eggIndicator, false);
  script(*this).moveTo(egg, 2.63f, 2.83f, 0.5f).call([this, egg] {
    engine().scheduler().start(*this, "EggSounds").wait(2).call([this] { play(eggSound1); }).wait(0.85f).call([this] {
      play(eggSound2);
    });
    enableAnimator(egg, true);
  });
  engine().scheduler().invoke(*this, bowlStep, 3.5f);
}

void CakeBakingScene::eggCollision() { crackEgg(egg1, "EggBowl1"); }
void CakeBakingScene::egg2Collision() { crackEgg(egg2, "EggBowl2"); }

void CakeBakingScene::EggBowl1() {
  setActive(innerEgg1, false);
  setActive(brokenegg1, false);
  setActive(bowlEgg1, true);
  script(*this)
      .moveX(egg1Holder, -22.97f, 0.5f)
      .call([this] { celebration.play(); })
      .moveTo(egg2Holder, -4.35f, -2.96f, 0.8f)
      .call([this] {
        // The second egg serves the same tag and hint: it becomes draggable only with the counter at 1.
        eggCounter = 1;
        makeDraggable<DragCakeBakingScene>(egg2, eggIndicator);
      });
}

void CakeBakingScene::EggBowl2() {
  setActive(innerEgg2, false);
  setActive(brokenegg2, false);
  setActive(bowlEgg2, true);
  script(*this)
      .moveX(egg2Holder, -22.97f, 0.5f)
      .call([this] { celebration.play(); })
      .moveX(bowl, -2.87f, 0.8f)
      .moveTo(sugarBowl, 3.96f, -2.05f, 0.5f)
      .moveTo(spoon, 4.27f, 1.69f, 0.5f)
      .call([this] { makeDraggable<DragCakeBakingScene>(spoon, emptySpoonIndicator); });
}

void CakeBakingScene::spoonCollisionWithSugar() {
  setActive(emptySpoonIndicator, false);
  spoonCounter = 1;
  script(*this)
      .moveTo(spoon, 5.33f, 0.17f, 0.25f)
      .call([this] {
        setSortingOrder(spoon, 4);
        play(spoonInSugar);
      })
      .moveTo(spoon, 4.99f, -1.24f, 0.5f)
      .rotateTo(spoon, 46.015f, 0.5f)
      .scaleY(spoonSugar, 2.385126f, 0.5f)
      .together(Rotate(spoon, 21.866f, 0.5f), Move(spoon, 4.44f, 1.99f, 0.5f))
      .call([this] {
        setSortingOrder(spoonSugar, 16);
        // A fresh controller for the second stage: its rest place is here.
        makeDraggable<DragCakeBakingScene>(spoon, filledSpoonIndicator);
      });
}

void CakeBakingScene::SpoonCollisionWithBowl() {
  setActive(filledSpoonIndicator, false);
  script(*this)
      .moveTo(spoon, -2.68f, 2.45f, 0.5f)
      .rotateTo(spoon, 45.958f, 0.5f)
      .call([this] {
        play(sugarToBowl);
        play(sugarParticles);
      })
      .together(ScaleY(spoonSugar, 0, 2), ScaleY(bowlSugar, 1, 2))
      .call([this] { stop(sugarParticles); })
      .together(MoveX(spoon, 17.65f, 0.5f), MoveX(sugarBowl, 21, 0.5f))
      .call([this] { celebration.play(); })
      .moveTo(flourHolder, 4.04f, -2.7f, 0.8f)
      .call([this] { makeDraggable<DragCakeBakingScene>(flourHolder, flourIndication); });
}

void CakeBakingScene::flourCollision() {
  setActive(flourIndication, false);
  script(*this)
      .moveTo(flourHolder, -0.22f, 2.75f, 0.8f)
      .rotateTo(flourHolder, 15.69f, 0.8f)
      .call([this] {
        play(flourInBowl);
        play(flourParticles);
      })
      .scaleY(bowlFlour, 1.8f, 2)
      .call([this] { stop(flourParticles); })
      .rotateTo(flourHolder, -50.7f, 0.8f)
      .moveTo(flourHolder, 25.91f, -2.7f, 0.8f)
      .call([this] { celebration.play(); })
      .moveTo(butterHolder, 4.25f, -2.92f, 0.8f)
      .call([this] { makeDraggable<DragCakeBakingScene>(butter, butterIndication); });
}

void CakeBakingScene::ButterCollision() {
  setActive(butterIndication, false);
  script(*this)
      .moveTo(butter, -6.81f, 4.81f, 0.8f)
      .call([this] { setSortingOrder(butter, 14); })
      .moveY(butter, 0.62f, 0.5f)
      .call([this] {
        play(butterInBowl);
        parentTo(butter, bowl);
      })
      .moveTo(butterHolder, 21.05f, -2.92f, 0.5f)
      .call([this] { celebration.play(); })
      .together(Move(bowl, -4.4f, -1.7f, 0.5f), Scale(bowl, {0.5f, 0.5f, 0}, 0.5f))
      .moveTo(blender, 2.4f, -0.71f, 0.8f)
      .call([this] { makeDraggable<DragCakeBakingScene>(bowl, bowlIndication); });
}

void CakeBakingScene::BowlCollision() {
  setActive(bowlIndication, false);
  script(*this)
      .moveTo(bowl, 1.24f, -0.99f, 0.8f)
      .call([this] { parentTo(bowl, blender); })
      .moveTo(blender, -0.55f, -1.69f, 0.8f)
      .call([this] { blenderButton.ready(); });
}

}  // namespace game
