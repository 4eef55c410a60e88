/*
 * Holds back an action, such as opening a web address, until three digits written as words are
 * tapped in order. guard() hands the action to the current scene's gate, show() keeps it with its
 * owner's identity and pauses the game, and ask() draws the digits. Each tap is checked at once,
 * and a wrong one leads through answered() to a shake and a new question. Passing, failing and the
 * close button all end in close(), which lifts the pause before it runs the action.
 */
#include "app/parental_gate.h"

#include <cmath>

#include "base/sound_util.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace game {

namespace {
const char* const kWords[10] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

// A wrong answer: the keypad swings sideways and settles, on real time (the gate stops game time).
constexpr float kShakeSeconds = 0.45f;
constexpr float kShakeUnits = 28;  // canvas units at the first swing
constexpr float kShakeSwings = 4;  // back-and-forth swings in the whole shake

std::string digits(const int* d, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? "-" : "") + std::to_string(d[i]);
  return s;
}
}  // namespace

void ParentalGate::bindFields(eng::FieldBinder& b) {
  b.object("panel", panel);
  b.object("keypad", keypad, eng::FieldBinder::Optional);
  b.component("question", question);
  b.component("entered", entered);
  b.component("normalButton", normalButton);
}

const eng::MethodTable* ParentalGate::methods() const {
  static const eng::MethodTable t = [] {
    eng::MethodTable m;
    m.add("OnClick_GateDigit", &ParentalGate::OnClick_GateDigit);
    m.add("OnClick_GateClose", &ParentalGate::OnClick_GateClose);
    return m;
  }();
  return &t;
}

void ParentalGate::start() {
  instance_ = this;
  ignorePause(normalButton);
  if (eng::SceneObject* k = keypad.get()) keypadRest_ = k->localPosition();
}

void ParentalGate::onDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

bool ParentalGate::showing() const { return panel.get() && panel.get()->activeSelf(); }

void ParentalGate::guard(eng::Component& owner, const std::string& what, std::function<void()> open) {
  if (!enabled) {
    open();
    return;
  }
  if (!instance_) {
    eng::Log::error(owner.object().path() + ": no parental gate in this scene; " + what + " is not opened");
    return;
  }
  instance_->show(owner, what, std::move(open));
}

void ParentalGate::show(eng::Component& owner, const std::string& what, std::function<void()> open) {
  // A request made while the gate is up is dropped, so the first action and its owner are kept.
  if (showing()) return;
  wrong_ = 0;
  what_ = what;
  open_ = std::move(open);
  // The component's serial is kept beside its object, because the object may outlive the component
  // that asked.
  owner_ = owner.objectRef();
  ownerSerial_ = owner.serial();
  stopShake();
  ask();
  if (eng::SceneObject* p = panel.get()) p->setActive(true);
  // Paused as under the settings panel: time stands still and sound effects wait.
  engine().setTimeScale(0);
  setListenerPause(engine(), true);
  eng::Trace::global().event("gate", {{"action", "shown"}, {"for", what_}});
}

// A question of the game's random stream, never the one asked just before (a second draw that would
// repeat it moves one number on).
void ParentalGate::ask() {
  int n = engine().random().range(0, 1000);
  // The step is 1 to 999 and wraps at 1000, so it cannot land on the same number: 999 with a draw
  // of 0 gives 0.
  if (n == lastAsked_) n = (n + 1 + engine().random().range(0, 999)) % 1000;
  lastAsked_ = n;
  code_[0] = n / 100;
  code_[1] = n / 10 % 10;
  code_[2] = n % 10;
  typedCount_ = 0;
  if (eng::Text* q = question.get())
    q->text = std::string(wrong_ ? "Not quite. Now tap " : "For grown-ups: tap ") + kWords[code_[0]] + ", " +
              kWords[code_[1]] + ", " + kWords[code_[2]];
  showEntered();
}

