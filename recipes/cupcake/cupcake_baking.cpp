// The cupcake's appliances and tray: the mixer mixes (and the device vibrates) for 5.1 s; the spoon takes
// batter from the bowl and fills the left column of the tray, cup by cup, and the rest of the tray fills
// with it; the tray bakes in the microwave while the stopwatch runs its 15 s and comes out smoking.
#include <array>

#include "engine/components/animator.h"
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "recipes/cupcake/cup_cake_baking_scene.h"
#include "recipes/cupcake/step_script.h"

namespace game {

using namespace kit;
using namespace cupcake;

namespace {
void playState(eng::ObjectRef o, const char* state) {
  if (eng::SceneObject* obj = o.get())
    if (auto* a = obj->get<eng::Animator>()) a->play(state);
}
void setParent(eng::ObjectRef o, eng::ObjectRef parent) {
  if (eng::SceneObject* obj = o.get()) obj->setParent(parent.get(), true);
}
}  // namespace

void cupCakeBakingScene::OnClick_BlenderButton() {
  setActive(blenderButtonIndicator, false);
  enableApplianceButton(blenderButton, false);
  setSprite(blenderButton, blenderOn);
  enableAnimator(blender, true);
  for (eng::ObjectRef o : {butter1, butter2, sugar1, bowlFlour}) setActive(o, false);
  play(blenderSound);
  enableAnimator(bowl, true);
  vibrationCheck = true;
  engine().scheduler().invoke(*this, "BlenderOff", 5.1f);
}

// The mixer's sound is left to end by itself.
void cupCakeBakingScene::BlenderOff() {
  vibrationCheck = false;
  setSprite(blenderButton, blenderOff);
  enableAnimator(blender, false);
  enableAnimator(bowl, false);
  script(*this)
      .start(Move(bowl, 3.19f, -1.49f, 0.5f))
      .scaleTo(bowl, {0.8f, 0.8f, 0}, 0.5f)
      .moveX(blender, -28, 0.5f)
      .call([this] { celebrate(); })
      .moveTo(cupCakeTray, -3.3f, -2.71f, 0.5f)
      .moveTo(spoon, 3.94f, 2.43f, 0.5f)
      .call([this] {
        setActive(spoonIndicator1, true);
        addDragController(spoon);
      });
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
        setActive(spoonIndicator2, true);
        // A fresh controller for the second trip: its rest place is here, full.
        addDragController(spoon);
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
        .fade(cups[k], 1, 1.5f)
        .call([this] { stop(spoonParticles); });
    if (k + 1 == cups.size())
      s.call([this] {
        for (eng::ObjectRef b : CupCakeBatterNew) script(*this).start(Fade(b, 1, 1));
      });
    s.rotateTo(spoon, 114.168f, 0.5f);
    if (k < nextCup.size()) s.moveTo(spoon, nextCup[k].x, nextCup[k].y, 0.5f);
  }
  s.moveX(spoon, 25, 0.5f)
      .call([this] { celebrate(); })
      .start(MoveX(tableCloth, 30, 0.5f))
      .moveX(bowl, 30, 0.5f)
      .scaleTo(cupCakeTray, {0.8f, 0.8f, 0}, 0.5f)
      .moveTo(cupCakeTray, 0.25f, -3.68f, 0.5f)
      .moveTo(microwave, 1.2f, 0.43f, 0.5f)
      .call([this] {
        enableApplianceButton(microwaveDoorButton, true);
        setActive(microwaveDoorButtonIndicator, true);
      });
}

void cupCakeBakingScene::OnClick_MicrowaveDoorButton() {
  setActive(microwaveDoorButtonIndicator, false);
  enableApplianceButton(microwaveDoorButton, false);
  play(microwaveDoorOpen);
  enableAnimator(microwaveDoor, true);
  addDragController(cupCakeTray);
  setActive(trayIndicator, true);
}

void cupCakeBakingScene::OnTrayCollision() {
  setActive(trayIndicator, false);
  script(*this)
      .moveTo(cupCakeTray, 0.169f, 0.05f, 0.8f)
      .call([this] {
        play(microwaveDoorClose);
        playState(microwaveDoor, "MicrowaveDoorClose");
        setParent(cupCakeTray, microwave);
        celebrate();
      })
      .moveY(microwave, -1.75f, 0.8f)
      .call([this] {
        enableApplianceButton(microwaveButton, true);
        setActive(microwaveButtonIndicator, true);
      });
}

void cupCakeBakingScene::OnClick_MicrowaveOnButton() {
  setActive(microwaveButtonIndicator, false);
  enableApplianceButton(microwaveButton, false);
  setActive(microwaveLight, true);
  setSprite(microwaveButton, microwaveOn);
  play(microwaveSound);
  StopwatchRun run;
  run.stopWatch = stopWatch;
  run.innerImage = innerImage;
  run.runLength = 15;
  run.onRunning = [this] {
    timeCheck = true;
    play(stopWatchSound);
    enableAnimator(cupCakeTray, true);  // the batter rises and bakes
  };
  run.onFilled = [this] {
    timeCheck = false;
    stop(stopWatchSound);
    stop(microwaveSound);
    play(microwaveBeepSound);
  };
  run.onAway = [this] {
    script(*this).moveY(microwave, 0.64f, 0.5f).call([this] {
      setActive(microwaveLight, false);
      setSprite(microwaveButton, microwaveOff);
      play(microwaveDoorOpen);
      playState(microwaveDoor, "MicrowaveDoor");
      engine().scheduler().invoke(*this, "DoorDelay", 0.25f);
    });
  };
  startStopwatchRun(*this, run);
}

void cupCakeBakingScene::DoorDelay() {
  play(smokeParticle);
  script(*this)
      .moveTo(cupCakeTray, -1.031f, -4.24f, 0.5f)
      .call([this] { setParent(cupCakeTray, {}); })
      .moveX(microwave, -40, 0.5f)
      .call([this] { celebrate(); })
      .moveY(cupCakeTray, -2.63f, 0.5f)
      .scaleTo(cupCakeTray, {1, 1, 0}, 0.5f)
      .call([this] { DecorDelay(); });
}

}  // namespace game
