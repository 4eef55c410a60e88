// The cake scene's fields, start and per-frame work. The frame (intro, stopwatch, decoration stage, level
// end, ...) is the kit's; the steps are in cake_preparation.cpp (milk to the blender), cake_baking.cpp
// (blender and microwave) and cake_decoration.cpp (the three decoration layers).
#include "recipes/cake/cake_baking_scene.h"

#include <initializer_list>
#include <utility>

#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "kit/drag_table_check.h"
#include "kit/recipe_frame.h"
#include "recipes/cake/drag_cake_baking_scene.h"

namespace game {

namespace {
// Connects the cake controller to the engine: bindFields fills its members from named scene
// fields, methods gives the table that pairs step names with member functions, and the life-cycle
// calls start and end the scene. Binding has to come before start, because the intro's callback
// already moves bound objects. start publishes the controller in `instance` and hands control to
// the intro; from there the steps lead on to one another, while update drives only the vibration
// and the stopwatch. The alias pairs a field's name with a pointer to its member, so one loop can
// bind many fields of a type.
template <class T>
using Field = std::pair<const char*, T*>;
}  // namespace

// Clears only the controller pointer. The three final choices are references into theRun, so they
// keep their values for the party scene.
void CakeBakingScene::resetStatics() { instance = nullptr; }

// The kit parts bind their own fields first, then the scene's fields follow grouped by type. The
// length check stands last because it needs the cake lists already filled.
void CakeBakingScene::bindFields(eng::FieldBinder& b) {
  kit::checkDragTable<DragCakeBakingScene>(engine(), b);
  ad.bind(b);
  intro.bind(b);
  celebration.bind(b);
  vibration.bind(b);
  stopwatch.bind(b);
  decoration.bind(*this, b, "normalButtonSound");
  levelEnd.bind(b);
  // An appliance button takes two fields, the button and its hint, since the steps switch the two
  // separately: the blender's hint is hidden on a click while the button stays and changes its
  // picture.
  blenderButton.bind(b, "blenderButton", "blenderButtonIndicator");
  microwaveDoorButton.bind(b, "microwaveDoorButton", "microwaveDoorButtonIndicator");
  microwaveOnButton.bind(b, "microwaveOnButton", "microwaveOnButtonIndicator");

  // The pairs hold addresses of this object's members, so b.object writes straight into them. A
  // new object member needs a row here as well as its declaration, or it stays an empty reference.
  for (auto [name, field] :
       std::initializer_list<Field<eng::ObjectRef>>{{"bowl", &bowl},
                                                    {"milk", &milk},
                                                    {"bowlMilk", &bowlMilk},
                                                    {"egg1Holder", &egg1Holder},
                                                    {"egg2Holder", &egg2Holder},
                                                    {"egg1", &egg1},
                                                    {"egg2", &egg2},
                                                    {"brokenegg1", &brokenegg1},
                                                    {"brokenegg2", &brokenegg2},
                                                    {"bowlEgg1", &bowlEgg1},
                                                    {"bowlEgg2", &bowlEgg2},
                                                    {"innerEgg1", &innerEgg1},
                                                    {"innerEgg2", &innerEgg2},
                                                    {"sugarBowl", &sugarBowl},
                                                    {"spoon", &spoon},
                                                    {"spoonSugar", &spoonSugar},
                                                    {"bowlSugar", &bowlSugar},
                                                    {"flourHolder", &flourHolder},
                                                    {"bowlFlour", &bowlFlour},
                                                    {"butterHolder", &butterHolder},
                                                    {"butter", &butter},
                                                    {"blender", &blender},
                                                    {"microwave", &microwave},
                                                    {"microwaveDoor", &microwaveDoor},
                                                    {"microwaveLight", &microwaveLight},
                                                    {"microwaveBowl", &microwaveBowl},
                                                    {"milkIndicator", &milkIndicator},
                                                    {"eggIndicator", &eggIndicator},
                                                    {"emptySpoonIndicator", &emptySpoonIndicator},
                                                    {"filledSpoonIndicator", &filledSpoonIndicator},
                                                    {"flourIndication", &flourIndication},
                                                    {"butterIndication", &butterIndication},
                                                    {"bowlIndication", &bowlIndication},
                                                    {"microwaveBowlIndicator", &microwaveBowlIndicator},
                                                    {"cakeLowerPlate", &cakeLowerPlate}})
    b.object(name, *field);
  // Sprite numbers are -1 until bound. The blender's is shown once it is pressed; the microwave's
  // pair is swapped when baking starts and again when the stopwatch script has ended.
  b.sprite("blenderButtonOffSprite", blenderButtonOffSprite);
  b.sprite("microwaveOnButtonSprite", microwaveOnButtonSprite);
  b.sprite("microwaveOffButtonSprite", microwaveOffButtonSprite);

  // These two tell the first use of a thing from its second. eggCounter is 0 for the first egg and
  // becomes 1 just before the second can be dragged; spoonCounter becomes 1 once the empty spoon
  // is dropped on the sugar.
  b.integer("eggCounter", eggCounter);
  b.integer("spoonCounter", spoonCounter);
  // An index into cakes, set by the shape choice and read by the cream and decoration steps to
  // squash the right cake.
  b.integer("activeCakeNumber", activeCakeNumber);
  b.integer("activeCreamNumber", activeCreamNumber);

  for (auto [name, field] :
       std::initializer_list<Field<eng::Ref<eng::ParticleSystem>>>{{"milkParticles", &milkParticles},
                                                                   {"sugarParticles", &sugarParticles},
                                                                   {"flourParticles", &flourParticles},
                                                                   {"decorParticles", &decorParticles},
                                                                   {"smokeParticles", &smokeParticles},
                                                                   {"sparkle", &sparkle},
                                                                   {"confettiRain", &confettiRain}})
    b.component(name, *field);
  // Order matters in these lists: an option's index picks the entry at the same position. The
  // shape step checks its index against cakeLowerPart only, so with 4 lower parts but 3 cakes,
  // index 3 would pass and find an empty reference in cakes; hence the length check below.
  for (auto [name, field] :
       std::initializer_list<Field<std::vector<eng::ObjectRef>>>{{"cakes", &cakes},
                                                                 {"cakeLowerPart", &cakeLowerPart},
                                                                 {"cakeUpperPart", &cakeUpperPart},
                                                                 {"cakeCreams", &cakeCreams},
                                                                 {"cakeDecoration", &cakeDecoration}})
    b.objects(name, *field);
  for (auto [name, field] :
       std::initializer_list<Field<eng::Ref<eng::AudioSource>>>{{"milkSound", &milkSound},
                                                                {"eggSound1", &eggSound1},
                                                                {"eggSound2", &eggSound2},
                                                                {"spoonInSugar", &spoonInSugar},
                                                                {"sugarToBowl", &sugarToBowl},
                                                                {"flourInBowl", &flourInBowl},
                                                                {"butterInBowl", &butterInBowl},
                                                                {"blenderSound", &blenderSound},
                                                                {"microwaveDoorOpen", &microwaveDoorOpen},
                                                                {"microwaveDoorClose", &microwaveDoorClose},
                                                                {"microwaveSound", &microwaveSound},
                                                                {"microwaveBeepSound", &microwaveBeepSound},
                                                                {"decorCake", &decorCake},
                                                                {"decorCream", &decorCream},
                                                                {"decorSprinkle", &decorSprinkle}})
    b.component(name, *field);

  // A shape is its whole cake with its lower and upper part: the three lists go together.
  if (cakes.size() != cakeLowerPart.size() || cakes.size() != cakeUpperPart.size())
    b.fail("cakes", "cakes, cakeLowerPart and cakeUpperPart must have the same length");
}

const eng::MethodTable* CakeBakingScene::methods() const {
  // Built once, on the first call, and shared by every instance. That works because the rows hold
  // member pointers and no object.
  static const eng::MethodTable t = [] {
    using S = CakeBakingScene;
    eng::MethodTable m;
    kit::addOperations(m, &S::intro);
    kit::addOperations(m, &S::celebration);
    kit::addOperations(m, &S::decoration);
    kit::addOperations(m, &S::levelEnd);
    m.add("OnClick_BlenderButton", &S::OnClick_BlenderButton);
    m.add("OnClick_MicrowaveDoorButton", &S::OnClick_MicrowaveDoorButton);
    m.add("OnClick_MicrowaveOnButton", &S::OnClick_MicrowaveOnButton);
    // The option handlers take the chosen index, unlike the other rows. Their names also stand in
    // kDecorationLayers, so a rename has to change both.
    m.add("OnClick_CakeOption", &S::OnClick_CakeOption);
    m.add("OnClick_CakeCream", &S::OnClick_CakeCream);
    m.add("OnClick_CakeDecor", &S::OnClick_CakeDecor);
    // The keys repeat the methods' spelling exactly, mixed capitals included.
    m.add("milkCollision", &S::milkCollision);
    m.add("eggCollision", &S::eggCollision);
    m.add("egg2Collision", &S::egg2Collision);
    m.add("spoonCollisionWithSugar", &S::spoonCollisionWithSugar);
    m.add("SpoonCollisionWithBowl", &S::SpoonCollisionWithBowl);
    m.add("flourCollision", &S::flourCollision);
    m.add("ButterCollision", &S::ButterCollision);
    m.add("BowlCollision", &S::BowlCollision);
    m.add("BowlInMicrowave", &S::BowlInMicrowave);
    // Steps started by a delayed invoke with a string, which the compiler can't check against
    // these rows. For example, MixtureBlended comes 5 s after the blender is pressed and invokes
    // BlenderStopDelay 1.5 s later, so the blender leaves after 6.5 s. EggSounds and DecorDelay
    // have no row because they name sequences built from lambdas.
    m.add("EggBowl1", &S::EggBowl1);
    m.add("EggBowl2", &S::EggBowl2);
    m.add("MixtureBlended", &S::MixtureBlended);
    m.add("BlenderStopDelay", &S::BlenderStopDelay);
    m.add("DoorDelay", &S::DoorDelay);
    return m;
  }();
  return &t;
}

void CakeBakingScene::awake() { ad.awake(engine()); }

void CakeBakingScene::start() {
  kit::startRecipeScene(engine());
  // Set before the intro starts, so the pointer is in place by the time firstObjects makes the
  // milk draggable.
  instance = this;
  intro.start(*this, [this] { firstObjects(); });
  theRun.interstitialDue = true;  // the loading screens from now on ask for an interstitial (AdShowCheck)
  kit::showBanner();
  // Handed over now but run only after the third decoration layer; it ends by invoking
  // LevelComplete.
  decoration.setShowcase([this] { showcase(); });
}

void CakeBakingScene::update(float dt) {
  // Looks at vibrationCheck each frame: the blender click sets it and MixtureBlended clears it, so
  // neither has to stop the vibration itself.
  vibration.update(engine());
  stopwatch.update(dt);
}

// Nothing may reach a controller that has gone: the drag rows and late callbacks find no instance.
void CakeBakingScene::onDestroy() {
  // The comparison protects a successor: if another controller has already started and stored
  // itself, destroying this one must not clear that pointer.
  if (instance == this) instance = nullptr;
}

}  // namespace game
