// The milkshake's second stage: the cut fruit, the milk and a spoonful of sugar go into the blender, the
// blender runs for 4.25 s, and the jug pours the shake into the glass.
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "kit/script.h"
#include "recipes/milkshake/milkshake_scene.h"

namespace game {

using namespace kit;

namespace {
void hideAll(const std::vector<eng::ObjectRef>& objects) {
  for (eng::ObjectRef o : objects) setActive(o, false);
}
}  // namespace

// Invoked by name one second after the last cut. By then the pieces are children of the cutting
// board, so they slide off with it, and a separate plate of cut fruit comes in to be dragged.
void MilkShakeScene::AfterCutting() {
  eng::ObjectRef plate = strawberryCheck ? strawberryPlate : bananaPlate;
  eng::ObjectRef cutPlate = strawberryCheck ? cuttedStrawberryPlate : cuttedBananaPlate;
  eng::ObjectRef indicator = strawberryCheck ? cuttedStrawberryPlateIndicator : cuttedBananaPlateIndicator;
  script(*this)
      .together(MoveX(plate, -40, 0.5f), MoveX(cuttingBoard, 40, 0.5f))
      .moveTo(blender, 3.3f, -2.66f, 0.5f)
      .scaleY(blender, 0.95f, 0.2f)
      .scaleY(blender, 1, 0.2f)
      .moveTo(cutPlate, -3.19f, -2.99f, 0.5f)
      .scaleY(cutPlate, 0.85f, 0.2f)
      .scaleY(cutPlate, 0.9f, 0.2f)
      .call([this, cutPlate, indicator] { arm(cutPlate, indicator); });
}

// ---------------------------------------------------------------- the cut fruit tips into the jug

void MilkShakeScene::strawberryPlateCollision() {
  plateCollision(cuttedStrawberryPlate, cuttedStrawberryPlateIndicator, 2.15f);
}
void MilkShakeScene::bananaPlateCollision() { plateCollision(cuttedBananaPlate, cuttedBananaPlateIndicator, 2.3f); }

// Both timers start at the hit and run independently: for strawberries the sound comes at 0.45 s
// and the tipping ends at 2.15 s. tipSeconds must cover the plate's animation, since
// AnimationDelay switches the animator off.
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
  // The pieces become children of the jug before the plate moves away; still under the plate, they
  // would leave with it to x -40.
  for (eng::ObjectRef piece : strawberryCheck ? cuttedStrawberryPieces : cuttedBananaPieces)
    parentTo(piece, blenderJug);
  script(*this)
      .together(Rotate(plate, {0, 0, 0}, 0.5f), Move(plate, -40, 2.48f, 0.5f))
      .call([this] { celebrate(); })
      .invoke("AnimationCompleted", 0.5f);
}

// ---------------------------------------------------------------- milk

void MilkShakeScene::AnimationCompleted() {
  script(*this).moveTo(milk, -3.55f, -1.55f, 0.5f).scaleY(milk, 0.95f, 0.2f).scaleY(milk, 1, 0.2f).call([this] {
    arm(milk, milkIndicator);
  });
}

// The two-second fade of jugMilk sets the length of the pour: the stream starts just before it and
// stops just after. The spoon is armed last, with spoonCounter still 0, so its first drag looks
// for the sugar bowl.
void MilkShakeScene::MilkCollision() {
  setActive(milkIndicator, false);
  script(*this)
      .moveTo(milk, 0.67f, 2.93f, 0.5f)
      .together(Rotate(milk, {0, 0, -53.12f}, 0.5f))
      .call([this] {
        setSortingOrder(milk, 23);
        play(milkSound);
        play(milkParticle);
      })
      .together(Fade(jugMilk, 1, 2))
      .call([this] {
        setSortingOrder(milk, 30);
        stop(milkParticle);
        celebrate();
      })
      .together(Rotate(milk, {0, 0, 0}, 0.5f))
      .moveTo(milk, -42.54f, 0.3f, 0.5f)
      .moveTo(sugarBowl, -3.47f, -2.7f, 0.5f)
      .moveTo(spoon, -4.3f, 2.46f, 0.5f)
      .call([this] { arm(spoon, spoonIndicator1); });
}

// ---------------------------------------------------------------- sugar by the spoonful

void MilkShakeScene::spoonCollision1() {
  setActive(spoonIndicator1, false);
  // The press raised the spoon to 45. The hit removes the controller, so the resting order of 35
  // is restored here and not left to the release row.
  setSortingOrder(spoon, 35);
  script(*this)
      .together(Move(spoon, {-4.69f, -0.73f, -0.11f}, 0.5f))
      .call([this] { play(sugarInSpoon); })
      .together(Rotate(spoon, {0, -196.632f, 60.541f}, 0.7f))
      .call([this] { setActive(spoonSugar, true); })
      .together(Rotate(spoon, {-16.493f, -195.696f, -7.264f}, 0.7f))
      .call([this] { celebrate(); })
      .moveTo(spoon, -4.3f, 2.46f, 0.5f)
      .call([this] {
        // The counter changes in the same callback that arms the spoon, so the next drag already
        // uses the second set of rows: spoonIndicator2 as the hint and the blender as the target.
        arm(spoon, spoonIndicator2);
        spoonCounter = 1;
      });
}

