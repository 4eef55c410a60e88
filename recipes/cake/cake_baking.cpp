// The cake's appliances: the blender mixes (and the device vibrates) for 5 s; the batter tin goes into the
// microwave and bakes while the stopwatch runs its 15 s; the baked cake comes out smoking.
#include "engine/components/animator.h"
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "recipes/cake/cake_baking_scene.h"

namespace game {

using namespace kit;

namespace {
// Selects an animator state by name, so the one door animator can serve both the closing and the
// later opening. An empty reference or an object without an Animator is skipped silently.
void playState(eng::ObjectRef o, const char* state) {
  if (eng::SceneObject* obj = o.get())
    if (auto* a = obj->get<eng::Animator>()) a->play(state);
}
}  // namespace

void CakeBakingScene::OnClick_BlenderButton() {
  setActive(blenderButtonIndicator, false);
  setSprite(blenderButton, blenderButtonOffSprite);
  enableApplianceButton(blenderButton, false);
  enableAnimator(blender, true);
  setActive(butter, false);
  enableAnimator(bowl, true);
  // update() passes this flag on every frame, so the vibration spans the frames from here until
  // MixtureBlended clears it 5 s later.
  vibrationCheck = true;
  play(blenderSound);
  // The name is looked up as text, so it has to match an entry in methods().
  engine().scheduler().invoke(*this, "MixtureBlended", 5);
}

// The blender's sound is left to end by itself and the bowl keeps its mixing animation.
void CakeBakingScene::MixtureBlended() {
  vibrationCheck = false;
  enableAnimator(blender, false);
  play(confetti);
  play(confettiSound);
  // Counted from the button press, the blender leaves at 5 + 1.5 = 6.5 s.
  engine().scheduler().invoke(*this, "BlenderStopDelay", 1.5f);
}

// Moving the blender is enough because BowlCollision made the bowl its child. The microwave starts
// in once the blender has gone, and its door button appears last.
void CakeBakingScene::BlenderStopDelay() {
  // The blender carries the bowl away.
  moveTo(blender, 21.55f, -1.69f, 0.5f).onComplete(*this, [this] {
    moveTo(microwave, 0.54f, 0.43f, 0.5f).onComplete(*this, [this] {
      setActive(microwaveDoorButtonIndicator, true);
      setActive(microwaveDoorButton, true);
    });
  });
}

void CakeBakingScene::OnClick_MicrowaveDoorButton() {
  play(microwaveDoorOpen);
  setActive(microwaveDoorButtonIndicator, false);
  enableApplianceButton(microwaveDoorButton, false);
  enableAnimator(microwaveDoor, true);
  moveTo(microwaveBowl, 0, -3.46f, 1.5f).onComplete(*this, [this] {
    addDragController(microwaveBowl);
    setActive(microwaveBowlIndicator, true);
  });
}

void CakeBakingScene::BowlInMicrowave() {
  setActive(microwaveBowlIndicator, false);
  moveTo(microwaveBowl, -0.47f, 0.39f, 0.8f).onComplete(*this, [this] {
    play(microwaveDoorClose);
    playState(microwaveDoor, "MicrowaveDoorClose");
    // The tin must be the microwave's child before the moveY below, or the microwave would move
    // without it. DoorDelay undoes this.
    if (eng::SceneObject* b = microwaveBowl.get()) b->setParent(microwave.get(), true);
    moveY(microwave, -1.75f, 0.8f).onComplete(*this, [this] {
      enableApplianceButton(microwaveOnButton, true);
      setActive(microwaveOnButtonIndicator, true);
    });
  });
}

void CakeBakingScene::OnClick_MicrowaveOnButton() {
  setActive(microwaveOnButtonIndicator, false);
  // Switched off before the run starts, so that a second press cannot start another stopwatch.
  enableApplianceButton(microwaveOnButton, false);
  setActive(microwaveLight, true);
  setSprite(microwaveOnButton, microwaveOnButtonSprite);
  play(microwaveSound);
  StopwatchRun run;
  run.stopWatch = stopWatch;
  run.innerImage = innerImage;
  // The length of the stopwatch run. The time that update() counts down is remainingTime, bound
  // separately from the scene, so a change of baking time concerns both.
  run.runLength = 15;
  run.onRunning = [this] {
    timeCheck = true;
    play(stopWatchSound);
    enableAnimator(microwaveBowl, true);  // the batter rises and bakes
  };
  run.onFilled = [this] {
    timeCheck = false;
    stop(stopWatchSound);
    stop(microwaveSound);
    play(microwaveBeepSound);
  };
  run.onAway = [this] {
    moveY(microwave, 0.64f, 0.5f).onComplete(*this, [this] {
      setActive(microwaveLight, false);
      setSprite(microwaveOnButton, microwaveOffButtonSprite);
      play(microwaveDoorOpen);
      playState(microwaveDoor, "MicrowaveDoor");
      // Gives the door a quarter of a second to swing before the tin moves out.
      engine().scheduler().invoke(*this, "DoorDelay", 0.25f);
    });
  };
  startStopwatchRun(*this, run);
}

void CakeBakingScene::DoorDelay() {
  moveTo(microwaveBowl, 1.01f, -3.4f, 0.5f).onComplete(*this, [this] {
    // The tin slides out while still a child of the microwave and is detached here; otherwise the
    // exit to x -24.5 would take it along.
    if (eng::SceneObject* b = microwaveBowl.get()) b->setParent(nullptr, true);
    moveX(microwave, -24.5f, 0.5f);
    // Growing and centring both take 0.5 s, so the tin has its full size when the smoke starts.
    scaleTo(microwaveBowl, {1.8f, 1.8f, 0}, 0.5f);
    moveTo(microwaveBowl, 0, -2.15f, 0.5f).onComplete(*this, [this] {
      play(smokeParticles);
      stageEntry();
    });
  });
}

}  // namespace game
