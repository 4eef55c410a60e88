// The cake scene's frame: fields, start, per-frame work, intro and level end. The steps are in
// cake_preparation.cpp (milk to the blender), cake_baking.cpp (blender and microwave) and
// cake_decoration.cpp (the three decoration layers).
#include "recipes/cake/cake_baking_scene.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "app/loading_screen.h"
#include "app/scene_index.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "kit/recipe_frame.h"
#include "recipes/cake/drag_cake_baking_scene.h"

namespace game {

namespace {
// A scene name with a pointer to the member it fills. The pairs of one list share a type, which is
// why bindFields has a separate loop for each kind of field.
template <class T>
using Field = std::pair<const char*, T*>;
}  // namespace

// The statics belong to the class and outlive any one controller. onDestroy clears just the
// instance, so this is the place where the three choices go back to 0.
void CakeBakingScene::resetStatics() {
  instance = nullptr;
  finalCakeNumber = 0;
  finalCreamNumber = 0;
  finalSprinkleNumber = 0;
}

// Fills the members from the scene by name. To add a field, put it in the list of its type; the
// string is the key the binder receives, so renaming a member does not require renaming the
// string, but changing the string changes what is looked up.
void CakeBakingScene::bindFields(eng::FieldBinder& b) {
  for (auto [name, field] : std::initializer_list<Field<eng::ObjectRef>>{
           {"bowl", &bowl}, {"milk", &milk}, {"bowlMilk", &bowlMilk}, {"egg1Holder", &egg1Holder},
           {"egg2Holder", &egg2Holder}, {"egg1", &egg1}, {"egg2", &egg2}, {"brokenegg1", &brokenegg1},
           {"brokenegg2", &brokenegg2}, {"bowlEgg1", &bowlEgg1}, {"bowlEgg2", &bowlEgg2}, {"innerEgg1", &innerEgg1},
           {"innerEgg2", &innerEgg2}, {"sugarBowl", &sugarBowl}, {"spoon", &spoon}, {"spoonSugar", &spoonSugar},
           {"bowlSugar", &bowlSugar}, {"flourHolder", &flourHolder}, {"bowlFlour", &bowlFlour},
           {"butterHolder", &butterHolder}, {"butter", &butter}, {"blender", &blender},
           {"blenderButton", &blenderButton}, {"microwave", &microwave}, {"microwaveDoor", &microwaveDoor},
           {"microwaveDoorButton", &microwaveDoorButton}, {"microwaveOnButton", &microwaveOnButton},
           {"microwaveLight", &microwaveLight}, {"microwaveBowl", &microwaveBowl}, {"stopWatch", &stopWatch},
           {"milkIndicator", &milkIndicator}, {"eggIndicator", &eggIndicator},
           {"emptySpoonIndicator", &emptySpoonIndicator}, {"filledSpoonIndicator", &filledSpoonIndicator},
           {"flourIndication", &flourIndication}, {"butterIndication", &butterIndication},
           {"bowlIndication", &bowlIndication}, {"microwaveBowlIndicator", &microwaveBowlIndicator},
           {"blenderButtonIndicator", &blenderButtonIndicator},
           {"microwaveOnButtonIndicator", &microwaveOnButtonIndicator},
           {"microwaveDoorButtonIndicator", &microwaveDoorButtonIndicator},
           {"levelCompletePanel", &levelCompletePanel}, {"instructionHolder", &instructionHolder},
           {"mainBoard", &mainBoard}, {"title", &title}, {"adBg", &adBg}, {"nextButton", &nextButton},
           {"cakeScroller", &cakeScroller}, {"creamScroller", &creamScroller}, {"decorScroller", &decorScroller},
           {"cakeLowerPlate", &cakeLowerPlate}})
    b.object(name, *field);
  b.sprite("blenderButtonOffSprite", blenderButtonOffSprite);
  b.sprite("microwaveOnButtonSprite", microwaveOnButtonSprite);
  b.sprite("microwaveOffButtonSprite", microwaveOffButtonSprite);

  b.integer("eggCounter", eggCounter);
  b.integer("spoonCounter", spoonCounter);
  b.flag("vibrationCheck", vibrationCheck);
  b.flag("timeCheck", timeCheck);
  // Marked Required, unlike the other fields here: its default of 0 would leave the stopwatch
  // countdown with no time to run.
  b.number("remainingTime", remainingTime, eng::FieldBinder::Required);
  b.integer("decorationActivityCounter", decorationActivityCounter);
  b.integer("activeCakeNumber", activeCakeNumber);
  b.integer("activeCreamNumber", activeCreamNumber);

  b.component("innerImage", innerImage);
  b.component("watchText", watchText);
  for (auto [name, field] : std::initializer_list<Field<eng::Ref<eng::ParticleSystem>>>{
           {"milkParticles", &milkParticles}, {"sugarParticles", &sugarParticles},
        {"flourParticles", &flourParticles}, {"confetti", &confetti}, {"decorParticles", &decorParticles},
        {"smokeParticles", &smokeParticles}, {"sparkle", &sparkle}, {"confettiRain", &confettiRain}})
    b.component(name, *field);
  // Position carries meaning in these lists. Shape option 2 shows cakes[2], cakeLowerPart[2] and
  // cakeUpperPart[2], so the entries must be in the same order as well; the length check at the
  // end cannot detect a swapped order.
  for (auto [name, field] : std::initializer_list<Field<std::vector<eng::ObjectRef>>>{
           {"cakes", &cakes}, {"cakeLowerPart", &cakeLowerPart},
                             {"cakeUpperPart", &cakeUpperPart}, {"cakeCreams", &cakeCreams},
                             {"cakeDecoration", &cakeDecoration}})
    b.objects(name, *field);
  for (auto [name, field] : std::initializer_list<Field<std::vector<eng::Ref<eng::Button>>>>{
           {"cakeButtons", &cakeButtons}, {"creamButtons", &creamButtons},
                             {"sprinkleButtons", &sprinkleButtons}})
    b.components(name, *field);
  for (auto [name, field] : std::initializer_list<Field<eng::Ref<eng::AudioSource>>>{
           {"milkSound", &milkSound}, {"eggSound1", &eggSound1}, {"eggSound2", &eggSound2},
        {"spoonInSugar", &spoonInSugar}, {"sugarToBowl", &sugarToBowl}, {"flourInBowl", &flourInBowl},
        {"butterInBowl", &butterInBowl}, {"blenderSound", &blenderSound}, {"microwaveDoorOpen", &microwaveDoorOpen},
        {"microwaveDoorClose", &microwaveDoorClose}, {"microwaveSound", &microwaveSound},
        {"microwaveBeepSound", &microwaveBeepSound}, {"decorCake", &decorCake}, {"decorCream", &decorCream},
        {"decorSprinkle", &decorSprinkle}, {"confettiSound", &confettiSound},
        {"levelCompleteSound", &levelCompleteSound}, {"normalButtonSound", &normalButtonSound},
        {"stopWatchSound", &stopWatchSound}})
    b.component(name, *field);

  // A shape is its whole cake with its lower and upper part: the three lists go together.
  if (cakes.size() != cakeLowerPart.size() || cakes.size() != cakeUpperPart.size())
    b.fail("cakes", "cakes, cakeLowerPart and cakeUpperPart must have the same length");
}

// Maps names to member functions for callers that hold just a string, such as scheduler().invoke.
// The table is built on the first call and shared by later calls and other instances, so the
// returned pointer stays valid after a controller is gone.
const eng::MethodTable* CakeBakingScene::methods() const {
  static const eng::MethodTable t = [] {
    using S = CakeBakingScene;
    // A method that is invoked by name has to be added here under exactly that string.
    // "DecorDelay" and "EggSounds" are absent because they label sequences whose steps are
    // lambdas, not methods.
    eng::MethodTable m;
    m.add("OnClick_BlenderButton", &S::OnClick_BlenderButton);
    m.add("OnClick_MicrowaveDoorButton", &S::OnClick_MicrowaveDoorButton);
    m.add("OnClick_MicrowaveOnButton", &S::OnClick_MicrowaveOnButton);
    m.add("OnClick_DecorationNext", &S::OnClick_DecorationNext);
    m.add("OnClick_CakeOption", &S::OnClick_CakeOption);
    m.add("OnClick_CakeCream", &S::OnClick_CakeCream);
    m.add("OnClick_CakeDecor", &S::OnClick_CakeDecor);
    m.add("LockParticleCheck", &S::LockParticleCheck);
    m.add("OnTap", &S::OnTap);
    m.add("milkCollision", &S::milkCollision);
    m.add("eggCollision", &S::eggCollision);
    m.add("egg2Collision", &S::egg2Collision);
    m.add("spoonCollisionWithSugar", &S::spoonCollisionWithSugar);
    m.add("SpoonCollisionWithBowl", &S::SpoonCollisionWithBowl);
    m.add("flourCollision", &S::flourCollision);
    m.add("ButterCollision", &S::ButterCollision);
    m.add("BowlCollision", &S::BowlCollision);
    m.add("BowlInMicrowave", &S::BowlInMicrowave);
    m.add("InstructionRemove", &S::InstructionRemove);
    // EggBowl1 and EggBowl2 reach the scheduler through crackEgg, which receives the name as a
    // parameter, so a search for invoke calls with these literals does not find them.
    m.add("EggBowl1", &S::EggBowl1);
    m.add("EggBowl2", &S::EggBowl2);
    m.add("MixtureBlended", &S::MixtureBlended);
    m.add("BlenderStopDelay", &S::BlenderStopDelay);
    m.add("DoorDelay", &S::DoorDelay);
    // This name and the next are handed over as strings in the layer table of
    // OnClick_DecorationNext.
    m.add("CreamScrollerAnimOff", &S::CreamScrollerAnimOff);
    m.add("DecorScrollerAnimOff", &S::DecorScrollerAnimOff);
    m.add("LevelComplete", &S::LevelComplete);
    return m;
  }();
  return &t;
}

void CakeBakingScene::awake() { kit::showAdBackground(engine(), adBg); }

void CakeBakingScene::start() {
  kit::liftListenerPause(engine());
  // Set before the intro begins, so the controller can be found by the time the first object
  // becomes draggable.
  instance = this;
  // The time scale is held by the engine and not by this component, so it is put back to 1 before
  // the intro starts.
  engine().setTimeScale(1);
  kit::startInstructionIntro(*this, mainBoard, title);
  LoadingScreen::AdShowCheck = true;
  kit::showBanner();
}

// Both helpers run every frame and receive their switch as an argument. vibrationCheck is on from
// the blender button to MixtureBlended, timeCheck from the stopwatch's onRunning to its onFilled;
// the steps just flip the flags and leave the per-frame work to this method.
void CakeBakingScene::update(float dt) {
  kit::vibrateWhileRunning(engine(), vibrationCheck);
  kit::countDown(dt, timeCheck, remainingTime, watchText);
}

// Nothing may reach a controller that has gone: the drag rows and late callbacks find no instance.
void CakeBakingScene::onDestroy() {
  // The comparison matters if another controller has already run start() and taken the pointer:
  // clearing it unconditionally would cut off the new one.
  if (instance == this) instance = nullptr;
}

// Adds a new controller on every call without looking for an earlier one. The spoon relies on
// this: it gets one for the sugar and another for the bowl. An empty reference is ignored.
void CakeBakingScene::addDragController(eng::ObjectRef o) {
  if (eng::SceneObject* obj = o.get()) obj->add<DragCakeBakingScene>();
}

// Checks the option number that a click handler receives. With a count of 3, options 0 to 2 pass,
// while -1 and 3 are logged with the object's path and refused. The handlers call this before
// changing anything, so a refused click leaves the previous choice standing.
bool CakeBakingScene::validOption(int index, size_t count, const char* what) const {
  if (index >= 0 && static_cast<size_t>(index) < count) return true;
  eng::Log::error(object().path() + ": " + what + " option " + std::to_string(index) + " is not in the scene");
  return false;
}

// ---------------------------------------------------------------- intro and level end

void CakeBakingScene::InstructionRemove() {
  kit::removeInstructionBoard(*this, mainBoard, [this] {
    kit::setActive(instructionHolder, false);
    // The bowl needs 1.2 s and the milk 1 + 0.5 = 1.5 s, so the bowl is already at rest when the
    // milk becomes draggable. If the bowl is made slower, the milk could be dropped while it still
    // moves.
    kit::moveTo(bowl, -2.87f, -0.95f, 1.2f);
    kit::moveTo(milk, 2.95f, -2.03f, 1).onComplete(*this, [this] {
      kit::moveTo(milk, 4.7f, -2.03f, 0.5f).onComplete(*this, [this] {
        addDragController(milk);
        kit::setActive(milkIndicator, true);
      });
    });
  });
}

// Runs by name 3 s after showcase() has brought the plate to its final size.
void CakeBakingScene::LevelComplete() { kit::levelComplete(levelCompleteSound, levelCompletePanel); }

void CakeBakingScene::LockParticleCheck() {
  kit::play(confettiSound);
  kit::play(confetti);
}

void CakeBakingScene::OnTap() {
  kit::play(normalButtonSound);
  // The load takes effect after this frame, so the index written next is the one the loading screen reads.
  engine().loadScene(scene::Loading);
  LoadingScreen::count = scene::MiniGamePuzzle;
}

}  // namespace game
