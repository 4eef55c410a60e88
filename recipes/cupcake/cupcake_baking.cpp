// The cupcake's appliances and tray: the mixer mixes (and the device vibrates) for 5.1 s; the spoon takes
// batter from the bowl and fills the left column of the tray, cup by cup, and the rest of the tray fills
// with it; the tray bakes in the microwave while the stopwatch runs its 15 s and comes out smoking.
#include <array>

#include "engine/components/sprite_renderer.h"
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "recipes/cupcake/cup_cake_baking_scene.h"
#include "recipes/cupcake/drag_cup_cake_baking_scene.h"

namespace game {

using namespace kit;

void cupCakeBakingScene::OnClick_BlenderButton() {
  blenderButton.tapped();
  setSprite(blenderButton.button, blenderOn);
  enableAnimator(blender, true);
  for (eng::ObjectRef o : {butter1, butter2, sugar1, bowlFlour}) setActive(o, false);
  play(blenderSound);
  enableAnimator(bowl, true);
  vibration.vibrationCheck = true;
  engine().scheduler().invoke(*this, "BlenderOff", 5.1f);
}

// The mixer's sound is left to end by itself.
void cupCakeBakingScene::BlenderOff() {
  vibration.vibrationCheck = false;
  setSprite(blenderButton.button, blenderOff);
  enableAnimator(blender, false);
  enableAnimator(bowl, false);
  script(*this)
      .together(Move(bowl, 3.19f, -1.49f, 0.5f), Scale(bowl, {0.8f, 0.8f, 0}, 0.5f))
      .moveX(blender, -28, 0.5f)
      .call([this] { celebration.play(); })
      .moveTo(cupCakeTray, -3.3f, -2.71f, 0.5f)
      .moveTo(spoon, 3.94f, 2.43f, 0.5f)
      .call([this] { makeDraggable<DragCupCakeBakingScene>(spoon, spoonIndicator1); });
}

// The spoon dips behind the bowl's front, turns in the batter and comes up full.
void cupCakeBakingScene::SpoonCollision1() {
  setActive(spoonIndicator1, false);
  setSortingOrder(spoon, 2);
  play(cupcakeBatterSound);
  script(*this)
      .rotateTo(spoon, 76.5f, 0.5f)
      .moveTo(spoon, 4.1f, -1.96f, 0.5f)
      .rotateTo(spoon, 80.587f, 0.5f)
      .rotateTo(spoon, 115.618f, 0.5f)
      .call([this] { setActive(spoonBatter, true); })
      .moveTo(spoon, 3.77f, 1.74f, 0.5f)
      .call([this] {
        setSortingOrder(spoon, 30);
        // A fresh controller for the second trip: its rest place is here, full.
        makeDraggable<DragCupCakeBakingScene>(spoon, spoonIndicator2);
        spoonCounter = 1;
      });
}

// Three pours down the tray's left column, one cup each; after the third the other cups fill too.
void cupCakeBakingScene::SpoonCollision2() {
  setActive(spoonIndicator2, false);
  Script s = script(*this).moveTo(spoon, -4.11f, 1.27f, 0.5f);
  const std::array<eng::ObjectRef, 3> cups{batter1, batter2, batter3};
  const std::array<eng::Vec2, 2> nextCup{eng::Vec2{-4.26f, 0.31f}, eng::Vec2{-4.32f, -0.53f}};
  for (size_t k = 0; k < cups.size(); ++k) {
    s.rotateTo(spoon, 106.978f, 0.5f)
        .call([this] {
          play(batterToTraySound);
          play(spoonParticles);
        })
        .together(Fade(cups[k], 1, 1.5f))
        .call([this] { stop(spoonParticles); });
    if (k + 1 < cups.size()) {
      s.rotateTo(spoon, 114.168f, 0.5f).moveTo(spoon, nextCup[k].x, nextCup[k].y, 0.5f);
      continue;
    }
    // The rest of the tray fills with the last turn of the spoon.
    s.call([this] {
       for (eng::ObjectRef b : CupCakeBatterNew) script(*this).start(Fade(b, 1, 1));
     }).rotateTo(spoon, 114.168f, 0.5f);
  }
  s.moveX(spoon, 25, 0.5f)
      .call([this] { celebration.play(); })
      .together(MoveX(tableCloth, 30, 0.5f), MoveX(bowl, 30, 0.5f))
      .scaleTo(cupCakeTray, {0.8f, 0.8f, 0}, 0.5f)
      .moveTo(cupCakeTray, 0.25f, -3.68f, 0.5f)
      .moveTo(microwave, 1.2f, 0.43f, 0.5f)
      .call([this] { microwaveDoorButton.ready(); });
}

void cupCakeBakingScene::OnClick_MicrowaveDoorButton() {
  microwaveDoorButton.tapped();
  play(microwaveDoorOpen);
  enableAnimator(microwaveDoor, true);
  makeDraggable<DragCupCakeBakingScene>(cupCakeTray, trayIndicator);
}

void cupCakeBakingScene::OnTrayCollision() {
  setActive(trayIndicator, false);
  script(*this)
      .moveTo(cupCakeTray, 0.169f, 0.05f, 0.8f)
      .call([this] {
        play(microwaveDoorClose);
        playState(microwaveDoor, "MicrowaveDoorClose");
        parentTo(cupCakeTray, microwave);
        celebration.play();
      })
      .moveY(microwave, -1.75f, 0.8f)
      .call([this] { microwaveButton.ready(); });
}

void cupCakeBakingScene::OnClick_MicrowaveOnButton() {
  microwaveButton.tapped();
  setActive(microwaveLight, true);
  setSprite(microwaveButton.button, microwaveOn);
  play(microwaveSound);
  stopwatch
      .run(*this,
           {.seconds = 15, .ovenItem = cupCakeTray, .ovenSound = microwaveSound, .doneSound = microwaveBeepSound})
      .moveY(microwave, 0.64f, 0.5f)
      .call([this] {
        setActive(microwaveLight, false);
        setSprite(microwaveButton.button, microwaveOff);
        play(microwaveDoorOpen);
        playState(microwaveDoor, "MicrowaveDoor");
      })
      .invoke("DoorDelay", 0.25f);
}

void cupCakeBakingScene::DoorDelay() {
  play(smokeParticle);
  script(*this)
      .moveTo(cupCakeTray, -1.031f, -4.24f, 0.5f)
      .call([this] { detach(cupCakeTray); })
      .moveX(microwave, -40, 0.5f)
      .call([this] { celebration.play(); })
      .moveY(cupCakeTray, -2.63f, 0.5f)
      .scaleTo(cupCakeTray, {1, 1, 0}, 0.5f)
      .call([this] { DecorDelay(); });
}

}  // namespace game
