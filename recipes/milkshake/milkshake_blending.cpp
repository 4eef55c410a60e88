// The milkshake's second stage: the cut fruit, the milk and a spoonful of sugar go into the blender, the
// blender runs for 4.25 s, and the jug pours the shake into the glass.
#include "engine/components/animator.h"
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "recipes/milkshake/milkshake_scene.h"
#include "recipes/milkshake/shake_kit.h"
#include "recipes/milkshake/step_chain.h"

namespace game {

using namespace kit;

namespace {
void hideAll(const std::vector<eng::ObjectRef>& objects) {
  for (eng::ObjectRef o : objects) setActive(o, false);
}
}  // namespace

void MilkShakeScene::AfterCutting() {
  eng::ObjectRef plate = strawberryCheck ? strawberryPlate : bananaPlate;
  eng::ObjectRef cutPlate = strawberryCheck ? cuttedStrawberryPlate : cuttedBananaPlate;
  eng::ObjectRef indicator = strawberryCheck ? cuttedStrawberryPlateIndicator : cuttedBananaPlateIndicator;
  Chain(*this)
      .tween([this, plate] {
        moveX(plate, -40, 0.5f);
        return moveX(cuttingBoard, 40, 0.5f);
      })
      .tween([this] { return moveTo(blender, 3.3f, -2.66f, 0.5f); })
      .tween([this] { return scaleY(blender, 0.95f, 0.2f); })
      .tween([this] { return scaleY(blender, 1, 0.2f); })
      .tween([cutPlate] { return moveTo(cutPlate, -3.19f, -2.99f, 0.5f); })
      .tween([cutPlate] { return scaleY(cutPlate, 0.85f, 0.2f); })
      .tween([cutPlate] { return scaleY(cutPlate, 0.9f, 0.2f); })
      .call([this, cutPlate, indicator] {
        arm(cutPlate);
        setActive(indicator, true);
      });
}

// ---------------------------------------------------------------- the cut fruit tips into the jug

void MilkShakeScene::strawberryPlateCollision() {
  plateCollision(cuttedStrawberryPlate, cuttedStrawberryPlateIndicator, 2.15f);
}
void MilkShakeScene::bananaPlateCollision() { plateCollision(cuttedBananaPlate, cuttedBananaPlateIndicator, 2.3f); }

void MilkShakeScene::plateCollision(eng::ObjectRef plate, eng::ObjectRef indicator, float tipSeconds) {
  setActive(indicator, false);
  enableAnimator(plate, true);
  engine().scheduler().invoke(*this, "SoundDelay", 0.45f);
  engine().scheduler().invoke(*this, "AnimationDelay", tipSeconds);
}

void MilkShakeScene::SoundDelay() { play(fruitInBlender); }

void MilkShakeScene::AnimationDelay() {
  eng::ObjectRef plate = strawberryCheck ? cuttedStrawberryPlate : cuttedBananaPlate;
  enableAnimator(plate, false);
  for (eng::ObjectRef piece : strawberryCheck ? cuttedStrawberryPieces : cuttedBananaPieces)
    shake::parentTo(piece, blenderJug);
  Chain(*this)
      .tween([plate] {
        shake::rotateTo(plate, {0, 0, 0}, 0.5f);
        return moveTo(plate, -40, 2.48f, 0.5f);
      })
      .call([this] {
        celebrate();
        engine().scheduler().invoke(*this, "AnimationCompleted", 0.5f);
      });
}

// ---------------------------------------------------------------- milk

void MilkShakeScene::AnimationCompleted() {
  Chain(*this)
      .tween([this] { return moveTo(milk, -3.55f, -1.55f, 0.5f); })
      .tween([this] { return scaleY(milk, 0.95f, 0.2f); })
      .tween([this] { return scaleY(milk, 1, 0.2f); })
      .call([this] {
        arm(milk);
        setActive(milkIndicator, true);
      });
}

void MilkShakeScene::MilkCollision() {
  setActive(milkIndicator, false);
  Chain(*this)
      .tween([this] { return moveTo(milk, 0.67f, 2.93f, 0.5f); })
      .tween([this] {
        return shake::rotateTo(milk, {0, 0, -53.12f}, 0.5f);
      })
      .tween([this] {
        setSortingOrder(milk, 23);
        play(milkSound);
        play(milkParticle);
        return shake::fadeTo(jugMilk, 1, 2);
      })
      .tween([this] {
        setSortingOrder(milk, 30);
        stop(milkParticle);
        celebrate();
        return shake::rotateTo(milk, {0, 0, 0}, 0.5f);
      })
      .tween([this] { return moveTo(milk, -42.54f, 0.3f, 0.5f); })
      .tween([this] { return moveTo(sugarBowl, -3.47f, -2.7f, 0.5f); })
      .tween([this] { return moveTo(spoon, -4.3f, 2.46f, 0.5f); })
      .call([this] {
        setActive(spoonIndicator1, true);
        arm(spoon);
      });
}

// ---------------------------------------------------------------- sugar by the spoonful

void MilkShakeScene::spoonCollision1() {
  setActive(spoonIndicator1, false);
  setSortingOrder(spoon, 35);
  Chain(*this)
      .tween([this] {
        return shake::moveTo(spoon, {-4.69f, -0.73f, -0.11f}, 0.5f);
      })
      .tween([this] {
        play(sugarInSpoon);
        return shake::rotateTo(spoon, {0, -196.632f, 60.541f}, 0.7f);
      })
      .tween([this] {
        setActive(spoonSugar, true);
        return shake::rotateTo(spoon, {-16.493f, -195.696f, -7.264f}, 0.7f);
      })
      .tween([this] {
        celebrate();
        return moveTo(spoon, -4.3f, 2.46f, 0.5f);
      })
      .call([this] {
        setActive(spoonIndicator2, true);
        arm(spoon);
        spoonCounter = 1;
      });
}

void MilkShakeScene::spoonCollision2() {
  setActive(spoonIndicator2, false);
  setSortingOrder(spoon, 35);
  setSortingOrder(blenderJugFront, 50);
  Chain(*this)
      .tween([this] { return moveTo(spoon, 1.701092f, 2.994779f, 0.5f); })
      .tween([this] {
        return shake::rotateTo(spoon, {-8.224f, -201.142f, 17.729f}, 0.5f);
      })
      .tween([this] {
        play(sugarInBlender);
        play(sugarParticle);
        return scaleY(spoonSugar, 0, 1);
      })
      .tween([this] {
        stop(sugarParticle);
        moveX(spoon, -40, 0.5f);
        celebrate();
        return moveX(sugarBowl, -40, 0.5f);
      })
      .tween([this] {
        moveTo(blender, 0, -2.66f, 0.5f);
        return scaleTo(blender, {1.2f, 1.2f, 0}, 0.5f);
      })
      .tween([this] { return moveTo(blenderCap, 0, 3.07f, 0.5f); })
      .tween([this] { return scaleY(blenderCap, 1.1f, 0.2f); })
      .tween([this] { return scaleY(blenderCap, 1.2f, 0.2f); })
      .call([this] {
        enableApplianceButton(Button, true);
        setActive(ButtonIndicator, true);
      });
}

// ---------------------------------------------------------------- blending

void MilkShakeScene::OnClick_Button() {
  vibrationCheck = true;
  setActive(ButtonIndicator, false);
  enableApplianceButton(Button, false);
  setSprite(Button, On);
  play(confetti);
  play(blenderButton);
  if (eng::SceneObject* b = blender.get())
    if (auto* a = b->get<eng::Animator>()) {
      a->setEnabled(true);
      a->play(strawberryCheck ? "BlenderStrawberry" : "BlenderBanana");
    }
  hideAll(strawberryCheck ? cuttedStrawberryPieces : cuttedBananaPieces);
  play(blenderSound);
  engine().scheduler().invoke(*this, "FruitsBlended", 4.25f);
}

void MilkShakeScene::FruitsBlended() {
  stop(blenderSound);
  vibrationCheck = false;
  play(confetti);
  setActive(jugMilk, false);
  hideAll(strawberryCheck ? cuttedStrawberryPieces : cuttedBananaPieces);
  play(confettiSound);
  setSprite(Button, Off);
  enableAnimator(blender, false);
  play(blenderButton);
  Chain(*this)
      .tween([this] { return scaleY(blenderCap, 1.1f, 0.2f); })
      .tween([this] { return scaleY(blenderCap, 1.2f, 0.2f); })
      .tween([this] { return moveTo(blenderCap, 0, 15, 0.5f); })
      .tween([this] {
        shake::detach(blenderJug);
        return moveTo(blender, 40, -2.66f, 0.5f);
      })
      .tween([this] { return moveTo(blenderJug, 3.3f, -1.77f, 0.5f); })
      .tween([this] { return moveTo(glass, -3.3f, -1.6f, 0.8f); })
      .tween([this] { return scaleY(glass, 0.95f, 0.2f); })
      .tween([this] { return scaleY(glass, 1, 0.2f); })
      .call([this] {
        shake::enableBox(blenderJug, true);
        arm(blenderJug);
        setActive(strawberryCheck ? glassStrawberry : glassBanana, true);
        setActive(strawberryCheck ? strawberryJugIndicator : bananaJugIndicator, true);
      });
}

// ---------------------------------------------------------------- pouring

void MilkShakeScene::jugCollision() {
  setActive(strawberryJugIndicator, false);
  setActive(bananaJugIndicator, false);
  const eng::Ref<eng::ParticleSystem>& stream = strawberryCheck ? strawberryParticle : bananaParticle;
  Chain(*this)
      .tween([this] { return moveTo(blenderJug, -0.8809289f, 1.306486f, 0.5f); })
      .tween([this] {
        return shake::rotateTo(blenderJug, {0, 0, 39.437f}, 0.5f);
      })
      .tween([this, &stream] {
        play(shakePouringSound);
        play(stream);
        finalShakeNumber = strawberryCheck ? 0 : 1;
        return strawberryCheck ? moveY(glassStrawberry, 0.5f, 2) : moveY(glassBanana, 0.55f, 2);
      })
      .tween([this, &stream] {
        stop(stream);
        return shake::rotateTo(blenderJug, {0, 0, 0}, 0.5f);
      })
      .tween([this] { return moveTo(blenderJug, 30, -2.1f, 0.5f); })
      .tween([this] {
        moveTo(glass, -0.14f, -1.18f, 0.5f);
        return scaleTo(glass, {1.2f, 1.2f, 0}, 0.5f);
      })
      .call([this] {
        celebrate();
        engine().scheduler().invoke(*this, "DecorScene", 1.5f);
      });
}

}  // namespace game