void ParentalGate::showEntered() {
  eng::Text* e = entered.get();
  if (!e) return;
  std::string shown;
  for (int i = 0; i < 3; ++i)
    shown += (i ? "  " : "") + (i < typedCount_ ? std::to_string(typed_[i]) : std::string("_"));
  e->text = shown;
}

void ParentalGate::OnClick_GateDigit(int digit) {
  if (!showing() || typedCount_ >= 3 || digit < 0 || digit > 9) return;
  playSound(normalButton);
  typed_[typedCount_++] = digit;
  // A wrong tap ends the attempt without waiting for the rest: for 7-2-4, tapping 7 and then 5 is
  // already a wrong answer. The count has just been raised, hence the -1.
  if (digit != code_[typedCount_ - 1]) return answered(false);
  showEntered();
  if (typedCount_ == 3) answered(true);
}

// Every answer goes to the trace: what was asked, what was tapped, whether it was right.
void ParentalGate::answered(bool right) {
  // Recorded before ask(), which replaces code_ and sets typedCount_ back to 0.
  eng::Trace::global().event("gate", {{"action", "answer"},
                                      {"for", what_},
                                      {"asked", digits(code_, 3)},
                                      {"given", digits(typed_, typedCount_)},
                                      {"right", right}});
  if (right) return close("passed");
  if (++wrong_ >= kTries) return close("refused");
  startShake();
  ask();
}

void ParentalGate::startShake() {
  if (eng::SceneObject* k = keypad.get()) {
    // During a running shake the keypad is off its place; taking that as the rest position would
    // leave it shifted afterwards.
    if (shakeLeft_ <= 0) keypadRest_ = k->localPosition();
    shakeLeft_ = kShakeSeconds;
  }
}

void ParentalGate::stopShake() {
  if (shakeLeft_ > 0)
    if (eng::SceneObject* k = keypad.get()) k->setLocalPosition(keypadRest_);
  shakeLeft_ = 0;
}

void ParentalGate::update(float) {
  if (shakeLeft_ <= 0) return;
  eng::SceneObject* k = keypad.get();
  if (!k) {
    shakeLeft_ = 0;
    return;
  }
  shakeLeft_ -= engine().time().unscaledDeltaTime;
  if (shakeLeft_ <= 0) {
    shakeLeft_ = 0;
    k->setLocalPosition(keypadRest_);
    return;
  }
  float done = 1 - shakeLeft_ / kShakeSeconds;  // 0 to 1
  // The swings fade linearly: at done = 1/16 the sine is at its first peak of 1, so the offset is
  // 28 * 15/16 = 26.25 units, and at done = 1 it is 0.
  float swing = std::sin(done * kShakeSwings * 2 * 3.14159265f) * kShakeUnits * (1 - done);
  k->setLocalPosition({keypadRest_.x + swing, keypadRest_.y, keypadRest_.z});
}

void ParentalGate::OnClick_GateClose() {
  if (!showing()) return;
  playSound(normalButton);
  close("refused");
}

void ParentalGate::close(const char* outcome) {
  stopShake();
  if (eng::SceneObject* p = panel.get()) p->setActive(false);
  engine().setTimeScale(1);
  setListenerPause(engine(), false);
  eng::Trace::global().event("gate", {{"action", outcome}, {"for", what_}});
  // The action is taken out of the member before it runs, so one that asks the gate again can
  // store a new action there.
  std::function<void()> open = std::move(open_);
  open_ = nullptr;
  bool passed = std::string(outcome) == "passed";
  eng::SceneObject* owner = owner_.get();
  bool ownerAlive = false;
  // The action may hold a pointer to its owner, so it runs only if a component with the remembered
  // serial is still on that object.
  if (owner)
    for (const auto& c : owner->components()) ownerAlive = ownerAlive || c->serial() == ownerSerial_;
  if (passed && open && ownerAlive) open();
}

}  // namespace game
