/*
 * Runs the consent exchange as a chain of callbacks: refresh the consent information, load a form
 * if one is available, show it, then load again. The chain ends when the status is no longer
 * Required, when a step fails, or when there is no primary network.
 */
#include "ads/gdpr_script.h"

#include "ads/ad_services.h"
#include "engine/core/log.h"
#include "platform/ads/primary_network.h"

namespace game {

using eng::Log;

void GDPRScript::start() {
  adnet::PrimaryNetwork* p = AdNetworks::get().primary;
  if (!p) return;
  adnet::ConsentRequestParameters params;
  params.tagForUnderAgeOfConsent = false;
  p->consentInformation().requestConsentInfoUpdate(
      params, adnet::ConsentDoneCallback(lifetime_, [this](const std::optional<adnet::AdError>& error) {
        if (error) return Log::error("GDPRScript: consent information update failed: " + error->toString());
        // The network is looked up again rather than captured, because it may be gone by the time
        // the answer arrives.
        adnet::PrimaryNetwork* net = AdNetworks::get().primary;
        if (net && net->consentInformation().isConsentFormAvailable()) LoadForm();
      }));
}

void GDPRScript::LoadForm() {
  adnet::PrimaryNetwork* p = AdNetworks::get().primary;
  if (!p) return;
  p->loadConsentForm(adnet::ConsentFormLoadCallback(
      lifetime_, [this](std::shared_ptr<adnet::ConsentForm> form, const std::optional<adnet::AdError>& error) {
        if (!form)
          return Log::error("GDPRScript: consent form failed to load: " + (error ? error->toString() : std::string()));
        adnet::PrimaryNetwork* net = AdNetworks::get().primary;
        // This test ends the loop: after an answer that settles consent the next form is loaded
        // but not shown.
        if (!net || net->consentInformation().consentStatus() != adnet::ConsentStatus::Required) return;
        form->show(adnet::ConsentDoneCallback(lifetime_, [this](const std::optional<adnet::AdError>& e) {
          // A form that could not be shown is not asked for again: that would retry for ever.
          if (e) return Log::error("GDPRScript: consent form failed to show: " + e->toString());
          LoadForm();
        }));
      }));
}

}  // namespace game
