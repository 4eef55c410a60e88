#pragma once
// The frame every recipe scene shares, as parts a recipe controller embeds and binds with one call each:
//
//   class CupcakeScene : public eng::Component {
//     static constexpr kit::LayerNames kDecorationLayers[3] = {
//         {"sheetScroller", "sheetButtons", "OnClick_CupCakeSheet", nullptr}, ...};
//     kit::AdBackground ad;  kit::InstructionIntro intro;  kit::Celebration celebration;
//     kit::Vibration vibration;  kit::Stopwatch stopwatch;  kit::DecorationStage decoration{kDecorationLayers};
//     kit::LevelEnd levelEnd;
//     ...the scene's own objects, counters and steps
//   };
//   bindFields:  ad.bind(b); intro.bind(b); ...; then the scene's own fields
//   methods():   kit::addOperations(m, &S::intro); ... (one per part), then the scene's own steps
// (recipes/cake is the worked example; recipes/README.md walks through it).
//
// Each part binds the field names the scene files already use (adBg, mainBoard, confetti, nextButton, ...),
// and its operations are the frame's named operations (InstructionRemove, LockParticleCheck,
// OnClick_DecorationNext, the layers' animation-off, LevelComplete, OnTap). Everything a part starts
// belongs to the controller that owns it, so nothing runs once the scene has ended.
#include <functional>
#include <string>
#include <vector>

#include "engine/components/audio_source.h"
#include "engine/components/particle_system.h"
#include "engine/components/ui_elements.h"
#include "engine/content/field_binder.h"
#include "engine/core/component.h"
#include "engine/core/method_table.h"
#include "kit/script.h"

namespace kit {

// The ad background: shown when the scene object is made, only while the device reaches a network.
struct AdBackground {
  eng::ObjectRef adBg;
  void bind(eng::FieldBinder& b);
  void awake(eng::Engine& e) const;
};

// Scene start shared by every recipe: sound may play again, the time runs, the banner shows.
void startRecipeScene(eng::Engine& e);

// The instruction board drops in (0.5 s), its title grows to full size (0.5 s), and 2.5 s later the
// owner's InstructionRemove takes the board away (0.5 s), switches the holder off and runs `then`.
struct InstructionIntro {
  eng::ObjectRef mainBoard, title, instructionHolder;
  void bind(eng::FieldBinder& b);
  void start(eng::Component& owner, std::function<void()> then);
  void remove(eng::Component& owner);  // InstructionRemove

 private:
  std::function<void()> then_;
};

// Confetti and its sound after a finished step; LockParticleCheck plays them the other way round.
struct Celebration {
  eng::Ref<eng::ParticleSystem> confetti;
  eng::Ref<eng::AudioSource> confettiSound;
  void bind(eng::FieldBinder& b);
  void play() const;
  void lockParticleCheck() const;  // LockParticleCheck
};

// A running appliance vibrates the device every frame, unless the settings panel is open.
struct Vibration {
  bool vibrationCheck = false;
  void bind(eng::FieldBinder& b);
  void update(eng::Engine& e) const;
};

// An appliance button: a sprite with a tap button and a box collider, switched together, and its hint.
struct ApplianceButton {
  eng::ObjectRef button, hint;
  void bind(eng::FieldBinder& b, const char* buttonField, const char* hintField);
  // Made ready: the hint shows and the button can be tapped.
  void ready() const;
  // Tapped: the hint goes and the button cannot be tapped twice.
  void tapped() const;
};

// The oven's stopwatch: it comes in (0.8 s, then 0.8 s settling), its ring runs down over the run
// length while the text counts the seconds, and it leaves (0.5 s).
struct Stopwatch {
  eng::ObjectRef stopWatch;
  eng::Ref<eng::Image> innerImage;
  eng::Ref<eng::Text> watchText;
  float remainingTime = 0;
  bool timeCheck = false;
  eng::Ref<eng::AudioSource> stopWatchSound;
  void bind(eng::FieldBinder& b);

