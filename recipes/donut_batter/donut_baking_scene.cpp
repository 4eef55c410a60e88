// The donut batter's fields, start, per-frame work and steps, in the order the child plays them.
#include "recipes/donut_batter/donut_baking_scene.h"

#include <initializer_list>
#include <utility>

#include "app/loading_screen.h"
#include "app/scene_index.h"
#include "engine/components/animator.h"
#include "engine/components/sprite_renderer.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "recipes/donut_batter/drag_donut_baking_scene.h"
#include "recipes/donut_batter/step_chain.h"

namespace game {

using namespace kit;

namespace {

template <class T>
using Field = std::pair<const char*, T*>;

// The sprite's alpha to 1: a layer poured into the bowl.
eng::TweenHandle fadeIn(eng::ObjectRef o, float seconds) {
  eng::SceneObject* obj = o.get();
  auto* sprite = obj ? obj->get<eng::SpriteRenderer>() : nullptr;
  return sprite ? obj->engine().tweens().fade(*sprite, 1, seconds) : eng::TweenHandle{};
}

void playState(eng::ObjectRef o, const char* state) {
  if (eng::SceneObject* obj = o.get())
    if (auto* a = obj->get<eng::Animator>()) a->play(state);
}

// Parent to none, keeping the world place.
void detach(eng::ObjectRef o) {
  if (eng::SceneObject* obj = o.get()) obj->setParent(nullptr, true);
}

}  // namespace

void DonutBakingScene::bindFields(eng::FieldBinder& b) {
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
                                                                         {"stopWatch", &stopWatch},
                                                                         {"instructionHolder", &instructionHolder},
                                                                         {"mainBoard", &mainBoard},
                                                                         {"title", &title},
                                                                         {"adBg", &adBg},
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
  b.component("innerImage", innerImage);
  b.component("watchText", watchText);
  for (auto [name, field] :
       std::initializer_list<Field<eng::Ref<eng::ParticleSystem>>>{{"milkParticle", &milkParticle},
                                                                   {"yeastParticle", &yeastParticle},
                                                                   {"flourParticle", &flourParticle},
                                                                   {"sugarParticle", &sugarParticle},
                                                                   {"fireworks", &fireworks},
                                                                   {"confetti", &confetti}})
    b.component(name, *field);
  for (auto [name, field] :
       std::initializer_list<Field<eng::Ref<eng::AudioSource>>>{{"wrapperCutOff", &wrapperCutOff},
                                                                {"milkSound", &milkSound},
                                                                {"yeastSound", &yeastSound},
                                                                {"butterSound", &butterSound},
                                                                {"blenderSound", &blenderSound},
                                                                {"wrapSound", &wrapSound},
                                                                {"confettiSound", &confettiSound},
                                                                {"normalButtonSound", &normalButtonSound},
                                                                {"sugarSound", &sugarSound},
                                                                {"stopWatchSound", &stopWatchSound},
                                                                {"nextButtonSound", &nextButtonSound}})
    b.component(name, *field);
  b.number("remainingTime", remainingTime, eng::FieldBinder::Required);
  b.flag("timeCheck", timeCheck);
  b.flag("vibrationCheck", vibrationCheck);
}

const eng::MethodTable* DonutBakingScene::methods() const {
  static const eng::MethodTable t = [] {
    using S = DonutBakingScene;
    eng::MethodTable m;
    m.add("InstructionRemove", &S::InstructionRemove);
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

void DonutBakingScene::awake() { showAdBackground(engine(), adBg); }

void DonutBakingScene::start() {
  liftListenerPause(engine());
  instance = this;
  engine().setTimeScale(1);
  showBanner();
  startInstructionIntro(*this, mainBoard, title);
}

void DonutBakingScene::update(float dt) {
  vibrateWhileRunning(engine(), vibrationCheck);
  countDown(dt, timeCheck, remainingTime, watchText);
}

// Nothing may reach a controller that has gone: the drag rows and late callbacks find no instance.
void DonutBakingScene::onDestroy() {
  if (instance == this) instance = nullptr;
}

void DonutBakingScene::addDragController(eng::ObjectRef item) {
  if (eng::SceneObject* o = item.get()) o->add<DragDonutBakingScene>();
}

void DonutBakingScene::bringIn(eng::ObjectRef item, float x, float y, float squash, std::function<void()> then) {
  StepChain c = chain(*this);
  c.then([=] { return moveTo(item, x, y, 0.5f); });
  if (squash != 1) {
    c.then([=] { return scaleY(item, squash, 0.2f); });
    c.then([=] { return scaleY(item, 1, 0.2f); });
  }
  c.then([then] {
     then();
     return eng::TweenHandle{};
   }).run();
}

// The cover's tap and collider come on only now, with its hint: a tap while its pack was still sliding
// in would take the cover off a moving pack and leave the hint showing for the rest of the scene.
void DonutBakingScene::offerCover(eng::ObjectRef cover, eng::ObjectRef indicator) {
  enableApplianceButton(cover, true);
  setActive(indicator, true);
}

void DonutBakingScene::takeCoverOff(eng::ObjectRef cover, float x, float y, eng::ObjectRef itemIndicator,
                                    eng::ObjectRef item) {
  enableApplianceButton(cover, false);
  chain(*this)
      .then([=] { return moveTo(cover, x, y, 0.5f); })
      .then([=, this] {
        detach(cover);
        setActive(itemIndicator, true);
        addDragController(item);
        return eng::TweenHandle{};
      })
      .run();
}

// ---------------------------------------------------------------- 2: the board leaves, the bowl comes

void DonutBakingScene::InstructionRemove() {
  removeInstructionBoard(*this, mainBoard, [this] {
    setActive(instructionHolder, false);
    chain(*this)
        .then([this] { return moveY(tableCloth, -2.8f, 0.5f); })
        .then([this] { return scaleY(tableCloth, 0.8f, 0.5f); })
        .then([this] { return moveTo(bowl, -2.89f, -0.06f, 0.5f); })
        .then([this] { return scaleY(bowl, 1, 0.2f); })
        .then([this] { return scaleY(bowl, 0.85f, 0.2f); })
        .then([this] { return scaleY(bowl, 1, 0.2f); })
        .then([this] {
          bringIn(milk, 4.35f, -1.16f, 0.85f, [this] { offerCover(milkCover, milkCoverIndicator); });
          return eng::TweenHandle{};
        })
        .run();
  });
}

// ---------------------------------------------------------------- 3, 4: milk

void DonutBakingScene::OnClick_MilkCover() {
  setActive(milkCoverIndicator, false);
  play(wrapperCutOff);
  play(fireworks);
  takeCoverOff(milkCover, 1.45f, -2.26f, milkIndicator, milk);
}

void DonutBakingScene::milkCollison() {
  setActive(milkIndicator, false);
  chain(*this)
      .then([this] { return moveTo(milk, -0.67f, 2.55f, 0.5f); })
      .then([this] {
        setSortingOrder(milk, 13);
        return rotateTo(milk, -15.786f, 0.5f);
      })
      .then([this] {
        play(milkSound);
        play(milkParticle);
        return fadeIn(bowlMilk, 2.2f);
      })
      .then([this] {
        stop(milkParticle);
        return rotateTo(milk, -89, 0.5f);
      })
      .then([this] {
        moveX(milkCover, 40, 0.5f);
        return moveTo(milk, 15.05f, -1.07f, 0.5f);
      })
      .then([this] {
        celebrate(confetti, confettiSound);
        bringIn(yeast, 4.35f, -1.16f, 0.85f, [this] { offerCover(yeastCover, yeastCoverIndicator); });
        return eng::TweenHandle{};
      })
      .run();
}

// ---------------------------------------------------------------- 5, 6: yeast

void DonutBakingScene::OnClick_YeastCover() {
  play(fireworks);
  play(wrapperCutOff);
  setActive(yeastCoverIndicator, false);
  takeCoverOff(yeastCover, 1.45f, -2.26f, yeastIndicator, yeast);
}

void DonutBakingScene::yeastCollison() {
  setActive(yeastIndicator, false);
  setSortingOrder(yeast, 20);
  chain(*this)
      .then([this] { return moveTo(yeast, -2.34f, 3.02f, 0.5f); })
      .then([this] { return rotateTo(yeast, 9.104f, 0.5f); })
      .then([this] {
        play(yeastSound);
        play(yeastParticle);
        return fadeIn(bowlYeast, 2.5f);
      })
      .then([this] {
        stop(yeastParticle);
        celebrate(confetti, confettiSound);
        return rotateTo(yeast, -65.517f, 0.5f);
      })
      .then([this] {
        moveX(yeastCover, 40, 0.5f);
        return moveTo(yeast, 21.6f, -1.3f, 0.5f);
      })
      .then([this] {
        // The flour comes in with no squash.
        bringIn(flour, 4, -2.1f, 1, [this] { offerCover(flourCover, flourCoverIndicator); });
        return eng::TweenHandle{};
      })
      .run();
}

// ---------------------------------------------------------------- 7, 8: flour

void DonutBakingScene::OnClick_FlourCover() {
  play(fireworks);
  play(wrapperCutOff);
  setActive(flourCoverIndicator, false);
  takeCoverOff(flourCover, 1.18f, -2.29f, flourIndicator, flour);
}

void DonutBakingScene::FlourCollision() {
  setActive(flourIndicator, false);
  setSortingOrder(flour, 20);
  chain(*this)
      .then([this] { return moveTo(flour, 0.27f, 2.65f, 0.5f); })
      .then([this] { return rotateTo(flour, -5.163f, 0.5f); })
      .then([this] {
        // The flour pours with the yeast's sound.
        play(yeastSound);
        play(flourParticle);
        return fadeIn(bowlFlour, 2.5f);
      })
      .then([this] {
        stop(flourParticle);
        celebrate(confetti, confettiSound);
        return rotateTo(flour, -87.084f, 0.5f);
      })
      .then([this] {
        moveX(flourCover, 40, 0.5f);
        return moveTo(flour, 26.51f, -0.95f, 0.5f);
      })
      .then([this] {
        // The butter has no cover: it can be dragged as soon as it is there.
        bringIn(butterBowl, 3.69f, -2.28f, 1, [this] {
          setActive(butterBowlIndicator, true);
          addDragController(butterBowl);
        });
        return eng::TweenHandle{};
      })
      .run();
}

// ---------------------------------------------------------------- 9, 10: butter

void DonutBakingScene::ButterBowlCollision() {
  setActive(butterBowlIndicator, false);
  // The dish's own animation pours the butter; two plops as the pieces land.
  enableAnimator(butterBowl, true);
  engine()
      .scheduler()
      .start(*this, "ButterSoundHandle")
      .wait(3.25f)
      .call([this] { play(butterSound); })
      .wait(0.7f)
      .call([this] { play(butterSound); });
  engine().scheduler().invoke(*this, "ButterDelay", 4.25f);
}

void DonutBakingScene::ButterDelay() {
  // The pieces stay in the mixing bowl when the dish leaves.
  for (eng::ObjectRef piece : {butter1, butter2})
    if (eng::SceneObject* p = piece.get()) p->setParent(bowl.get(), true);
  enableAnimator(butterBowl, false);
  chain(*this)
      .then([this] { return rotateTo(butterBowl, 0, 0.5f); })
      .then([this] {
        celebrate(confetti, confettiSound);
        return moveTo(butterBowl, 20, -2.28f, 0.5f);
      })
      .then([this] {
        bringIn(sugar, 4.2f, -1.32f, 0.85f, [this] { offerCover(sugarCover, sugarCoverIndicator); });
        return eng::TweenHandle{};
      })
      .run();
}

// ---------------------------------------------------------------- 11, 12: sugar

void DonutBakingScene::OnClick_SugarCover() {
  play(fireworks);
  play(wrapperCutOff);
  setActive(sugarCoverIndicator, false);
  takeCoverOff(sugarCover, 0.54f, -2.04f, sugarIndicator, sugar);
}

void DonutBakingScene::SugarCollision() {
  setActive(sugarIndicator, false);
  setSortingOrder(sugar, 20);
  chain(*this)
      .then([this] { return moveTo(sugar, -0.73f, 2.32f, 0.5f); })
      .then([this] { return rotateTo(sugar, -4.198f, 0.5f); })
      .then([this] {
        play(sugarSound);
        play(sugarParticle);
        return fadeIn(sugarPiece1, 2);
      })
      .then([this] {
        stop(sugarParticle);
        return rotateTo(sugar, -75.178f, 0.5f);
      })
      .then([this] {
        celebrate(confetti, confettiSound);
        moveX(sugarCover, 40, 0.5f);
        return moveTo(sugar, 16.78f, -1.32f, 0.5f);
      })
      .then([this] {
        bringIn(blender, 4.56f, -0.7f, 0.95f, [this] {
          addDragController(blender);
          setActive(blenderIndicator, true);
        });
        return eng::TweenHandle{};
      })
      .run();
}

// ---------------------------------------------------------------- 13, 14: the hand blender

void DonutBakingScene::BlenderCollision() {
  setActive(blenderIndicator, false);
  chain(*this)
      .then([this] { return moveTo(blender, -2.71f, 2.25f, 0.5f); })
      .then([this] {
        // Behind the bowl while the blender is in it.
        setSortingOrder(blenderBlade1, 1);
        setSortingOrder(blenderBlade2, 2);
        return rotateTo(blender, 0, 0.5f);
      })
      .then([this] { return moveTo(blender, -2.71f, 1.38f, 0.5f); })
      .then([this] {
        celebrate(confetti, confettiSound);
        vibrationCheck = true;
        enableAnimator(blender, true);
        enableAnimator(bowl, true);
        for (eng::ObjectRef o : {butter1, butter2, sugarPiece1, bowlFlour, bowlYeast}) setActive(o, false);
        play(blenderSound);
        engine().scheduler().invoke(*this, "BlendDelay", 5);
        return eng::TweenHandle{};
      })
      .run();
}

// The blender's sound is left to end by itself.
void DonutBakingScene::BlendDelay() {
  vibrationCheck = false;
  enableAnimator(blender, false);
  chain(*this)
      .then([this] { return moveY(blender, 3.2f, 0.5f); })
      .then([this] {
        setSortingOrder(blenderBlade1, 22);
        setSortingOrder(blenderBlade2, 23);
        return moveX(blender, 40, 0.5f);
      })
      .then([this] {
        enableAnimator(bowl, false);
        moveX(tableCloth, 0.5f, 0.5f);
        return moveX(bowl, 0.42f, 0.5f);
      })
      .then([this] {
        celebrate(confetti, confettiSound);
        return moveTo(wrapHolder, -5.5f, 0, 0.5f);
      })
      .then([this] {
        addDragController(wrapHolder);
        setActive(wrapIndicator, true);
        return eng::TweenHandle{};
      })
      .run();
}

// ---------------------------------------------------------------- 15, 16, 17: cling film, rising, next

void DonutBakingScene::wrapCollision() {
  setActive(wrapIndicator, false);
  chain(*this)
      .then([this] { return rotateTo(wrapHolder, -14.712f, 0.5f); })
      .then([this] {
        play(wrapSound);
        moveX(wrapHolder, 4.04f, 1.5f);
        return fadeIn(bowlWrap, 1.5f);
      })
      .then([this] {
        celebrate(confetti, confettiSound);
        return rotateTo(wrapHolder, 0, 0.5f);
      })
      .then([this] { return moveX(wrapHolder, 40, 0.5f); })
      .then([this] {
        StopwatchRun run;
        run.stopWatch = stopWatch;
        run.innerImage = innerImage;
        run.runLength = 10;
        run.onRunning = [this] {
          timeCheck = true;
          play(stopWatchSound);
          enableAnimator(bowl, true);
          playState(bowl, "DoughSwell");
        };
        run.onFilled = [this] {
          timeCheck = false;
          stop(stopWatchSound);
        };
        run.onAway = [this] { engine().scheduler().invoke(*this, "DoughSceneChange", 1.5f); };
        startStopwatchRun(*this, run);
        return eng::TweenHandle{};
      })
      .run();
}

void DonutBakingScene::DoughSceneChange() {
  play(nextButtonSound);
  setActive(nextButton, true);
}

void DonutBakingScene::OnClick_NextButton() {
  play(normalButtonSound);
  // The load takes effect after this frame, so the index written next is the one the loading screen reads.
  engine().loadScene(scene::Loading);
  LoadingScreen::count = scene::DonutDough;
}

}  // namespace game
