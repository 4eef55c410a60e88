// The cupcake scene's fields, start and per-frame work. The frame (intro, stopwatch, decoration stage,
// level end, ...) is the kit's; the steps are in cupcake_preparation.cpp (wrappers, milk, flour, eggs,
// sugar, butter, the bowl to the mixer), cupcake_baking.cpp (mixer, spoon, tray and microwave) and
// cupcake_decoration.cpp (the three layers).
#include "recipes/cupcake/cup_cake_baking_scene.h"

#include <initializer_list>
#include <utility>

#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "kit/drag_table_check.h"
#include "kit/recipe_frame.h"
#include "recipes/cupcake/drag_cup_cake_baking_scene.h"

namespace game {

namespace {
// A name paired with the address of a member. The loops below copy the pair, but the copy still
// points at the member, so binding through *field writes to the scene itself.
template <class T>
using Field = std::pair<const char*, T*>;
}  // namespace

// Clears the pointer to the running scene and nothing else: the three final choices are references
// into theRun and keep their values.
void cupCakeBakingScene::resetStatics() { instance = nullptr; }

// The order matters at the end: the last check compares the sizes of the decoration's button lists
// and the three picture lists, so both have to be bound above it.
void cupCakeBakingScene::bindFields(eng::FieldBinder& b) {
  // The type is passed, not an object: the drag controllers are added later, step by step, with
  // makeDraggable.
  kit::checkDragTable<DragCupCakeBakingScene>(engine(), b);
  ad.bind(b);
  intro.bind(b);
  celebration.bind(b);
  vibration.bind(b);
  stopwatch.bind(b);
  // Gives decoration.layers the buttons that are counted at the end of this method.
  decoration.bind(*this, b);
  levelEnd.bind(b);
  // The sugar's cover is no ApplianceButton: it and its hint are bound as plain objects in the
  // list below, so a change to how these buttons work does not reach it.
  milkCover.bind(b, "milkCover", "milkCoverIndicator");
  flourCover.bind(b, "flourCover", "flourCoverIndicator");
  blenderButton.bind(b, "blenderButton", "blenderButtonIndicator");
  microwaveDoorButton.bind(b, "microwaveDoorButton", "microwaveDoorButtonIndicator");
  microwaveButton.bind(b, "microwaveButton", "microwaveButtonIndicator");

  // The compiler rejects an entry of the wrong type, but not two entries of the same type with
  // their members swapped, so check the name against the member when adding one.
  for (auto [name, field] : std::initializer_list<Field<eng::ObjectRef>>{{"tableCloth", &tableCloth},
                                                                         {"bowl", &bowl},
                                                                         {"milk", &milk},
                                                                         {"bowlMilk", &bowlMilk},
                                                                         {"flour", &flour},
                                                                         {"bowlFlour", &bowlFlour},
                                                                         {"eggBowl", &eggBowl},
                                                                         {"egg1", &egg1},
                                                                         {"egg2", &egg2},
                                                                         {"bowlEgg1", &bowlEgg1},
                                                                         {"bowlEgg2", &bowlEgg2},
                                                                         {"brokenEggSprite1", &brokenEggSprite1},
                                                                         {"brokenEggSprite2", &brokenEggSprite2},
                                                                         {"sugar", &sugar},
                                                                         {"sugarCover", &sugarCover},
                                                                         {"sugar1", &sugar1},
                                                                         {"butterBowl", &butterBowl},
                                                                         {"butter1", &butter1},
                                                                         {"butter2", &butter2},
                                                                         {"spoon", &spoon},
                                                                         {"spoonBatter", &spoonBatter},
                                                                         {"batter1", &batter1},
                                                                         {"batter2", &batter2},
                                                                         {"batter3", &batter3},
                                                                         {"cupCakeTray", &cupCakeTray},
                                                                         {"blender", &blender},
                                                                         {"microwave", &microwave},
                                                                         {"microwaveDoor", &microwaveDoor},
                                                                         {"microwaveLight", &microwaveLight},
                                                                         {"milkIndicator", &milkIndicator},
                                                                         {"flourIndicator", &flourIndicator},
                                                                         {"egg1Indicator", &egg1Indicator},
                                                                         {"egg2Indicator", &egg2Indicator},
                                                                         {"sugarCoverIndicator", &sugarCoverIndicator},
                                                                         {"sugarIndicator", &sugarIndicator},
                                                                         {"butterBowlIndicator", &butterBowlIndicator},
                                                                         {"bowlIndicator", &bowlIndicator},
                                                                         {"spoonIndicator1", &spoonIndicator1},
                                                                         {"spoonIndicator2", &spoonIndicator2},
                                                                         {"trayIndicator", &trayIndicator},
                                                                         {"cupCake", &cupCake},
                                                                         {"cupCakeSheet", &cupCakeSheet},
                                                                         {"cupCakeCream", &cupCakeCream},
                                                                         {"cupCakeDecor", &cupCakeDecor}})
    b.object(name, *field);
  // The remaining cups of the tray, which fade in together after the third pour. batter1 to
  // batter3 are the cups poured one by one and are bound separately; an empty list here would just
  // leave nothing more to fade.
  b.objects("CupCakeBatterNew", CupCakeBatterNew);
  // Pictures are held as numbers, -1 until bound. The on and off pictures are put on the appliance
  // buttons, not on the appliances.
  for (auto [name, field] : std::initializer_list<Field<int>>{{"blenderOn", &blenderOn},
                                                              {"blenderOff", &blenderOff},
                                                              {"microwaveOn", &microwaveOn},
                                                              {"microwaveOff", &microwaveOff}})
    b.sprite(name, *field);
  // The order within a list carries meaning: option i shows the picture at i, and i is also what
  // is stored as the final choice. Choosing option 2 of the paper cases shows
  // cupCakeSheetSprites[2] and sets finalSheetNumber to 2, so reordering the pictures changes what
  // a stored number stands for.
  for (auto [name, field] :
       std::initializer_list<Field<std::vector<int>>>{{"cupCakeSheetSprites", &cupCakeSheetSprites},
                                                      {"cupCakeCreamSprites", &cupCakeCreamSprites},
                                                      {"cupCakeDecorSprites", &cupCakeDecorSprites}})
    b.sprites(name, *field);
  b.integer("eggCounter", eggCounter);
  // SpoonCollision1 sets this to 1 in the same call that gives the full spoon its second
  // controller. The scene therefore has to start it at 0, or the spoon would count as full before
  // its first dip.
  b.integer("spoonCounter", spoonCounter);
  for (auto [name, field] :
       std::initializer_list<Field<eng::Ref<eng::ParticleSystem>>>{{"milkParticles", &milkParticles},
                                                                   {"flourParticles", &flourParticles},
                                                                   {"sugarParticles", &sugarParticles},
                                                                   {"spoonParticles", &spoonParticles},
                                                                   {"fireworks", &fireworks},
                                                                   {"smokeParticle", &smokeParticle},
                                                                   {"sparkle", &sparkle},
                                                                   {"confettiRain", &confettiRain}})
    b.component(name, *field);
  // Two of these have a double use. microwaveDoorOpen plays when the child opens the door and
  // again when the baking is over; microwaveSound is started by the button's step and also handed
  // to the stopwatch as its oven sound.
  for (auto [name, field] :
       std::initializer_list<Field<eng::Ref<eng::AudioSource>>>{{"wrapperCutOut", &wrapperCutOut},
                                                                {"milkSound", &milkSound},
                                                                {"flourSound", &flourSound},
                                                                {"eggSound1", &eggSound1},
                                                                {"eggSound2", &eggSound2},
                                                                {"sugarSound", &sugarSound},
                                                                {"butterSound", &butterSound},
                                                                {"blenderSound", &blenderSound},
                                                                {"cupcakeBatterSound", &cupcakeBatterSound},
                                                                {"batterToTraySound", &batterToTraySound},
                                                                {"microwaveDoorOpen", &microwaveDoorOpen},
                                                                {"microwaveDoorClose", &microwaveDoorClose},
                                                                {"microwaveSound", &microwaveSound},
                                                                {"microwaveBeepSound", &microwaveBeepSound},
                                                                {"decorSheet", &decorSheet},
                                                                {"decorCream", &decorCream},
                                                                {"decorSprinkle", &decorSprinkle}})
    b.component(name, *field);

  // Every option button of a layer shows one of the layer's pictures.
  const std::vector<int>* sprites[3] = {&cupCakeSheetSprites, &cupCakeCreamSprites, &cupCakeDecorSprites};
  // sprites[] follows the order of kDecorationLayers: paper case, cream, topping. Four buttons
  // with three pictures fail, because option 3 would have no picture; three buttons with five
  // pictures pass, and the last two stay unused. The failure is reported under the name of the
  // layer's button list.
  for (int l = 0; l < 3; ++l)
    if (decoration.layers[l].buttons.size() > sprites[l]->size())
      b.fail(kDecorationLayers[l].buttons, "more option buttons than pictures for them");
}

const eng::MethodTable* cupCakeBakingScene::methods() const {
  // The lambda runs once, on the first call. The entries are pointers to members, so one table can
  // serve any instance of the scene and the returned pointer stays valid after a scene has ended.
  static const eng::MethodTable t = [] {
    using S = cupCakeBakingScene;
    eng::MethodTable m;
    kit::addOperations(m, &S::intro);
    kit::addOperations(m, &S::celebration);
    kit::addOperations(m, &S::decoration);
    kit::addOperations(m, &S::levelEnd);
    m.add("OnClick_MilkCover", &S::OnClick_MilkCover);
    m.add("OnClick_FlourCover", &S::OnClick_FlourCover);
    m.add("OnClick_SugarCover", &S::OnClick_SugarCover);
    m.add("OnClick_BlenderButton", &S::OnClick_BlenderButton);
    m.add("OnClick_MicrowaveDoorButton", &S::OnClick_MicrowaveDoorButton);
    m.add("OnClick_MicrowaveOnButton", &S::OnClick_MicrowaveOnButton);
    // These three take the index of the tapped option. Their names also stand in
    // kDecorationLayers, so a rename has to be made in both places.
    m.add("OnClick_CupCakeSheet", &S::OnClick_CupCakeSheet);
    m.add("OnClick_CupCakeCream", &S::OnClick_CupCakeCream);
    m.add("OnClick_CupCakeDecor", &S::OnClick_CupCakeDecor);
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
    // Steps started by name after a delay: BlenderOff comes 5.1 s after the mixer's button,
    // DoorDelay 0.25 s after the microwave's door swings open again. The compiler cannot match
    // these strings with the ones given to invoke, so change them together. DecorDelay needs no
    // entry, since DoorDelay calls it directly.
    m.add("Egg1Delay", &S::Egg1Delay);
    m.add("Egg2Delay", &S::Egg2Delay);
    m.add("ButterAnimationDelay", &S::ButterAnimationDelay);
    m.add("BlenderOff", &S::BlenderOff);
    m.add("DoorDelay", &S::DoorDelay);
    return m;
  }();
  return &t;
}

// The instance pointer is not set yet at this point; that happens in start(), so nothing that runs
// in between may rely on it.
void cupCakeBakingScene::awake() { ad.awake(engine()); }

// Unlike the cake, the cupcake leaves the loading screen's advertisement switch alone, and the banner
// shows before the instruction board comes in.
void cupCakeBakingScene::start() {
  kit::startRecipeScene(engine());
  // Set before the intro gets its callback, so that whatever the first step sets going can already
  // find the scene.
  instance = this;
  kit::showBanner();
  // firstObjects() is handed over, not called, which leaves the moment the first ingredients
  // appear to the intro.
  intro.start(*this, [this] { firstObjects(); });
  // Registered long before it is needed: showcase() runs once the third decoration layer has gone,
  // and it schedules LevelComplete 3 s after the confetti starts.
  decoration.setShowcase([this] { showcase(); });
}

// The steps only set state, and this carries it on from frame to frame. OnClick_BlenderButton
// raises vibrationCheck and BlenderOff lowers it, which bounds the vibration to the mixing time.
// The stopwatch adds up dt, so its 15 s of baking depend on this call being made each frame.
void cupCakeBakingScene::update(float dt) {
  vibration.update(engine());
  stopwatch.update(dt);
}

// Nothing may reach a controller that has gone: the drag rows and late callbacks find no instance.
void cupCakeBakingScene::onDestroy() {
  // If the next cupcake scene has started before this one is destroyed, instance already points to
  // the new one; clearing it without the comparison would cut the running scene off from its drag
  // controllers.
  if (instance == this) instance = nullptr;
}

}  // namespace game
