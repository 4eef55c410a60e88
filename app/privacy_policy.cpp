/*
 * Shows and hides the object it sits on, and opens a web address taken from the scene file. The
 * address is checked when the scene is bound and again at the tap, and then goes through
 * ParentalGate::guard().
 */
#include "app/privacy_policy.h"

#include "app/links.h"
#include "app/parental_gate.h"
#include "base/sound_util.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"

namespace game {

void PrivacyPolicy::bindFields(eng::FieldBinder& b) {
  b.component("normalButton", normalButton);
  b.text("websiteUrl", websiteUrl, eng::FieldBinder::Required);
  if (!websiteUrl.empty() && !isSecureWebUrl(websiteUrl))
    b.fail("websiteUrl", "'" + websiteUrl + "' is not an https address");
}

const eng::MethodTable* PrivacyPolicy::methods() const {
  static const eng::MethodTable t = [] {
    eng::MethodTable m;
    m.add("OnEnablePolicy", &PrivacyPolicy::OnEnablePolicy);
    m.add("OnDisablePolicy", &PrivacyPolicy::OnDisablePolicy);
    m.add("OnClick_VisitWeb", &PrivacyPolicy::OnClick_VisitWeb);
    return m;
  }();
  return &t;
}

void PrivacyPolicy::OnEnablePolicy() {
  playSound(normalButton);
  object().setActive(true);
}

void PrivacyPolicy::OnDisablePolicy() {
  playSound(normalButton);
  object().setActive(false);
}

void PrivacyPolicy::OnClick_VisitWeb() {
  playSound(normalButton);
  // Checked before the gate, so nobody answers a question for an address that will be refused. The
  // callback may use this, since the gate drops it once this component is gone.
  if (!isSecureWebUrl(websiteUrl)) {
    eng::Log::error(object().path() + ": the web site '" + websiteUrl + "' is not an https address; not opened");
    return;
  }
  ParentalGate::guard(*this, "web site", [this] { engine().device().openUrl(websiteUrl); });
}

}  // namespace game
