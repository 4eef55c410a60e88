// The milkshake scene's frame: fields, start, per-frame work and the level end. The steps are in
// milkshake_cutting.cpp, milkshake_blending.cpp and milkshake_decoration.cpp.
#include "recipes/milkshake/milkshake_scene.h"

#include <initializer_list>
#include <utility>

#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "kit/drag_table_check.h"
#include "kit/recipe_frame.h"
#include "recipes/milkshake/drag_milkshake_scene.h"

namespace game {

namespace {
// Ties the milkshake controller to its scene by name and follows it from start to level end.
// bindFields fills the members from the scene's data and fails the binding when lists that belong
// together differ in length, while methods gives the engine a table of names for the functions
// that buttons and delayed calls reach. start then publishes the controller through the static
// instance and hands two callbacks to the kit's parts: the intro leads to the fruit choice, the
// decoration stage to the showcase. From the showcase, a delayed call by name arrives at
// LevelComplete. onDestroy withdraws the instance again.
template <class T>
using Field = std::pair<const char*, T*>;
}  // namespace

// Clears the pointer alone. The final shake, straw, cream and sticker numbers are references into
// theRun, so the choices outlast this call.
void MilkShakeScene::resetStatics() { instance = nullptr; }

// The strings are the scene's field names, so renaming a member means leaving its string as it is.
// The size checks at the end read what the calls above them have filled in and have to stay last.
void MilkShakeScene::bindFields(eng::FieldBinder& b) {
  kit::checkDragTable<DragMilkShakeScene>(engine(), b);
  ad.bind(b);
  intro.bind(b);
  celebration.bind(b);
  vibration.bind(b);
  // The layers' option buttons are bound here, and the last check compares their number with the
  // sprite lists.
  decoration.bind(*this, b);
  levelEnd.bind(b);
  blenderSwitch.bind(b, "Button", "ButtonIndicator");

  MilkShakeScene& s = *this;
  // Each row pairs a scene field name with the address of the member it fills. A new object field
  // needs its declaration in the header and a row here; without the row it stays an empty
  // reference.
  for (auto [name, field] : std::initializer_list<Field<eng::ObjectRef>>{
           {"fruitSelection", &s.fruitSelection},
           {"fruitPanel", &s.fruitPanel},
           {"cuttingBoard", &s.cuttingBoard},
           {"knife", &s.knife},
           {"strawberryPlate", &s.strawberryPlate},
           {"strawberry1", &s.strawberry1},
           {"strawberry2", &s.strawberry2},
           {"strawberry3", &s.strawberry3},
           {"strawberry1Part1", &s.strawberry1Part1},
           {"strawberry1Part2", &s.strawberry1Part2},
           {"strawberry1Leaf", &s.strawberry1Leaf},
           {"strawberry2Part1", &s.strawberry2Part1},
           {"strawberry2Part2", &s.strawberry2Part2},
           {"strawberry2Leaf", &s.strawberry2Leaf},
           {"strawberry3Part1", &s.strawberry3Part1},
           {"strawberry3Part2", &s.strawberry3Part2},
           {"strawberry3Leaf", &s.strawberry3Leaf},
           {"bananaPlate", &s.bananaPlate},
           {"banana1", &s.banana1},
           {"banana2", &s.banana2},
           {"cuttedStrawberryPlate", &s.cuttedStrawberryPlate},
           {"cuttedBananaPlate", &s.cuttedBananaPlate},
           {"blender", &s.blender},
           {"blenderCap", &s.blenderCap},
           {"blenderJug", &s.blenderJug},
           {"blenderJugFront", &s.blenderJugFront},
           {"jugMilk", &s.jugMilk},
           {"milk", &s.milk},
           {"sugarBowl", &s.sugarBowl},
           {"spoon", &s.spoon},
           {"spoonSugar", &s.spoonSugar},
           {"glass", &s.glass},
           {"glassStrawberry", &s.glassStrawberry},
           {"glassBanana", &s.glassBanana},
           {"straw", &s.straw},
           {"cream", &s.cream},
           {"sticker", &s.sticker},
           {"knifeIndicator", &s.knifeIndicator},
           {"cuttedStrawberryPlateIndicator", &s.cuttedStrawberryPlateIndicator},
           {"cuttedBananaPlateIndicator", &s.cuttedBananaPlateIndicator},
           {"milkIndicator", &s.milkIndicator},
           {"spoonIndicator1", &s.spoonIndicator1},
           {"spoonIndicator2", &s.spoonIndicator2},
           {"strawberryJugIndicator", &s.strawberryJugIndicator},
           {"bananaJugIndicator", &s.bananaJugIndicator}})
    b.object(name, *field);
  // Order within these lists counts, as the slices and pieces are told apart by their index alone.
  for (auto [name, field] :
       std::initializer_list<Field<std::vector<eng::ObjectRef>>>{{"banana1Parts", &s.banana1Parts},
                                                                 {"banana2Parts", &s.banana2Parts},
                                                                 {"cuttedStrawberryPieces", &s.cuttedStrawberryPieces},
                                                                 {"cuttedBananaPieces", &s.cuttedBananaPieces}})
    b.objects(name, *field);
  // Sprites are held as integer ids. In the three decoration lists the position is the option
  // number: choose(2, ...) shows the third entry.
  for (auto [name, field] : std::initializer_list<Field<std::vector<int>>>{{"bananaCutSprites", &s.bananaCutSprites},
                                                                           {"strawSprites", &s.strawSprites},
                                                                           {"creamSprites", &s.creamSprites},
                                                                           {"stickerSprites", &s.stickerSprites}})
    b.sprites(name, *field);
  // Both members hold -1 until these two calls fill them.
  b.sprite("On", On);
  b.sprite("Off", Off);
  // Particle systems and sounds go in separate loops because one initializer_list can hold
  // pointers to only one Ref type.
  for (auto [name, field] :
       std::initializer_list<Field<eng::Ref<eng::ParticleSystem>>>{{"milkParticle", &s.milkParticle},
                                                                   {"sugarParticle", &s.sugarParticle},
                                                                   {"strawberryParticle", &s.strawberryParticle},
                                                                   {"bananaParticle", &s.bananaParticle},
                                                                   {"sparkle", &s.sparkle},
                                                                   {"confettiRain", &s.confettiRain}})
    b.component(name, *field);
  for (auto [name, field] :
       std::initializer_list<Field<eng::Ref<eng::AudioSource>>>{{"fruitSelectionSound", &s.fruitSelectionSound},
                                                                {"knifeSound", &s.knifeSound},
                                                                {"fruitInBlender", &s.fruitInBlender},
                                                                {"milkSound", &s.milkSound},
                                                                {"sugarInSpoon", &s.sugarInSpoon},
                                                                {"sugarInBlender", &s.sugarInBlender},
                                                                {"blenderButton", &s.blenderButton},
                                                                {"blenderSound", &s.blenderSound},
                                                                {"shakePouringSound", &s.shakePouringSound},
                                                                {"decorStraw", &s.decorStraw},
                                                                {"decorCream", &s.decorCream},
                                                                {"decorSticker", &s.decorSticker}})
    b.component(name, *field);

  // The scene's values replace the zeros of the class, so the steps begin from whatever is bound
  // here. fruitChosen_ is private run state, is not bound, and starts false with each new
  // controller.
  b.flag("strawberryCheck", strawberryCheck);
  b.integer("collisionCounter", collisionCounter);
  b.integer("strawberryCounter", strawberryCounter);
  b.integer("bananaCounter", bananaCounter);
  b.integer("bananaCollisionCounter", bananaCollisionCounter);
  b.integer("spoonCounter", spoonCounter);

  // The cuts give the first four slices of a banana their cut look; both bananas have as many slices.
  if (banana1Parts.size() != banana2Parts.size() || banana1Parts.size() < 4 || bananaCutSprites.size() < 4)
    b.fail("banana1Parts",
           "banana1Parts and banana2Parts need the same number of slices (4 or more), and bananaCutSprites 4 sprites");
  // A layer's option i shows sprite i.
  const auto& l = decoration.layers;
  // With five straw buttons and four straw sprites, option 4 would have no picture, so the scene
  // is refused at binding rather than at the tap. The failure is filed under strawButtons
  // whichever layer is out of step, so look at all three.
  if (l[0].buttons.size() != strawSprites.size() || l[1].buttons.size() != creamSprites.size() ||
      l[2].buttons.size() != stickerSprites.size())
    b.fail("strawButtons", "each decoration layer needs as many sprites as option buttons");
}

const eng::MethodTable* MilkShakeScene::methods() const {
  // Built once, on the first call, by the lambda run in place, then shared by every controller of
  // this type. It holds member pointers and no object, and being static it stays valid after the
  // return.
  static const eng::MethodTable t = [] {
    using S = MilkShakeScene;
    eng::MethodTable m;
    kit::addOperations(m, &S::intro);        // InstructionRemove
    kit::addOperations(m, &S::celebration);  // LockParticleCheck
    kit::addOperations(m, &S::decoration);   // OnClick_DecorationNext and the layers' animation-off
    // The milkshake's own LevelComplete (the ad background goes with the banner); its panel's tap is
    // OnClick_Tap.
    m.add("LevelComplete", &S::LevelComplete);
    kit::addTapOperation(m, &S::levelEnd, "OnClick_Tap");
    // Handlers may differ in their argument: this one takes a bool, true for the strawberry, the
    // decoration ones an option index, and OnClick_Button nothing.
    m.add("OnClick_Fruit", &S::OnClick_Fruit);
    m.add("OnClick_Button", &S::OnClick_Button);
    // These three names also stand in kDecorationLayers, so a rename has to be made in both
    // places.
    m.add("OnClick_Straw", &S::OnClick_Straw);
    m.add("OnClick_Cream", &S::OnClick_Cream);
    m.add("OnClick_Sticker", &S::OnClick_Sticker);
    m.add("Strawberry1Collision", &S::Strawberry1Collision);
    m.add("Strawberry2Collision", &S::Strawberry2Collision);
    m.add("Strawberry3Collision", &S::Strawberry3Collision);
    m.add("banana1Collision", &S::banana1Collision);
    m.add("banana2Collision", &S::banana2Collision);
    m.add("strawberryPlateCollision", &S::strawberryPlateCollision);
    m.add("bananaPlateCollision", &S::bananaPlateCollision);
    m.add("MilkCollision", &S::MilkCollision);
    m.add("spoonCollision1", &S::spoonCollision1);
    m.add("spoonCollision2", &S::spoonCollision2);
    m.add("jugCollision", &S::jugCollision);
    // From here on come the names meant for delayed calls, like the "DecorScene" kind of step. The
    // compiler cannot match such a string against this table, so change both together.
    m.add("AfterCutting", &S::AfterCutting);
    m.add("SoundDelay", &S::SoundDelay);
    m.add("AnimationDelay", &S::AnimationDelay);
    m.add("AnimationCompleted", &S::AnimationCompleted);
    m.add("FruitsBlended", &S::FruitsBlended);
    m.add("DecorScene", &S::DecorScene);
    return m;
  }();
  return &t;
}

void MilkShakeScene::awake() { ad.awake(engine()); }

// Unlike the other recipes, the milkshake leaves the listener pause as it finds it.
void MilkShakeScene::start() {
  // Set before the intro starts, so that a step begun from its callback already finds the
  // controller.
  instance = this;
  // The time scale belongs to the engine and outlives a scene, so normal speed is set here
  // whatever the previous scene left.
  engine().setTimeScale(1);
  kit::showBanner();
  // The fruit choice is passed as a callback, which leaves its moment to the intro.
  intro.start(*this, [this] { bringFruitChoice(); });
  // The kit's next button knows nothing of this scene; the showcase is handed over now so that it
  // is in place when the stickers are done.
  decoration.setShowcase([this] { showcase(); });
}

// Called every frame, whether or not the blender runs; the vibration part works from the engine,
// and the frame's dt is not used.
void MilkShakeScene::update(float) { vibration.update(engine()); }

// Nothing may reach a controller that has gone: the drag rows and late callbacks find no instance.
void MilkShakeScene::onDestroy() {
  // If a following controller has already started, instance points to that one, and clearing it
  // without the test would cut off the new scene.
  if (instance == this) instance = nullptr;
}

// Fixes the drag controller's type in one place, so a step names only the object and its hint.
// Call it when the preceding chain has ended, or two things could be dragged at once.
void MilkShakeScene::arm(eng::ObjectRef o, eng::ObjectRef hint) { kit::makeDraggable<DragMilkShakeScene>(o, hint); }

// ---------------------------------------------------------------- level end

void MilkShakeScene::LevelComplete() {
  // Reached by name from the showcase, 3 s after the confetti begins.
  levelEnd.complete();
  kit::setActive(ad.adBg, false);
}

}  // namespace game
