#include "app/parental_gate.h"

#include "base/sound_util.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace game {

namespace {
const char* const kWords[10] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
}

void ParentalGate::bindFields(eng::FieldBinder& b) {
  b.object("panel", panel);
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
  if (showing()) return;
  for (int& d : code_) d = engine().random().range(0, 10);
  typed_ = 0;
  what_ = what;
  open_ = std::move(open);
  owner_ = owner.objectRef();
  ownerSerial_ = owner.serial();
  if (eng::Text* q = question.get())
    q->text = std::string("For grown-ups: tap ") + kWords[code_[0]] + ", " + kWords[code_[1]] + ", " + kWords[code_[2]];
  if (eng::Text* e = entered.get()) e->text = "_  _  _";
  if (eng::SceneObject* p = panel.get()) p->setActive(true);
  // Paused as under the settings panel: time stands still and sound effects wait.
  engine().setTimeScale(0);
  setListenerPause(engine(), true);
  eng::Trace::global().event("gate", {{"action", "shown"}, {"for", what_}});
}

void ParentalGate::OnClick_GateDigit(int digit) {
  if (!showing() || typed_ >= 3) return;
  playSound(normalButton);
  if (digit != code_[typed_]) {
    close("refused");
    return;
  }
  ++typed_;
  if (eng::Text* e = entered.get()) {
    std::string shown;
    for (int i = 0; i < 3; ++i) shown += (i ? "  " : "") + (i < typed_ ? std::to_string(code_[i]) : std::string("_"));
    e->text = shown;
  }
  if (typed_ == 3) close("passed");
}

void ParentalGate::OnClick_GateClose() {
  if (!showing()) return;
  playSound(normalButton);
  close("refused");
}

void ParentalGate::close(const char* outcome) {
  if (eng::SceneObject* p = panel.get()) p->setActive(false);
  engine().setTimeScale(1);
  setListenerPause(engine(), false);
  eng::Trace::global().event("gate", {{"action", outcome}, {"for", what_}});
  std::function<void()> open = std::move(open_);
  open_ = nullptr;
  bool passed = std::string(outcome) == "passed";
  eng::SceneObject* owner = owner_.get();
  bool ownerAlive = false;
  if (owner)
    for (const auto& c : owner->components()) ownerAlive = ownerAlive || c->serial() == ownerSerial_;
  if (passed && open && ownerAlive) open();
}

}  // namespace game
