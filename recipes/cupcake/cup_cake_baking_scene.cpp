// The cupcake scene's frame: fields, start, per-frame work, intro and level end. The steps are in
// cupcake_preparation.cpp (wrappers, milk, flour, eggs, sugar, butter, the bowl to the mixer),
// cupcake_baking.cpp (mixer, spoon, tray and microwave) and cupcake_decoration.cpp (the three layers).
#include "recipes/cupcake/cup_cake_baking_scene.h"

#include <initializer_list>
#include <utility>

#include "app/loading_screen.h"
#include "app/scene_index.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "recipes/cupcake/drag_cup_cake_baking_scene.h"

namespace game {

namespace {
template <class T>
using Field = std::pair<const char*, T*>;
}  // namespace

void cupCakeBakingScene::resetStatics() {
  instance = nullptr;
  finalSheetNumber = 0;
  finalCreamNumber = 0;
  finalSprinkleNumber = 0;
}

void cupCakeBakingScene::bindFields(eng::FieldBinder& b) {
  for (auto [name, field] : std::initializer_list<Field<eng::ObjectRef>>{
           {"tableCloth", &tableCloth}, {"bowl", &bowl}, {"milk", &milk}, {"milkCover", &milkCover},
           {"bowlMilk", &bowlMilk}, {"flour", &flour}, {"flourCover", &flourCover}, {"bowlFlour", &bowlFlour},
           {"eggBowl", &eggBowl}, {"egg1", &egg1}, {"egg2", &egg2}, {"bowlEgg1", &bowlEgg1}, {"bowlEgg2", &bowlEgg2},
           {"brokenEggSprite1", &brokenEggSprite1}, {"brokenEggSprite2", &brokenEggSprite2}, {"sugar", &sugar},
           {"sugarCover", &sugarCover}, {"sugar1", &sugar1}, {"butterBowl", &butterBowl}, {"butter1", &butter1},
           {"butter2", &butter2}, {"spoon", &spoon}, {"spoonBatter", &spoonBatter}, {"batter1", &batter1},
           {"batter2", &batter2}, {"batter3", &batter3}, {"cupCakeTray", &cupCakeTray}, {"blender", &blender},
           {"blenderButton", &blenderButton}, {"microwave", &microwave}, {"microwaveDoorButton", &microwaveDoorButton},
           {"microwaveButton", &microwaveButton}, {"microwaveDoor", &microwaveDoor}, {"microwaveLight", &microwaveLight},
           {"stopWatch", &stopWatch}, {"milkCoverIndicator", &milkCoverIndicator}, {"milkIndicator", &milkIndicator},
           {"flourCoverIndicator", &flourCoverIndicator}, {"flourIndicator", &flourIndicator},
           {"egg1Indicator", &egg1Indicator}, {"egg2Indicator", &egg2Indicator},
           {"sugarCoverIndicator", &sugarCoverIndicator}, {"sugarIndicator", &sugarIndicator},
           {"butterBowlIndicator", &butterBowlIndicator}, {"bowlIndicator", &bowlIndicator},
           {"blenderButtonIndicator", &blenderButtonIndicator}, {"spoonIndicator1", &spoonIndicator1},
           {"spoonIndicator2", &spoonIndicator2}, {"trayIndicator", &trayIndicator},
           {"microwaveDoorButtonIndicator", &microwaveDoorButtonIndicator},
           {"microwaveButtonIndicator", &microwaveButtonIndicator}, {"levelCompletePanel", &levelCompletePanel},
           {"instructionHolder", &instructionHolder}, {"mainBoard", &mainBoard}, {"title", &title}, {"adBg", &adBg},
           {"nextButton", &nextButton}, {"cupCake", &cupCake}, {"cupCakeSheet", &cupCakeSheet},
           {"cupCakeCream", &cupCakeCream}, {"cupCakeDecor", &cupCakeDecor}, {"sheetScroller", &sheetScroller},
           {"creamScroller", &creamScroller}, {"sprinkleScroller", &sprinkleScroller}})
    b.object(name, *field);
  b.objects("CupCakeBatterNew", CupCakeBatterNew);
  for (auto [name, field] : std::initializer_list<Field<int>>{
           {"blenderOn", &blenderOn}, {"blenderOff", &blenderOff}, {"microwaveOn", &microwaveOn},
           {"microwaveOff", &microwaveOff}})
    b.sprite(name, *field);
  for (auto [name, field] : std::initializer_list<Field<std::vector<int>>>{
           {"cupCakeSheetSprites", &cupCakeSheetSprites}, {"cupCakeCreamSprites", &cupCakeCreamSprites},
           {"cupCakeDecorSprites", &cupCakeDecorSprites}})
    b.sprites(name, *field);

  b.integer("eggCounter", eggCounter);
  b.integer("spoonCounter", spoonCounter);
  b.flag("vibrationCheck", vibrationCheck);
  b.flag("timeCheck", timeCheck);
  b.number("remainingTime", remainingTime, eng::FieldBinder::Required);
  b.integer("decorationActivityCounter", decorationActivityCounter);

  b.component("innerImage", innerImage);
  b.component("watchText", watchText);
  for (auto [name, field] : std::initializer_list<Field<eng::Ref<eng::ParticleSystem>>>{
           {"milkParticles", &milkParticles}, {"flourParticles", &flourParticles}, {"sugarParticles", &sugarParticles},
           {"spoonParticles", &spoonParticles}, {"confetti", &confetti}, {"fireworks", &fireworks},
           {"smokeParticle", &smokeParticle}, {"sparkle", &sparkle}, {"confettiRain", &confettiRain}})
    b.component(name, *field);
  for (auto [name, field] : std::initializer_list<Field<std::vector<eng::Ref<eng::Button>>>>{
           {"sheetButtons", &sheetButtons}, {"creamButtons", &creamButtons}, {"sprinkleButtons", &sprinkleButtons}})
    b.components(name, *field);
  for (auto [name, field] : std::initializer_list<Field<eng::Ref<eng::AudioSource>>>{
           {"wrapperCutOut", &wrapperCutOut}, {"milkSound", &milkSound}, {"flourSound", &flourSound},
           {"eggSound1", &eggSound1}, {"eggSound2", &eggSound2}, {"sugarSound", &sugarSound},
           {"butterSound", &butterSound}, {"blenderSound", &blenderSound}, {"cupcakeBatterSound", &cupcakeBatterSound},
           {"batterToTraySound", &batterToTraySound}, {"microwaveDoorOpen", &microwaveDoorOpen},
           {"microwaveDoorClose", &microwaveDoorClose}, {"microwaveSound", &microwaveSound},
           {"microwaveBeepSound", &microwaveBeepSound}, {"decorSheet", &decorSheet}, {"decorCream", &decorCream},
           {"decorSprinkle", &decorSprinkle}, {"confettiSound", &confettiSound},
           {"levelCompleteSound", &levelCompleteSound}, {"normalButtonSound", &normalButtonSound},
           {"stopWatchSound", &stopWatchSound}})
    b.component(name, *field);

  // Every option button of a layer shows one of the layer's sprites.
  if (sheetButtons.size() > cupCakeSheetSprites.size() || creamButtons.size() > cupCakeCreamSprites.size() ||
      sprinkleButtons.size() > cupCakeDecorSprites.size())
    b.fail("sheetButtons", "a layer has more option buttons than sprites");
}

const eng::MethodTable* cupCakeBakingScene::methods() const {
  static const eng::MethodTable t = [] {
    using S = cupCakeBakingScene;
    eng::MethodTable m;
    m.add("OnClick_MilkCover", &S::OnClick_MilkCover);
    m.add("OnClick_FlourCover", &S::OnClick_FlourCover);
    m.add("OnClick_SugarCover", &S::OnClick_SugarCover);
    m.add("OnClick_BlenderButton", &S::OnClick_BlenderButton);
    m.add("OnClick_MicrowaveDoorButton", &S::OnClick_MicrowaveDoorButton);
    m.add("OnClick_MicrowaveOnButton", &S::OnClick_MicrowaveOnButton);
    m.add("OnClick_DecorationNext", &S::OnClick_DecorationNext);
    m.add("OnClick_CupCakeSheet", &S::OnClick_CupCakeSheet);
    m.add("OnClick_CupCakeCream", &S::OnClick_CupCakeCream);
    m.add("OnClick_CupCakeDecor", &S::OnClick_CupCakeDecor);
    m.add("LockParticleCheck", &S::LockParticleCheck);
    m.add("OnTap", &S::OnTap);
    m.add("milkCollision", &S::milkCollision);
    m.add("flourCollision", &S::flourCollision);
    m.add("Egg1Collision", &S::Egg1Collision);
    m.add("Egg2Collision", &S::Egg2Collision);
    m.add("sugarCollision", &S::sugarCollision);
    m.add("OnButterBowlCollision", &S::OnButterBowlCollision);
    m.add("BowlCollision", &S::BowlCollision);
    m.add("SpoonCollision1", &S::SpoonCollision1);
    m.add("SpoonCollision2", &S::SpoonCollision2);
    m.add("OnTrayCollision", &S::OnTrayCollision);
    m.add("InstructionRemove", &S::InstructionRemove);
    m.add("Egg1Delay", &S::Egg1Delay);
    m.add("Egg2Delay", &S::Egg2Delay);
    m.add("ButterAnimationDelay", &S::ButterAnimationDelay);
    m.add("BlenderOff", &S::BlenderOff);
    m.add("DoorDelay", &S::DoorDelay);
    m.add("CreamAnimatorOff", &S::CreamAnimatorOff);
    m.add("SprinkleAnimatorOff", &S::SprinkleAnimatorOff);
    m.add("LevelComplete", &S::LevelComplete);
    return m;
  }();
  return &t;
}

void cupCakeBakingScene::awake() { kit::showAdBackground(engine(), adBg); }

// Unlike the cake, the cupcake leaves the loading screen's advertisement switch alone, and the banner
// shows before the instruction board comes in.
void cupCakeBakingScene::start() {
  kit::liftListenerPause(engine());
  instance = this;
  engine().setTimeScale(1);
  kit::showBanner();
  kit::startInstructionIntro(*this, mainBoard, title);
}

void cupCakeBakingScene::update(float dt) {
  kit::vibrateWhileRunning(engine(), vibrationCheck);
  kit::countDown(dt, timeCheck, remainingTime, watchText);
}

// Nothing may reach a controller that has gone: the drag rows and late callbacks find no instance.
void cupCakeBakingScene::onDestroy() {
  if (instance == this) instance = nullptr;
}

void cupCakeBakingScene::celebrate() { kit::celebrate(confetti, confettiSound); }

void cupCakeBakingScene::addDragController(eng::ObjectRef o) {
  if (eng::SceneObject* obj = o.get()) obj->add<DragCupCakeBakingScene>();
}

void cupCakeBakingScene::LevelComplete() { kit::levelComplete(levelCompleteSound, levelCompletePanel); }

void cupCakeBakingScene::LockParticleCheck() {
  kit::play(confettiSound);
  kit::play(confetti);
}

void cupCakeBakingScene::OnTap() {
  // The load takes effect after this frame, so the index written last is the one the loading screen reads.
  engine().loadScene(scene::Loading);
  kit::play(normalButtonSound);
  LoadingScreen::count = scene::MiniGameMatchSame;
}

}  // namespace game