  struct Run {
    float seconds = 15;                    // the ring's fill runs down over this (it ends the run)
    eng::ObjectRef ovenItem;               // its animator is switched on when the watch has arrived
    eng::Ref<eng::AudioSource> ovenSound;  // stopped when the time is out (may be empty)
    eng::Ref<eng::AudioSource> doneSound;  // played when the time is out (may be empty)
  };
  // The script of the run; the scene appends what follows once the watch has left.
  Script run(eng::Component& owner, Run run);
  // Once per frame: the text shows the seconds left of remainingTime, truncated toward zero (from the
  // first frame on, so the picture's text is never a second copy of the number).
  void update(float dt);

 private:
  bool shown_ = false;
};

// The decoration stage: three layers, each a scroller of option buttons that slides up from below.
// A controller names its layers once, in a static table `kDecorationLayers` (its operations are made
// from it). The stage is registered with the kit while its controller lives, so tools find the options
// and the next button by this structure, never by names.
struct LayerNames {
  const char* scroller;      // field of the scroller panel
  const char* buttons;       // field of the option buttons
  const char* choice;        // the controller's operation an option button calls, with its index
  const char* animationOff;  // the operation that ends the layer's bounce (null: the stage entry does)
};

class DecorationStage {
 public:
  struct Layer {
    LayerNames names;
    eng::ObjectRef scroller;
    std::vector<eng::Ref<eng::Button>> buttons;
    eng::ObjectRef hint;  // the strip's hand; after a choice it points at the next button
  };
  static constexpr float kShownY = -51;
  static constexpr float kAwayY = -1300;

  // `settleSeconds`: how long a layer's strip bounces after it has arrived before its options react.
  explicit DecorationStage(const LayerNames (&names)[3], float settleSeconds = 1.6f);
  ~DecorationStage();
  DecorationStage(const DecorationStage&) = delete;
  DecorationStage& operator=(const DecorationStage&) = delete;

  eng::ObjectRef nextButton;
  int decorationActivityCounter = 0;  // the layer on show: 0, 1 or 2
  Layer layers[3];

  // Binds the scrollers, the option buttons, nextButton and the counter; `nextSound` (optional) is the
  // field of the sound the next button plays.
  void bind(eng::Component& owner, eng::FieldBinder& b, const char* nextSound = nullptr);
  // What follows once layer 3 has gone (the dessert to its showcase place).
  void setShowcase(std::function<void()> showcase) { showcase_ = std::move(showcase); }
  // OnClick_DecorationNext: the next button hides (and clicks); the layer on show goes, the next comes
  // (layers 1 and 2), or layer 3 goes and the showcase follows.
  void next();
  // A layer's animation-off: the scroller stops bouncing and its options can be chosen (until then they
  // look greyed; now they pop to full colour and the hand points at one that is not locked).
  void endLayerAnimation(int layer);
  // A choice in `layer`: the chosen option shows as chosen and cannot be chosen again while it is the
  // choice, and the next button shows (not for an option of a strip on its way out: the layer it would
  // offer next in has nothing chosen yet, and after the last layer next is not offered again).
  void chosen(int layer, int index);
  // The same without the next button, for a scene that shows it after the choice's own animation.
  void showChosen(int layer, int index);
  // A choice whose next button waits for the choice's own animation (a squash): take the moment when the
  // choice is made and pass it to showNextAfter when the animation has ended. The next button shows then
  // only while the choice's layer is on show and next has not been pressed since: neither a quick second
  // thought nor an option of a strip on its way out may bring it back in a layer where nothing has been
  // chosen yet, or over the showcase after the last layer.
  struct Moment {
    int layer, presses;
  };
  Moment choiceMoment(int layer) const { return {layer, nextPresses_}; }
  void showNextAfter(Moment m);
  // Whether `index` names one of `count` variants (logs the fault when it does not).
  bool validOption(int index, size_t count, const char* what) const;

