// The donut batter's fields, start, per-frame work and steps, in the order the child plays them.
#include "recipes/donut_batter/donut_baking_scene.h"

#include <initializer_list>
#include <utility>

#include "base/story.h"
#include "engine/components/sprite_renderer.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "kit/drag_table_check.h"
#include "kit/recipe_frame.h"
#include "kit/script.h"
#include "recipes/donut_batter/drag_donut_baking_scene.h"

namespace game {

using namespace kit;

namespace {

// A content name with a pointer to the member it fills; the pointer lets one loop write to many
// members of the same type.
template <class T>
using Field = std::pair<const char*, T*>;

// The sprite's alpha to 1: a layer poured into the bowl.
Motion FadeIn(eng::ObjectRef o, float seconds) {
  // The object is looked up when the closure runs, not when the step is described. If the object
  // or its sprite is missing, the result is an empty handle instead of a tween.
  return {o, "fade", [o, seconds] {
            eng::SceneObject* obj = o.get();
            auto* sprite = obj ? obj->get<eng::SpriteRenderer>() : nullptr;
            return sprite ? obj->engine().tweens().fade(*sprite, 1, seconds) : eng::TweenHandle{};
          }};
}

// Parent to none, keeping the world place.
void detach(eng::ObjectRef o) {
  if (eng::SceneObject* obj = o.get()) obj->setParent(nullptr, true);
}

}  // namespace

// The helpers take their own fields from the same binder first; then three loops bind the scene's
// members, one loop for each reference type. A new member needs an entry in the list of its type,
// or nothing here fills it.
void DonutBakingScene::bindFields(eng::FieldBinder& b) {
  kit::checkDragTable<DragDonutBakingScene>(engine(), b);
  ad.bind(b);
  intro.bind(b);
  celebration.bind(b);
  vibration.bind(b);
  stopwatch.bind(b);
  // The loop variable is a copy of the pair, but its pointer still leads to the member, so
  // b.object writes to the scene itself.
  for (auto [name, field] : std::initializer_list<Field<eng::ObjectRef>>{{"tableCloth", &tableCloth},
                                                                         {"bowl", &bowl},
                                                                         {"bowlMilk", &bowlMilk},
                                                                         {"bowlYeast", &bowlYeast},
                                                                         {"bowlFlour", &bowlFlour},
                                                                         {"butter1", &butter1},
                                                                         {"butter2", &butter2},
                                                                         {"sugarPiece1", &sugarPiece1},
                                                                         {"bowlWrap", &bowlWrap},
                                                                         {"milk", &milk},
                                                                         {"milkCover", &milkCover},
                                                                         {"yeast", &yeast},
                                                                         {"yeastCover", &yeastCover},
                                                                         {"flour", &flour},
                                                                         {"flourCover", &flourCover},
                                                                         {"butterBowl", &butterBowl},
                                                                         {"sugar", &sugar},
                                                                         {"sugarCover", &sugarCover},
                                                                         {"blender", &blender},
                                                                         {"blenderBlade1", &blenderBlade1},
                                                                         {"blenderBlade2", &blenderBlade2},
                                                                         {"wrapHolder", &wrapHolder},
                                                                         {"nextButton", &nextButton},
                                                                         {"milkCoverIndicator", &milkCoverIndicator},
                                                                         {"milkIndicator", &milkIndicator},
                                                                         {"yeastCoverIndicator", &yeastCoverIndicator},
                                                                         {"yeastIndicator", &yeastIndicator},
                                                                         {"flourCoverIndicator", &flourCoverIndicator},
                                                                         {"flourIndicator", &flourIndicator},
                                                                         {"butterBowlIndicator", &butterBowlIndicator},
                                                                         {"sugarCoverIndicator", &sugarCoverIndicator},
                                                                         {"sugarIndicator", &sugarIndicator},
                                                                         {"blenderIndicator", &blenderIndicator},
                                                                         {"wrapIndicator", &wrapIndicator}})
    b.object(name, *field);
  for (auto [name, field] :
       std::initializer_list<Field<eng::Ref<eng::ParticleSystem>>>{{"milkParticle", &milkParticle},
                                                                   {"yeastParticle", &yeastParticle},
                                                                   {"flourParticle", &flourParticle},
                                                                   {"sugarParticle", &sugarParticle},
                                                                   {"fireworks", &fireworks}})
    b.component(name, *field);
  for (auto [name, field] :
       std::initializer_list<Field<eng::Ref<eng::AudioSource>>>{{"wrapperCutOff", &wrapperCutOff},
                                                                {"milkSound", &milkSound},
                                                                {"yeastSound", &yeastSound},
                                                                {"butterSound", &butterSound},
                                                                {"blenderSound", &blenderSound},
                                                                {"wrapSound", &wrapSound},
                                                                {"normalButtonSound", &normalButtonSound},
                                                                {"sugarSound", &sugarSound},
                                                                {"nextButtonSound", &nextButtonSound}})
    b.component(name, *field);
}

// Gives the engine the steps by name. The table is built once and holds member pointers, so all
// instances share it.
const eng::MethodTable* DonutBakingScene::methods() const {
  static const eng::MethodTable t = [] {
    using S = DonutBakingScene;
    eng::MethodTable m;
    kit::addOperations(m, &S::intro);  // InstructionRemove
    // The strings are lookup keys and must match the callers letter for letter, milkCollison and
    // yeastCollison included. ButterDelay, BlendDelay and DoughSceneChange are the names that the
    // scripts below pass to invoke; renaming one means changing both places.
    m.add("OnClick_MilkCover", &S::OnClick_MilkCover);
    m.add("milkCollison", &S::milkCollison);
    m.add("OnClick_YeastCover", &S::OnClick_YeastCover);
    m.add("yeastCollison", &S::yeastCollison);
    m.add("OnClick_FlourCover", &S::OnClick_FlourCover);
    m.add("FlourCollision", &S::FlourCollision);
    m.add("ButterBowlCollision", &S::ButterBowlCollision);
    m.add("ButterDelay", &S::ButterDelay);
    m.add("OnClick_SugarCover", &S::OnClick_SugarCover);
    m.add("SugarCollision", &S::SugarCollision);
    m.add("BlenderCollision", &S::BlenderCollision);
    m.add("BlendDelay", &S::BlendDelay);
    m.add("wrapCollision", &S::wrapCollision);
    m.add("DoughSceneChange", &S::DoughSceneChange);
    m.add("OnClick_NextButton", &S::OnClick_NextButton);
    return m;
  }();
  return &t;
}

// ---------------------------------------------------------------- frame

void DonutBakingScene::awake() { ad.awake(engine()); }

void DonutBakingScene::start() {
  kit::startRecipeScene(engine());
  // Set before the intro can lead to the first step, because the drag rows reach the scene through
  // it.
  instance = this;
  kit::showBanner();
  // The rest of the scene hangs on this callback: firstObjects offers the first cover, and from
  // there each step prepares the next.
  intro.start(*this, [this] { firstObjects(); });
}

// Both helpers are called every frame, and the steps steer them through flags: BlenderCollision
// sets vibrationCheck and BlendDelay clears it, while riseUnderTheStopwatch sets and clears
// timeCheck.
void DonutBakingScene::update(float dt) {
  vibration.update(engine());
  stopwatch.update(dt);
}

// Nothing may reach a controller that has gone: the drag rows and late callbacks find no instance.
void DonutBakingScene::onDestroy() {
  // Should another scene object have started before this one is destroyed, instance already points
  // to the newer one and must stay as it is.
  if (instance == this) instance = nullptr;
}

// Fixes the controller type for the steps below. The member hides the kit's function of the same
// name, so the call inside has to be qualified with kit.
void DonutBakingScene::makeDraggable(eng::ObjectRef item, eng::ObjectRef indicator) {
  kit::makeDraggable<DragDonutBakingScene>(item, indicator);
}

// The cover's tap and collider come on only now, with its hint: a tap while its pack was still sliding
// in would take the cover off a moving pack and leave the hint showing for the rest of the scene.
void DonutBakingScene::offerCover(eng::ObjectRef cover, eng::ObjectRef indicator) {
  enableApplianceButton(cover, true);
  setActive(indicator, true);
}

// Shared by the four cover taps, which pass the place where the cover lands. Mind the argument
// order: here the indicator comes before the item, in makeDraggable after it. Both are ObjectRef,
// so the compiler will not notice a swap.
void DonutBakingScene::takeCoverOff(eng::ObjectRef cover, float x, float y, eng::ObjectRef itemIndicator,
                                    eng::ObjectRef item) {
  // Switched off before the slide starts: a second tap during its 0.5 s would begin a second
  // script for the same cover.
  enableApplianceButton(cover, false);
  // The parameters are captured by copy because the closure runs after this function has returned.
  script(*this).moveTo(cover, x, y, 0.5f).call([=, this] {
    // Detached before the pack can be dragged, so that the cover stays where it landed. From here
    // on it no longer moves with the pack, which is why each pouring step sends it out with a
    // MoveX of its own.
    detach(cover);
    makeDraggable(item, itemIndicator);
  });
}

// ---------------------------------------------------------------- 2: the board has left, the bowl comes

void DonutBakingScene::firstObjects() {
  // Cloth first, then the bowl, then the milk, each landing with a small squash in its height. The
  // steps add up to 3 s (0.5 + 0.5 + 0.5 + 3 x 0.2 + 0.5 + 2 x 0.2), and only then can the milk
  // cover be tapped.
  script(*this)
      .moveY(tableCloth, -2.8f, 0.5f)
      .scaleY(tableCloth, 0.8f, 0.5f)
      .moveTo(bowl, -2.89f, -0.06f, 0.5f)
      .scaleY(bowl, 1, 0.2f)
      .scaleY(bowl, 0.85f, 0.2f)
      .scaleY(bowl, 1, 0.2f)
      .moveTo(milk, 4.35f, -1.16f, 0.5f)
      .scaleY(milk, 0.85f, 0.2f)
      .scaleY(milk, 1, 0.2f)
      .call([this] { offerCover(milkCover, milkCoverIndicator); });
}

// ---------------------------------------------------------------- 3, 4: milk

void DonutBakingScene::OnClick_MilkCover() {
  // The hint goes at once, but the milk's own hint and its drag come only when the cover has
  // finished its slide in takeCoverOff.
  setActive(milkCoverIndicator, false);
  play(wrapperCutOff);
  play(fireworks);
  takeCoverOff(milkCover, 1.45f, -2.26f, milkIndicator, milk);
}

// The pattern for milk, yeast, flour and sugar: hide the hint, carry the pack over the bowl, tilt
// it, pour, turn it further, send pack and cover out, bring the next item. The fade of the layer
// in the bowl is the clock of the pour: the particles stop when it completes, here after 2.2 s.
// The sorting order changes only once the milk is over the bowl; the other three packs change
// theirs before they move.
void DonutBakingScene::milkCollison() {
  setActive(milkIndicator, false);
  script(*this)
      .moveTo(milk, -0.67f, 2.55f, 0.5f)
      .call([this] { setSortingOrder(milk, 13); })
      .rotateTo(milk, -15.786f, 0.5f)
      .call([this] {
        // Only the particles are stopped after the fade; the sound is not cut off with them.
        play(milkSound);
        play(milkParticle);
      })
      .together(FadeIn(bowlMilk, 2.2f))
      .call([this] { stop(milkParticle); })
      .rotateTo(milk, -89, 0.5f)
      .together(MoveX(milkCover, 40, 0.5f), Move(milk, 15.05f, -1.07f, 0.5f))
      .call([this] { celebration.play(); })
      .moveTo(yeast, 4.35f, -1.16f, 0.5f)
      .scaleY(yeast, 0.85f, 0.2f)
      .scaleY(yeast, 1, 0.2f)
      .call([this] { offerCover(yeastCover, yeastCoverIndicator); });
}

// ---------------------------------------------------------------- 5, 6: yeast

void DonutBakingScene::OnClick_YeastCover() {
  play(fireworks);
  play(wrapperCutOff);
  setActive(yeastCoverIndicator, false);
  // Same landing place as the milk cover, because the yeast pack comes to rest at the same point,
  // 4.35, -1.16. The flour and sugar packs rest elsewhere, so their covers get other numbers.
  takeCoverOff(yeastCover, 1.45f, -2.26f, yeastIndicator, yeast);
}

void DonutBakingScene::yeastCollison() {
  setActive(yeastIndicator, false);
  // Raised before the first move, so the pack has its pouring order for the whole way to the bowl.
  setSortingOrder(yeast, 20);
  script(*this)
      .moveTo(yeast, -2.34f, 3.02f, 0.5f)
      .rotateTo(yeast, 9.104f, 0.5f)
      .call([this] {
        play(yeastSound);
        play(yeastParticle);
      })
      .together(FadeIn(bowlYeast, 2.5f))
      .call([this] {
        // Here and for the flour the celebration comes as the pour ends; for the milk it waits
        // until the pack has left.
        stop(yeastParticle);
        celebration.play();
      })
      .rotateTo(yeast, -65.517f, 0.5f)
      .together(MoveX(yeastCover, 40, 0.5f), Move(yeast, 21.6f, -1.3f, 0.5f))
      // The flour comes in with no squash.
      .moveTo(flour, 4, -2.1f, 0.5f)
      .call([this] { offerCover(flourCover, flourCoverIndicator); });
}

// ---------------------------------------------------------------- 7, 8: flour

void DonutBakingScene::OnClick_FlourCover() {
  play(fireworks);
  play(wrapperCutOff);
  setActive(flourCoverIndicator, false);
  takeCoverOff(flourCover, 1.18f, -2.29f, flourIndicator, flour);
}

// Poured like the yeast, with the same 2.5 s fade, but the butter follows instead of another
// covered pack, so the script ends in makeDraggable and not in offerCover.
void DonutBakingScene::FlourCollision() {
  setActive(flourIndicator, false);
  setSortingOrder(flour, 20);
  script(*this)
      .moveTo(flour, 0.27f, 2.65f, 0.5f)
      .rotateTo(flour, -5.163f, 0.5f)
      .call([this] {
        // The flour pours with the yeast's sound.
        play(yeastSound);
        play(flourParticle);
      })
      .together(FadeIn(bowlFlour, 2.5f))
      .call([this] {
        stop(flourParticle);
        celebration.play();
      })
      .rotateTo(flour, -87.084f, 0.5f)
      .together(MoveX(flourCover, 40, 0.5f), Move(flour, 26.51f, -0.95f, 0.5f))
      .moveTo(butterBowl, 3.69f, -2.28f, 0.5f)
      // The butter has no cover: it can be dragged as soon as it is there.
      .call([this] { makeDraggable(butterBowl, butterBowlIndicator); });
}

// ---------------------------------------------------------------- 9, 10: butter

void DonutBakingScene::ButterBowlCollision() {
  // No tween tells when the butter has landed, so the rest is timed against the dish's animation
  // by fixed delays. A change to the length of that animation needs new numbers here.
  setActive(butterBowlIndicator, false);
  // The dish's own animation pours the butter; two plops as the pieces land.
  enableAnimator(butterBowl, true);
  // A script of its own, so the sounds run beside the wait for ButterDelay. They play at 3.25 s
  // and 3.95 s (3.25 + 0.7); ButterDelay follows at 4.25 s, 0.3 s after the second, when the
  // animator is switched off.
  script(*this, "ButterSoundHandle").wait(3.25f).call([this] { play(butterSound); }).wait(0.7f).call([this] {
    play(butterSound);
  });
  script(*this).invoke("ButterDelay", 4.25f);
}

// Called by name from ButterBowlCollision. The pieces change parent before the dish is turned and
// moved away; the second argument keeps their world place, so they do not jump. If the bowl is
// missing, the parent becomes null and the pieces stay in the scene without one.
void DonutBakingScene::ButterDelay() {
  // The pieces stay in the mixing bowl when the dish leaves.
  for (eng::ObjectRef piece : {butter1, butter2})
    if (eng::SceneObject* p = piece.get()) p->setParent(bowl.get(), true);
  // Off before the script turns the dish, so that animation and tween do not both drive it.
  enableAnimator(butterBowl, false);
  script(*this)
      .rotateTo(butterBowl, 0, 0.5f)
      .call([this] { celebration.play(); })
      .moveTo(butterBowl, 20, -2.28f, 0.5f)
      .moveTo(sugar, 4.2f, -1.32f, 0.5f)
      .scaleY(sugar, 0.85f, 0.2f)
      .scaleY(sugar, 1, 0.2f)
      .call([this] { offerCover(sugarCover, sugarCoverIndicator); });
}

// ---------------------------------------------------------------- 11, 12: sugar

void DonutBakingScene::OnClick_SugarCover() {
  play(fireworks);
  play(wrapperCutOff);
  setActive(sugarCoverIndicator, false);
  // The last of the four covers; after this one the remaining items, blender and film holder, are
  // draggable as soon as they arrive.
  takeCoverOff(sugarCover, 0.54f, -2.04f, sugarIndicator, sugar);
}

// The shortest pour, 2 s. Its layer is sugarPiece1, which BlenderCollision hides again together
// with butter, flour and yeast.
void DonutBakingScene::SugarCollision() {
  setActive(sugarIndicator, false);
  setSortingOrder(sugar, 20);
  script(*this)
      .moveTo(sugar, -0.73f, 2.32f, 0.5f)
      .rotateTo(sugar, -4.198f, 0.5f)
      .call([this] {
        play(sugarSound);
        play(sugarParticle);
      })
      .together(FadeIn(sugarPiece1, 2))
      .call([this] { stop(sugarParticle); })
      .rotateTo(sugar, -75.178f, 0.5f)
      .call([this] { celebration.play(); })
      .together(MoveX(sugarCover, 40, 0.5f), Move(sugar, 16.78f, -1.32f, 0.5f))
      .moveTo(blender, 4.56f, -0.7f, 0.5f)
      .scaleY(blender, 0.95f, 0.2f)
      .scaleY(blender, 1, 0.2f)
      .call([this] { makeDraggable(blender, blenderIndicator); });
}

// ---------------------------------------------------------------- 13, 14: the hand blender

void DonutBakingScene::BlenderCollision() {
  // The blender stops above the bowl at y 2.25, goes behind it by sorting order, and only then
  // sinks to 1.38. Changing the order after the descent would show the blades in front of the bowl
  // on the way down.
  setActive(blenderIndicator, false);
  script(*this)
      .moveTo(blender, -2.71f, 2.25f, 0.5f)
      .call([this] {
        // Behind the bowl while the blender is in it.
        setSortingOrder(blenderBlade1, 1);
        // One above the first blade, as with 22 and 23 in BlendDelay, so the two keep their order
        // to each other.
        setSortingOrder(blenderBlade2, 2);
      })
      .rotateTo(blender, 0, 0.5f)
      .moveTo(blender, -2.71f, 1.38f, 0.5f)
      .call([this] {
        celebration.play();
        // Vibration, both animations and the sound begin together once the blender is down;
        // BlendDelay ends the vibration and the blender's animation 5 s later.
        vibration.vibrationCheck = true;
        enableAnimator(blender, true);
        enableAnimator(bowl, true);
        // The separate ingredients vanish as the bowl's animation starts. bowlMilk is not in the
        // list and is left as it is.
        for (eng::ObjectRef o : {butter1, butter2, sugarPiece1, bowlFlour, bowlYeast}) setActive(o, false);
        play(blenderSound);
      })
      .invoke("BlendDelay", 5);
}

// The blender's sound is left to end by itself.
void DonutBakingScene::BlendDelay() {
  // Undoes BlenderCollision in stages. Vibration and blender stop at once, but the bowl's animator
  // runs on until the blender has been lifted and moved out, about 6 s in all (5 + 0.5 + 0.5), and
  // is off before the bowl itself is moved.
  vibration.vibrationCheck = false;
  enableAnimator(blender, false);
  script(*this)
      .moveY(blender, 3.2f, 0.5f)
      .call([this] {
        // Brought back to the front only after the lift to y 3.2, when the blades are out of the
        // bowl.
        setSortingOrder(blenderBlade1, 22);
        setSortingOrder(blenderBlade2, 23);
      })
      .moveX(blender, 40, 0.5f)
      .call([this] { enableAnimator(bowl, false); })
      .together(MoveX(tableCloth, 0.5f, 0.5f), MoveX(bowl, 0.42f, 0.5f))
      .call([this] { celebration.play(); })
      .moveTo(wrapHolder, -5.5f, 0, 0.5f)
      .call([this] { makeDraggable(wrapHolder, wrapIndicator); });
}

// ---------------------------------------------------------------- 15, 16, 17: cling film, rising, next

void DonutBakingScene::wrapCollision() {
  // The holder's slide from x -5.5 to 4.04 and the fade of bowlWrap both take 1.5 s, so the film
  // is fully there just as the holder reaches its end. Only when the holder has gone does the
  // stopwatch begin.
  setActive(wrapIndicator, false);
  script(*this)
      .rotateTo(wrapHolder, -14.712f, 0.5f)
      .call([this] { play(wrapSound); })
      .together(MoveX(wrapHolder, 4.04f, 1.5f), FadeIn(bowlWrap, 1.5f))
      .call([this] { celebration.play(); })
      .rotateTo(wrapHolder, 0, 0.5f)
      .moveX(wrapHolder, 40, 0.5f)
      .call([this] { riseUnderTheStopwatch(); });
}

// The stopwatch's 10 s run with the bowl as what changes: the dough rises.
void DonutBakingScene::riseUnderTheStopwatch() {
  // The first closure begins the run and the second ends it. DoughSceneChange is invoked 1.5 s
  // after that, so the next button comes no sooner than 11.5 s (10 + 1.5) after the stopwatch
  // starts.
  kit::stopwatchScript(
      *this, stopwatch.stopWatch, stopwatch.innerImage, 10,
      [this] {
        stopwatch.timeCheck = true;
        play(stopwatch.stopWatchSound);
        // BlendDelay switched this animator off, so it has to be on again for the DoughSwell state
        // to play.
        enableAnimator(bowl, true);
        playState(bowl, "DoughSwell");
      },
      [this] {
        // Flag and ticking sound are taken back here; the bowl's animator stays on.
        stopwatch.timeCheck = false;
        stop(stopwatch.stopWatchSound);
      })
      .invoke("DoughSceneChange", 1.5f);
}

// Reached by name through invoke. Until now none of the steps has shown the next button, so the
// scene is not left by it before the dough has risen.
void DonutBakingScene::DoughSceneChange() {
  play(nextButtonSound);
  setActive(nextButton, true);
}

void DonutBakingScene::OnClick_NextButton() {
  // Two sounds that are easily mixed up: nextButtonSound goes with the button's appearance,
  // normalButtonSound with the tap on it.
  play(normalButtonSound);
  goToNext(engine());
}

}  // namespace game
