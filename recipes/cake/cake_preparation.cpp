// The cake's preparation: milk, two eggs, sugar by the spoonful, flour and butter into the mixing bowl,
// then the bowl into the blender. Each drop comes from DragCakeBakingScene; each chain of tweens ends by
// making the next object draggable and showing its hint.
#include "app/sound_manager.h"
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "recipes/cake/cake_baking_scene.h"

namespace game {

using namespace kit;

// Runs the pour as one chain: the carton moves over the bowl, tilts, empties, straightens and
// leaves, and then the bowl and the first egg take their places. Each step starts in the
// completion of the one before, so the egg cannot be dragged before the bowl has arrived.
void CakeBakingScene::milkCollision() {
  setActive(milkIndicator, false);
  moveTo(milk, 0.901f, 1.5f, 0.8f).onComplete(*this, [this] {
    rotateTo(milk, 54.923f, 0.8f).onComplete(*this, [this] {
      setSortingOrder(milk, 4);
      play(milkSound);
      play(milkParticles);
      // The milk rises and stretches over the same 2 s, but the chain hangs on the scale alone.
      // Change both durations together, or the pour ends while the level is still moving.
      moveY(bowlMilk, -0.88f, 2);
      scaleY(bowlMilk, 1, 2).onComplete(*this, [this] {
        stop(milkParticles);
        setSortingOrder(milk, 16);
        // The milk is the one sound that is stopped only while sound is on.
        if (SoundManager::isSound) stop(milkSound);
        rotateTo(milk, 0, 0.5f).onComplete(*this, [this] {
          moveTo(milk, 15.65f, -2.03f, 0.8f).onComplete(*this, [this] {
            celebrate(confetti, confettiSound);
            // Brings the bowl to x 2.66, under the point where crackEgg holds the eggs at x 2.63.
            moveX(bowl, 2.66f, 0.5f).onComplete(*this, [this] {
              moveTo(egg1Holder, -4.35f, -2.96f, 0.8f).onComplete(*this, [this] {
                setActive(eggIndicator, true);
                addDragController(egg1);
              });
            });
          });
        });
      });
    });
  });
}

// Both eggs crack the same way over the bowl; the bowl step follows 3.5 s after the drop.
void CakeBakingScene::crackEgg(eng::ObjectRef egg, const char* bowlStep) {
  // Two clocks start at the drop. The egg arrives after 0.5 s, so the sounds come at 0.5 + 2 = 2.5
  // s and 2.5 + 0.85 = 3.35 s, just before the bowl step at 3.5 s. That step does not wait for the
  // move or the sounds, so a change to their timing needs the 3.5 adjusted too.
  setActive(eggIndicator, false);
  moveTo(egg, 2.63f, 2.83f, 0.5f).onComplete(*this, [this, egg] {
    engine()
        .scheduler()
        .start(*this, "EggSounds")
        .wait(2)
        .call([this] { play(eggSound1); })
        .wait(0.85f)
        .call([this] { play(eggSound2); });
    enableAnimator(egg, true);
  });
  // bowlStep must be a name registered in methods().
  engine().scheduler().invoke(*this, bowlStep, 3.5f);
}

void CakeBakingScene::eggCollision() { crackEgg(egg1, "EggBowl1"); }
void CakeBakingScene::egg2Collision() { crackEgg(egg2, "EggBowl2"); }

// Swaps the egg in the shell for the one in the bowl, then clears the first holder away so that
// the second can take the same place at -4.35, -2.96.
void CakeBakingScene::EggBowl1() {
  setActive(innerEgg1, false);
  setActive(brokenegg1, false);
  setActive(bowlEgg1, true);
  moveX(egg1Holder, -22.97f, 0.5f).onComplete(*this, [this] {
    celebrate(confetti, confettiSound);
    moveTo(egg2Holder, -4.35f, -2.96f, 0.8f).onComplete(*this, [this] {
      // The second egg serves the same tag and hint: it becomes draggable only with the counter at 1.
      eggCounter = 1;
      setActive(eggIndicator, true);
      addDragController(egg2);
    });
  });
}

void CakeBakingScene::EggBowl2() {
  setActive(innerEgg2, false);
  setActive(brokenegg2, false);
  setActive(bowlEgg2, true);
  moveX(egg2Holder, -22.97f, 0.5f).onComplete(*this, [this] {
    celebrate(confetti, confettiSound);
    // Returns the bowl to x -2.87, where the intro had put it, which frees the right side for the
    // sugar.
    moveX(bowl, -2.87f, 0.8f).onComplete(*this, [this] {
      moveTo(sugarBowl, 3.96f, -2.05f, 0.5f).onComplete(*this, [this] {
        moveTo(spoon, 4.27f, 1.69f, 0.5f).onComplete(*this, [this] {
          setActive(emptySpoonIndicator, true);
          addDragController(spoon);
        });
      });
    });
  });
}

void CakeBakingScene::spoonCollisionWithSugar() {
  setActive(emptySpoonIndicator, false);
  // Set at the drop, well before the second controller is added at the end of the chain, so that
  // controller starts with the counter already at 1.
  spoonCounter = 1;
  moveTo(spoon, 5.33f, 0.17f, 0.25f).onComplete(*this, [this] {
    setSortingOrder(spoon, 4);
    play(spoonInSugar);
    moveTo(spoon, 4.99f, -1.24f, 0.5f).onComplete(*this, [this] {
      rotateTo(spoon, 46.015f, 0.5f).onComplete(*this, [this] {
        // Fills the spoon by stretching its sugar; SpoonCollisionWithBowl shrinks the same object
        // back to 0.
        scaleY(spoonSugar, 2.385126f, 0.5f).onComplete(*this, [this] {
          // Turning and lifting run side by side for 0.5 s, and the lift carries the completion.
          // The second drag becomes possible 0.25 + 4 x 0.5 = 2.25 s after the drop.
          rotateTo(spoon, 21.866f, 0.5f);
          moveTo(spoon, 4.44f, 1.99f, 0.5f).onComplete(*this, [this] {
            setSortingOrder(spoonSugar, 16);
            setActive(filledSpoonIndicator, true);
            // A fresh controller for the second stage: its rest place is here.
            addDragController(spoon);
          });
        });
      });
    });
  });
}

void CakeBakingScene::SpoonCollisionWithBowl() {
  setActive(filledSpoonIndicator, false);
  moveTo(spoon, -2.68f, 2.45f, 0.5f).onComplete(*this, [this] {
    rotateTo(spoon, 45.958f, 0.5f).onComplete(*this, [this] {
      play(sugarToBowl);
      play(sugarParticles);
      // The spoon empties while the bowl fills, both in 2 s, so the sugar seems to pass from one
      // to the other. The chain continues from the bowl's side.
      scaleY(spoonSugar, 0, 2);
      scaleY(bowlSugar, 1, 2).onComplete(*this, [this] {
        stop(sugarParticles);
        // The spoon leaves together with the sugar bowl, whose tween of equal length brings on the
        // flour.
        moveX(spoon, 17.65f, 0.5f);
        moveX(sugarBowl, 21, 0.5f).onComplete(*this, [this] {
          celebrate(confetti, confettiSound);
          moveTo(flourHolder, 4.04f, -2.7f, 0.8f).onComplete(*this, [this] {
            setActive(flourIndication, true);
            addDragController(flourHolder);
          });
        });
      });
    });
  });
}

void CakeBakingScene::flourCollision() {
  setActive(flourIndication, false);
  moveTo(flourHolder, -0.22f, 2.75f, 0.8f).onComplete(*this, [this] {
    rotateTo(flourHolder, 15.69f, 0.8f).onComplete(*this, [this] {
      play(flourInBowl);
      play(flourParticles);
      // The flour's full height is a scale of 1.8, where milk and sugar end at 1. The particles
      // stop when it is reached, while the sound is left to end by itself.
      scaleY(bowlFlour, 1.8f, 2).onComplete(*this, [this] {
        stop(flourParticles);
        rotateTo(flourHolder, -50.7f, 0.8f).onComplete(*this, [this] {
          moveTo(flourHolder, 25.91f, -2.7f, 0.8f).onComplete(*this, [this] {
            celebrate(confetti, confettiSound);
            moveTo(butterHolder, 4.25f, -2.92f, 0.8f).onComplete(*this, [this] {
              setActive(butterIndication, true);
              // The butter itself is dragged and its holder stays behind, unlike the flour, which
              // is dragged by its holder.
              addDragController(butter);
            });
          });
        });
      });
    });
  });
}

void CakeBakingScene::ButterCollision() {
  setActive(butterIndication, false);
  moveTo(butter, -6.81f, 4.81f, 0.8f).onComplete(*this, [this] {
    setSortingOrder(butter, 14);
    moveY(butter, 0.62f, 0.5f).onComplete(*this, [this] {
      play(butterInBowl);
      // As a child of the bowl, the butter follows when the bowl shrinks to half size and is
      // dragged to the blender. OnClick_BlenderButton hides it when mixing starts.
      if (eng::SceneObject* b = butter.get()) b->setParent(bowl.get(), true);
      moveTo(butterHolder, 21.05f, -2.92f, 0.5f).onComplete(*this, [this] {
        celebrate(confetti, confettiSound);
        moveTo(bowl, -4.4f, -1.7f, 0.5f);
        // Shrinks the bowl during its 0.5 s move, and brings in the blender when the shrinking is
        // done.
        scaleTo(bowl, {0.5f, 0.5f, 0}, 0.5f).onComplete(*this, [this] {
          moveTo(blender, 2.4f, -0.71f, 0.8f).onComplete(*this, [this] {
            setActive(bowlIndication, true);
            addDragController(bowl);
          });
        });
      });
    });
  });
}

void CakeBakingScene::BowlCollision() {
  setActive(bowlIndication, false);
  moveTo(bowl, 1.24f, -0.99f, 0.8f).onComplete(*this, [this] {
    // Attached before the blender moves, so that both slide to the middle together.
    // BlenderStopDelay relies on the same link to take the bowl away.
    if (eng::SceneObject* b = bowl.get()) b->setParent(blender.get(), true);
    moveTo(blender, -0.55f, -1.69f, 0.8f).onComplete(*this, [this] {
      setActive(blenderButtonIndicator, true);
      // Enabled last, so that blending cannot start before the blender has reached its place.
      enableApplianceButton(blenderButton, true);
    });
  });
}

}  // namespace game