void MilkShakeScene::spoonCollision2() {
  setActive(spoonIndicator2, false);
  setSortingOrder(spoon, 35);
  // 50 is above both the spoon's 35 and the 47 that the press gave the sugar heap, so the jug's
  // front covers them as they go in.
  setSortingOrder(blenderJugFront, 50);
  script(*this)
      .moveTo(spoon, 1.701092f, 2.994779f, 0.5f)
      .together(Rotate(spoon, {-8.224f, -201.142f, 17.729f}, 0.5f))
      .call([this] {
        // The stream lasts as long as the heap takes to shrink to nothing, one second. The switch
        // is made ready only at the end of the script, when the cap is on.
        play(sugarInBlender);
        play(sugarParticle);
      })
      .scaleY(spoonSugar, 0, 1)
      .call([this] { stop(sugarParticle); })
      .start(MoveX(spoon, -40, 0.5f))
      .call([this] { celebrate(); })
      .moveX(sugarBowl, -40, 0.5f)
      .together(Move(blender, 0, -2.66f, 0.5f), Scale(blender, {1.2f, 1.2f, 0}, 0.5f))
      .moveTo(blenderCap, 0, 3.07f, 0.5f)
      .scaleY(blenderCap, 1.1f, 0.2f)
      .scaleY(blenderCap, 1.2f, 0.2f)
      .call([this] { blenderSwitch.ready(); });
}

// ---------------------------------------------------------------- blending

void MilkShakeScene::OnClick_Button() {
  // Vibration and the blender sound stay on until FruitsBlended ends them, so that call must
  // follow each start made here.
  vibration.vibrationCheck = true;
  blenderSwitch.tapped();
  setSprite(blenderSwitch.button, On);
  play(celebration.confetti);
  play(blenderButton);
  enableAnimator(blender, true);
  // The animator is enabled first, then sent to the state for the chosen fruit.
  playState(blender, strawberryCheck ? "BlenderStrawberry" : "BlenderBanana");
  hideAll(strawberryCheck ? cuttedStrawberryPieces : cuttedBananaPieces);
  play(blenderSound);
  engine().scheduler().invoke(*this, "FruitsBlended", 4.25f);
}

void MilkShakeScene::FruitsBlended() {
  stop(blenderSound);
  vibration.vibrationCheck = false;
  play(celebration.confetti);
  setActive(jugMilk, false);
  hideAll(strawberryCheck ? cuttedStrawberryPieces : cuttedBananaPieces);
  play(celebration.confettiSound);
  setSprite(blenderSwitch.button, Off);
  // The animator goes off before the script below moves the blender and its cap, so the two do not
  // drive the same objects.
  enableAnimator(blender, false);
  play(blenderButton);
  // The jug is detached after the cap has lifted and before the blender leaves for x 40; as its
  // child it would be carried off too. It then takes the blender's old place at x 3.3, opposite
  // the glass at -3.3.
  script(*this)
      .scaleY(blenderCap, 1.1f, 0.2f)
      .scaleY(blenderCap, 1.2f, 0.2f)
      .moveTo(blenderCap, 0, 15, 0.5f)
      .call([this] { detach(blenderJug); })
      .moveTo(blender, 40, -2.66f, 0.5f)
      .moveTo(blenderJug, 3.3f, -1.77f, 0.5f)
      .moveTo(glass, -3.3f, -1.6f, 0.8f)
      .scaleY(glass, 0.95f, 0.2f)
      .scaleY(glass, 1, 0.2f)
      .call([this] {
        // The jug can be dragged only from here, once the glass has settled. The hint follows the
        // same fruit choice as jugHint in the drag table, which hides and shows it on later
        // presses and releases.
        enableBox(blenderJug, true);
        arm(blenderJug, strawberryCheck ? strawberryJugIndicator : bananaJugIndicator);
        setActive(strawberryCheck ? glassStrawberry : glassBanana, true);
      });
}

// ---------------------------------------------------------------- pouring

void MilkShakeScene::jugCollision() {
  setActive(strawberryJugIndicator, false);
  setActive(bananaJugIndicator, false);
  // This refers to the scene's own member, not to a local copy, because the callbacks below use it
  // after this function has returned.
  const eng::Ref<eng::ParticleSystem>& stream = strawberryCheck ? strawberryParticle : bananaParticle;
  eng::ObjectRef shakeInGlass = strawberryCheck ? glassStrawberry : glassBanana;
  script(*this)
      .moveTo(blenderJug, -0.8809289f, 1.306486f, 0.5f)
      .together(Rotate(blenderJug, {0, 0, 39.437f}, 0.5f))
      .call([this, &stream] {
        play(shakePouringSound);
        play(stream);
        // Records the chosen fruit as a number, 0 for strawberry and 1 for banana, when the
        // pouring starts. The shake then rises in the glass for two seconds, to y 0.5 or 0.55, and
        // the stream stops when it is up.
        finalShakeNumber = strawberryCheck ? 0 : 1;
      })
      .moveY(shakeInGlass, strawberryCheck ? 0.5f : 0.55f, 2)
      .call([&stream] { stop(stream); })
      .together(Rotate(blenderJug, {0, 0, 0}, 0.5f))
      .moveTo(blenderJug, 30, -2.1f, 0.5f)
      .together(Move(glass, -0.14f, -1.18f, 0.5f), Scale(glass, {1.2f, 1.2f, 0}, 0.5f))
      .call([this] { celebrate(); })
      .invoke("DecorScene", 1.5f);
}

}  // namespace game