  eng::Component* owner() const { return owner_; }
  // Every stage whose controller is alive, for the autoplayer and tests.
  static const std::vector<DecorationStage*>& live();

 private:
  eng::Component* owner_ = nullptr;
  float settleSeconds_;
  int nextPresses_ = 0;
  bool finished_ = false;  // next pressed in the last layer: the showcase is on its way
  eng::Ref<eng::AudioSource> nextSound_;
  std::function<void()> showcase_;
};

// The level's end: LevelComplete (banner away, fanfare, the panel) and the panel's tap (on to the next
// scene of the story through the loading screen). The panel is drawn over the whole world, so its dim
// would grey the finished dessert too: a scene may name a world `levelCompleteVeil` instead, shown with
// the panel and sorted under the dessert, so the kitchen dims and the dessert stays bright.
struct LevelEnd {
  eng::ObjectRef levelCompletePanel, levelCompleteVeil;
  eng::Ref<eng::AudioSource> levelCompleteSound, normalButtonSound;
  void bind(eng::FieldBinder& b);
  void complete() const;           // LevelComplete
  void tap(eng::Engine& e) const;  // the panel's tap
};

// The scripts the parts are made of.
Script introScript(eng::Component& owner, eng::ObjectRef mainBoard, eng::ObjectRef title);
Script stopwatchScript(eng::Component& owner, eng::ObjectRef stopWatch, eng::Ref<eng::Image> innerImage, float seconds,
                       std::function<void()> onRunning, std::function<void()> onFilled);
void swapDecorationLayers(eng::Component& owner, eng::ObjectRef away, eng::ObjectRef next, const char* animationOff,
                          float settleSeconds = 1.6f);

// Makes `object` the next thing to drag: a fresh drag controller of the scene's kind and its hint.
template <class DragType>
void makeDraggable(eng::ObjectRef object, eng::ObjectRef hint) {
  if (eng::SceneObject* o = object.get()) o->add<DragType>();
  if (eng::SceneObject* h = hint.get()) h->setActive(true);
}

// The frame's named operations, added to a controller's method table: one call per part it has.
template <class S>
void addOperations(eng::MethodTable& m, InstructionIntro S::*intro) {
  m.addCall("InstructionRemove", [intro](eng::Component& c) { (static_cast<S&>(c).*intro).remove(c); });
}
template <class S>
void addOperations(eng::MethodTable& m, Celebration S::*celebration) {
  m.addCall("LockParticleCheck",
            [celebration](eng::Component& c) { (static_cast<S&>(c).*celebration).lockParticleCheck(); });
}
template <class S>
void addOperations(eng::MethodTable& m, DecorationStage S::*stage) {
  m.addCall("OnClick_DecorationNext", [stage](eng::Component& c) { (static_cast<S&>(c).*stage).next(); });
  for (int i = 0; i < 3; ++i)
    if (const char* off = S::kDecorationLayers[i].animationOff)
      m.addCall(off, [stage, i](eng::Component& c) { (static_cast<S&>(c).*stage).endLayerAnimation(i); });
}
// The level-complete panel's tap, named `tap` as the `tap` of the scene's parts/level_complete.
template <class S>
void addTapOperation(eng::MethodTable& m, LevelEnd S::*end, const char* tap) {
  m.addCall(tap, [end](eng::Component& c) { (static_cast<S&>(c).*end).tap(c.engine()); });
}
// LevelComplete and the panel's tap; a scene whose part names another tap passes it.
template <class S>
void addOperations(eng::MethodTable& m, LevelEnd S::*end, const char* tap = "OnTap") {
  m.addCall("LevelComplete", [end](eng::Component& c) { (static_cast<S&>(c).*end).complete(); });
  addTapOperation(m, end, tap);
}

}  // namespace kit
