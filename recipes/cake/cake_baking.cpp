// The cake's appliances: the blender mixes (and the device vibrates) for 5 s; the batter tin goes into the
// microwave and bakes while the stopwatch runs its 15 s; the baked cake comes out smoking.
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "kit/script.h"
#include "recipes/cake/cake_baking_scene.h"
#include "recipes/cake/drag_cake_baking_scene.h"

namespace game {

using namespace kit;

void CakeBakingScene::OnClick_BlenderButton() {
  setActive(blenderButton.hint, false);
  setSprite(blenderButton.button, blenderButtonOffSprite);
  blenderButton.tapped();
  enableAnimator(blender, true);
  setActive(butter, false);
  enableAnimator(bowl, true);
  vibration.vibrationCheck = true;
  play(blenderSound);
  engine().scheduler().invoke(*this, "MixtureBlended", 5);
}

// The blender's sound is left to end by itself and the bowl keeps its mixing animation.
void CakeBakingScene::MixtureBlended() {
  vibration.vibrationCheck = false;
  enableAnimator(blender, false);
  celebration.play();
  engine().scheduler().invoke(*this, "BlenderStopDelay", 1.5f);
}

void CakeBakingScene::BlenderStopDelay() {
  // The blender carries the bowl away.
  script(*this).moveTo(blender, 21.55f, -1.69f, 0.5f).moveTo(microwave, 0.54f, 0.43f, 0.5f).call([this] {
    setActive(microwaveDoorButton.hint, true);
    setActive(microwaveDoorButton.button, true);
  });
}

void CakeBakingScene::OnClick_MicrowaveDoorButton() {
  play(microwaveDoorOpen);
  microwaveDoorButton.tapped();
  enableAnimator(microwaveDoor, true);
  script(*this).moveTo(microwaveBowl, 0, -3.46f, 1.5f).call([this] {
    makeDraggable<DragCakeBakingScene>(microwaveBowl, microwaveBowlIndicator);
  });
}

void CakeBakingScene::BowlInMicrowave() {
  setActive(microwaveBowlIndicator, false);
  script(*this)
      .moveTo(microwaveBowl, -0.47f, 0.39f, 0.8f)
      .call([this] {
        play(microwaveDoorClose);
        playState(microwaveDoor, "MicrowaveDoorClose");
        parentTo(microwaveBowl, microwave);
      })
      .moveY(microwave, -1.75f, 0.8f)
      .call([this] { microwaveOnButton.ready(); });
}

void CakeBakingScene::OnClick_MicrowaveOnButton() {
  microwaveOnButton.tapped();
  setActive(microwaveLight, true);
  setSprite(microwaveOnButton.button, microwaveOnButtonSprite);
  play(microwaveSound);
  stopwatch
      .run(*this,
           {.seconds = 15, .ovenItem = microwaveBowl, .ovenSound = microwaveSound, .doneSound = microwaveBeepSound})
      .moveY(microwave, 0.64f, 0.5f)
      .call([this] {
        setActive(microwaveLight, false);
        setSprite(microwaveOnButton.button, microwaveOffButtonSprite);
        play(microwaveDoorOpen);
        playState(microwaveDoor, "MicrowaveDoor");
      })
      .invoke("DoorDelay", 0.25f);
}

void CakeBakingScene::DoorDelay() {
  script(*this)
      .moveTo(microwaveBowl, 1.01f, -3.4f, 0.5f)
      .call([this] { detach(microwaveBowl); })
      .together(MoveX(microwave, -24.5f, 0.5f), Scale(microwaveBowl, {1.8f, 1.8f, 0}, 0.5f),
                Move(microwaveBowl, 0, -2.15f, 0.5f))
      .call([this] {
        play(smokeParticles);
        stageEntry();
      });
}

}  // namespace game
