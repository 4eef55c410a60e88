/*
 * Drives the grown-ups' page, which is opened only by the action handed to ParentalGate::guard.
 * The tap setting lives in two places: the static flag DragController::playByTaps and the stored
 * key that applyStoredSetting copies into it at start-up. The privacy answer is not kept here but
 * asked from AdsConsentController when it is shown. Start again takes two steps, a confirmation
 * row and then the deletion of the stored unlocks.
 */
#include "app/grown_up_panel.h"

#include <string>
#include <vector>

#include "ads/ads_consent_controller.h"
#include "ads/ads_network.h"
#include "app/game.h"
#include "app/parental_gate.h"
#include "base/sound_util.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/prefs/pref_store.h"
#include "kit/drag_controller.h"

namespace game {

void GrownUpPanel::bindFields(eng::FieldBinder& b) {
  b.object("panel", panel);
  b.object("confirmRow", confirmRow);
  b.component("tapsState", tapsState);
  b.component("privacyState", privacyState);
  b.component("normalButton", normalButton);
}

const eng::MethodTable* GrownUpPanel::methods() const {
  static const eng::MethodTable t = [] {
    using S = GrownUpPanel;
    eng::MethodTable m;
    m.add("OnClick_GrownUps", &S::OnClick_GrownUps);
    m.add("OnClick_ToggleTaps", &S::OnClick_ToggleTaps);
    m.add("OnClick_PrivacyChoices", &S::OnClick_PrivacyChoices);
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
  // Only a stored 1 turns taps on; a missing store or another value gives false. Services must
  // hold the store before this is called, or the stored choice is not seen.
  kit::DragController::playByTaps = prefs && prefs->getInt(kTapToMoveKey) == 1;
}

void GrownUpPanel::showState() {
  if (eng::Text* t = tapsState.get()) t->text = kit::DragController::playByTaps ? "On" : "Off";
  // A refresh also closes the confirmation, so a start-again question left open does not survive a
  // toggle or a reopening of the page.
  if (eng::SceneObject* c = confirmRow.get()) c->setActive(false);
  showPrivacyState();
}

void GrownUpPanel::showPrivacyState(const std::string& note) {
  if (eng::Text* t = privacyState.get())
    t->text = note.empty() ? std::string("Advertising answer: ") + AdsConsentController::answerInWords() : note;
}

void GrownUpPanel::OnClick_GrownUps() {
  playSound(normalButton);
  ParentalGate::guard(*this, "grown-ups", [this] {
    // Texts are refreshed before the panel is activated, so it does not appear with old ones.
    showState();
    if (eng::SceneObject* p = panel.get()) p->setActive(true);
  });
}

void GrownUpPanel::OnClick_ToggleTaps() {
  playSound(normalButton);
  bool on = !kit::DragController::playByTaps;
  // The flag changes even without a store; the choice then lasts for this run only.
  kit::DragController::playByTaps = on;
  if (eng::PrefStore* prefs = Services::get().prefs.get()) prefs->setInt(kTapToMoveKey, on ? 1 : 0);
  showState();
}

// The page stays open under the form; the answer shown follows the new one.
void GrownUpPanel::OnClick_PrivacyChoices() {
  playSound(normalButton);
  AdsConsentController* consent = AdsNetwork::instance ? AdsNetwork::instance->_consentController.get() : nullptr;
  if (!consent) {
    showPrivacyState("Privacy choices are not available");
    return;
  }
  eng::Trace::global().event("privacy", {{"action", "choices"}});
  // The answer may come after this page's scene has ended: then it only goes to the log.
  eng::Ref<GrownUpPanel> self = eng::refTo(this);
  consent->ShowPrivacyOptionsForm([self](std::optional<std::string> error) {
    if (error) eng::Log::info("privacy choices: the form could not be shown: " + *error);
    GrownUpPanel* panel = self.get();
    // The reference can still resolve to a page that is on its way out, so both destruction states
    // are checked before its texts are touched.
    if (!panel || panel->destroyed() || panel->object().destroyPending()) return;
    // An empty note makes showPrivacyState read the answer afresh instead of showing a message.
    panel->showPrivacyState(error ? "Could not open them now; try again later" : "");
  });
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
    // The prefix covers all four recipes: LockCake2 and LockShake0 go, while Sound and TapToMove
    // stay. Overlays in a scene already running are not redrawn here; RewardedHandler::start shows
    // them when it next runs.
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
