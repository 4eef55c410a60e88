#include "app/grown_up_panel.h"

#include <string>
#include <vector>

#include "app/game.h"
#include "app/parental_gate.h"
#include "base/sound_util.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "kit/drag_controller.h"

namespace game {

void GrownUpPanel::bindFields(eng::FieldBinder& b) {
  b.object("panel", panel);
  b.object("confirmRow", confirmRow);
  b.component("tapsState", tapsState);
  b.component("normalButton", normalButton);
}

const eng::MethodTable* GrownUpPanel::methods() const {
  static const eng::MethodTable t = [] {
    using S = GrownUpPanel;
    eng::MethodTable m;
    m.add("OnClick_GrownUps", &S::OnClick_GrownUps);
    m.add("OnClick_ToggleTaps", &S::OnClick_ToggleTaps);
    m.add("OnClick_StartAgain", &S::OnClick_StartAgain);
    m.add("OnClick_StartAgainYes", &S::OnClick_StartAgainYes);
    m.add("OnClick_StartAgainNo", &S::OnClick_StartAgainNo);
    m.add("OnClick_GrownUpsClose", &S::OnClick_GrownUpsClose);
    return m;
  }();
  return &t;
}

void GrownUpPanel::applyStoredSetting() {
  eng::PrefStore* prefs = Services::get().prefs.get();
  kit::DragController::playByTaps = prefs && prefs->getInt(kTapToMoveKey) == 1;
}

void GrownUpPanel::showState() {
  if (eng::Text* t = tapsState.get()) t->text = kit::DragController::playByTaps ? "On" : "Off";
  if (eng::SceneObject* c = confirmRow.get()) c->setActive(false);
}

void GrownUpPanel::OnClick_GrownUps() {
  playSound(normalButton);
  ParentalGate::guard(*this, "grown-ups", [this] {
    showState();
    if (eng::SceneObject* p = panel.get()) p->setActive(true);
  });
}

void GrownUpPanel::OnClick_ToggleTaps() {
  playSound(normalButton);
  bool on = !kit::DragController::playByTaps;
  kit::DragController::playByTaps = on;
  if (eng::PrefStore* prefs = Services::get().prefs.get()) prefs->setInt(kTapToMoveKey, on ? 1 : 0);
  showState();
}

void GrownUpPanel::OnClick_StartAgain() {
  playSound(normalButton);
  if (eng::SceneObject* c = confirmRow.get()) c->setActive(true);
}

void GrownUpPanel::OnClick_StartAgainNo() {
  playSound(normalButton);
  if (eng::SceneObject* c = confirmRow.get()) c->setActive(false);
}

// Every unlock is a stored "Lock..." key, also one another copy of the game stored since this one started;
// the switches and the advertising answer are not touched.
void GrownUpPanel::OnClick_StartAgainYes() {
  playSound(normalButton);
  if (eng::PrefStore* prefs = Services::get().prefs.get()) {
    size_t forgotten = 0;
    prefs->deleteKeysStartingWith("Lock", &forgotten);
    eng::Log::info("start again: " + std::to_string(forgotten) + " stored unlock(s) forgotten");
  }
  if (eng::SceneObject* c = confirmRow.get()) c->setActive(false);
}

void GrownUpPanel::OnClick_GrownUpsClose() {
  playSound(normalButton);
  if (eng::SceneObject* p = panel.get()) p->setActive(false);
}

}  // namespace game
