/*
 * Builds the frame's parts from scripts and the small helpers of recipe_frame. A part's bind fills
 * its references from the scene's fields and has to come before the calls that use them. Later
 * steps are reached in two ways: through a callback in the script, or through an operation invoked
 * by name on the owner, which leads back into the part, as with InstructionIntro::remove and
 * DecorationStage::endLayerAnimation. The decoration stage also keeps the layer on show and a
 * count of next presses, which decide whether a late choice may still show the next button.
 */
#include "kit/frame.h"

#include <algorithm>
#include <cmath>

#include "base/story.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "kit/decoration_guidance.h"
#include "kit/recipe_frame.h"

namespace kit {

// ---------------------------------------------------------------- start

void AdBackground::bind(eng::FieldBinder& b) { b.object("adBg", adBg); }
void AdBackground::awake(eng::Engine& e) const { showAdBackground(e, adBg); }

void startRecipeScene(eng::Engine& e) {
  // Both are set outright, so a scene entered with the sound paused or the time scaled starts like
  // any other.
  liftListenerPause(e);
  e.setTimeScale(1);
}

// ---------------------------------------------------------------- instruction intro

void InstructionIntro::bind(eng::FieldBinder& b) {
  b.object("mainBoard", mainBoard);
  b.object("title", title);
  b.object("instructionHolder", instructionHolder);
}

Script introScript(eng::Component& owner, eng::ObjectRef mainBoard, eng::ObjectRef title) {
  Script s = script(owner);
  // The wait comes last in the chain, so the operation is due about 0.5 + 0.5 + 2.5 = 3.5 s after
  // the start. It is found by name, so the owner's method table must hold it.
  s.moveY(mainBoard, 0, 0.5f).scaleTo(title, {1, 1, 0}, 0.5f).invoke("InstructionRemove", 2.5f);
  return s;
}

void InstructionIntro::start(eng::Component& owner, std::function<void()> then) {
  // Kept in the part because remove() is reached later by name, and a callback cannot be passed
  // along that way.
  then_ = std::move(then);
  introScript(owner, mainBoard, title);
}

void InstructionIntro::remove(eng::Component& owner) {
  script(owner).moveY(mainBoard, -2000, 0.5f).call([this] {
    // The holder goes off only when the board has left, and before then_ runs, so what follows
    // starts without it.
    setActive(instructionHolder, false);
    if (then_) then_();
  });
}

// ---------------------------------------------------------------- celebration, vibration, appliances

void Celebration::bind(eng::FieldBinder& b) {
  b.component("confetti", confetti);
  b.component("confettiSound", confettiSound);
}
void Celebration::play() const { celebrate(confetti, confettiSound); }
void Celebration::lockParticleCheck() const {
  kit::play(confettiSound);
  kit::play(confetti);
}

void Vibration::bind(eng::FieldBinder& b) { b.flag("vibrationCheck", vibrationCheck); }
void Vibration::update(eng::Engine& e) const { vibrateWhileRunning(e, vibrationCheck); }

void ApplianceButton::bind(eng::FieldBinder& b, const char* buttonField, const char* hintField) {
  b.object(buttonField, button);
  b.object(hintField, hint);
}
void ApplianceButton::ready() const {
  setActive(hint, true);
  // Switching on can also hand the button a tap made just before, so a press may follow without a
  // new touch.
  enableApplianceButton(button, true);
}
void ApplianceButton::tapped() const {
  setActive(hint, false);
  enableApplianceButton(button, false);
}

// ---------------------------------------------------------------- stopwatch

namespace {
constexpr float kMaxStopwatchSeconds = 600;  // shown in whole seconds on the watch's face
}

void Stopwatch::bind(eng::FieldBinder& b) {
  b.object("stopWatch", stopWatch);
  b.component("innerImage", innerImage);
  b.component("watchText", watchText);
  b.number("remainingTime", remainingTime, 0, kMaxStopwatchSeconds, eng::FieldBinder::Required);
  b.flag("timeCheck", timeCheck);
  b.component("stopWatchSound", stopWatchSound);
}

Script stopwatchScript(eng::Component& owner, eng::ObjectRef stopWatch, eng::Ref<eng::Image> innerImage, float seconds,
                       std::function<void()> onRunning, std::function<void()> onFilled) {
  Script s = script(owner);
  // onRunning waits for both moves, 1.6 s in. With 15 seconds of fill, onFilled comes at about
  // 16.6 s and the watch has left at about 17.1 s.
  s.moveTo(stopWatch, -599, 200, 0.8f)
      .moveTo(stopWatch, -599, 280, 0.8f)
      .call([onRunning] {
        if (onRunning) onRunning();
      })
      .fill(innerImage, 0, seconds)
      .call([onFilled] {
        if (onFilled) onFilled();
      })
      .moveTo(stopWatch, -684, 1423, 0.5f);
  return s;
}

Script Stopwatch::run(eng::Component& owner, Run r) {
  // The callbacks hold r by value, but reach the watch through this, so the Stopwatch must stay
  // where it is until the script has ended.
  return stopwatchScript(
      owner, stopWatch, innerImage, r.seconds,
      [this, r] {
        // This lets update() count the text down. The fill ends the run, not the text, so
        // remainingTime and r.seconds have to agree for both to run out together.
        timeCheck = true;
        play(stopWatchSound);
        enableAnimator(r.ovenItem, true);
      },
      [this, r] {
        timeCheck = false;
        stop(stopWatchSound);
        stop(r.ovenSound);
        play(r.doneSound);
      });
}

void Stopwatch::update(float dt) {
  // countDown() writes the text only while it counts, so the starting value is written here, even
  // if the watch is not running yet.
  if (!shown_) {
    shown_ = true;
    if (eng::Text* t = watchText.get()) t->text = std::to_string(static_cast<int>(std::trunc(remainingTime)));
  }
  countDown(dt, timeCheck, remainingTime, watchText);
}

// ---------------------------------------------------------------- decoration stage

namespace {
// A static inside the function is made on first use, so the list exists before the first stage
// registers itself, whatever the order in which globals are set up.
std::vector<DecorationStage*>& stages() {
  static std::vector<DecorationStage*> s;
  return s;
}
}  // namespace

DecorationStage::DecorationStage(const LayerNames (&names)[3], float settleSeconds)
    : layers{{names[0], {}, {}, {}}, {names[1], {}, {}, {}}, {names[2], {}, {}, {}}}, settleSeconds_(settleSeconds) {
  // The list holds plain addresses, which is why a stage cannot be copied and why its destructor
  // takes the entry out again.
  stages().push_back(this);
}

DecorationStage::~DecorationStage() {
  auto& s = stages();
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

const std::vector<DecorationStage*>& DecorationStage::live() { return stages(); }

void DecorationStage::bind(eng::Component& owner, eng::FieldBinder& b, const char* nextSound) {
  owner_ = &owner;
  for (Layer& l : layers) {
    b.object(l.names.scroller, l.scroller);
    b.components(l.names.buttons, l.buttons);
    // The chosen option is not interactable while it is the choice, but it must not look switched off:
    // its ring says it is the one.
    for (auto& button : l.buttons)
      if (eng::Button* btn = button.get()) btn->disabledTint = {1, 1, 1, 1};
    // Until a strip's options react they look so, whenever the strip is seen.
    showSettling(l.buttons);
    // The hand is looked up once and kept by reference, since it may later leave the strip for the
    // next button. A strip without one gets an empty reference.
    eng::SceneObject* strip = l.scroller.get();
    eng::SceneObject* hint = strip ? strip->findChild("Hint") : nullptr;
    l.hint = hint ? hint->ref() : eng::ObjectRef{};
  }
  b.object("nextButton", nextButton);
  b.integer("decorationActivityCounter", decorationActivityCounter);
  if (nextSound) b.component(nextSound, nextSound_);
}

void swapDecorationLayers(eng::Component& owner, eng::ObjectRef away, eng::ObjectRef next, const char* animationOff,
                          float settleSeconds) {
  eng::Component* o = &owner;
  script(owner)
      .start(MoveY(away, DecorationStage::kAwayY, 0.5f))
      .moveY(next, DecorationStage::kShownY, 0.5f)
      .call([o, next, animationOff, settleSeconds] {
        // The bounce begins on arrival, and animationOff, found by name on the owner, is due
        // settleSeconds later. With null nothing is scheduled here, and endLayerAnimation() has to
        // be reached another way.
        enableAnimator(next, true);
        if (animationOff) o->engine().scheduler().invoke(*o, animationOff, settleSeconds);
      });
}

void DecorationStage::next() {
  // Until bind() has run there is no owner to start a script on, so a press does nothing.
  if (!owner_) return;
  setActive(nextButton, false);
  play(nextSound_);
  // Each press makes the Moments taken before it stop matching in showNextAfter().
  ++nextPresses_;
  switch (decorationActivityCounter) {
    case 0:
    case 1:
      swapDecorationLayers(*owner_, layers[decorationActivityCounter].scroller,
                           layers[decorationActivityCounter + 1].scroller,
                           layers[decorationActivityCounter + 1].names.animationOff, settleSeconds_);
      // Moves on while the strips still slide. A tap on layer 0 after the first press gives the
      // Moment {0, 1} against a counter of 1, so it does not bring the next button back.
      ++decorationActivityCounter;
      break;
    case 2:
      // The counter stays at 2, so a choice made while the last strip slides out would match in
      // both layer and press count; this flag is what stops it.
      finished_ = true;
      script(*owner_).moveY(layers[2].scroller, kAwayY, 0.5f).call([this] {
        if (showcase_) showcase_();
      });
      break;
    default:
      break;
  }
}

namespace {
// A child of the layer's scroller or of one of its options, by its name in the scroller part.
eng::ObjectRef childOf(eng::SceneObject* o, const char* name) {
  eng::SceneObject* c = o ? o->findChild(name) : nullptr;
  return c ? c->ref() : eng::ObjectRef{};
}
}  // namespace

void DecorationStage::endLayerAnimation(int layer) {
  if (layer < 0 || layer > 2) return;
  // Qualified because the member of the same name hides the free function here.
  kit::endLayerAnimation(layers[layer].scroller, layers[layer].buttons);
  // The options react now: they come to full colour, and the hand points at one that is not locked.
  showReacting(layers[layer].buttons);
  pointAtFreeOption(layers[layer].hint, layers[layer].buttons);
}

void DecorationStage::chosen(int layer, int index) {
  if (layer < 0 || layer > 2) return;
  // The order matters: the hand may move to the next button first, and showChosen() then finds it
  // outside the scroller and leaves it on. The other way round, showChosen() would switch it off.
  showNextAfter(choiceMoment(layer));
  showChosen(layer, index);
}

void DecorationStage::showChosen(int layer, int index) {
  if (layer < 0 || layer > 2) return;
  Layer& l = layers[layer];
  // An index outside the strip, such as -1, leaves no option chosen: all can be tapped again and
  // no ring shows.
  markChosen(l.buttons, index);
  // The hand leaves the options (once it has moved on to the next button it stays there).
  if (eng::SceneObject* h = l.hint.get(); h && h->parent() == l.scroller.get()) h->setActive(false);
  for (size_t i = 0; i < l.buttons.size(); ++i)
    if (eng::Button* b = l.buttons[i].get()) setActive(childOf(&b->object(), "Chosen"), static_cast<int>(i) == index);
}

void DecorationStage::showNextAfter(Moment m) {
  // A choice in layer 1 after one press carries {1, 1}. If next is pressed during its animation,
  // counter and count are both 2 and the late call does nothing.
  if (m.layer != decorationActivityCounter || m.presses != nextPresses_ || finished_) return;
  setActive(nextButton, true);
  // The hand moves on to it.
  if (m.layer >= 0 && m.layer <= 2) pointAtNext(layers[m.layer].hint, nextButton);
}

bool DecorationStage::validOption(int index, size_t count, const char* what) const {
  if (index >= 0 && static_cast<size_t>(index) < count) return true;
  eng::Log::error((owner_ ? owner_->object().path() : std::string("decoration")) + ": " + what + " option " +
                  std::to_string(index) + " is not in the scene");
  return false;
}

// ---------------------------------------------------------------- level end

void LevelEnd::bind(eng::FieldBinder& b) {
  b.object("levelCompletePanel", levelCompletePanel);
  // A scene without a veil leaves this reference empty, and setActive() in complete() passes over
  // it.
  b.object("levelCompleteVeil", levelCompleteVeil, eng::FieldBinder::Optional);
  b.component("levelCompleteSound", levelCompleteSound);
  b.component("normalButtonSound", normalButtonSound);
}

void LevelEnd::complete() const {
  setActive(levelCompleteVeil, true);
  levelComplete(levelCompleteSound, levelCompletePanel);
}

void LevelEnd::tap(eng::Engine& e) const {
  play(normalButtonSound);
  game::goToNext(e);
}

}  // namespace kit
