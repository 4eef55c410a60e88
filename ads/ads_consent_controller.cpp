#include "ads/ads_consent_controller.h"

#include "ads/ad_services.h"
#include "engine/core/engine.h"
#include "platform/ads/primary_network.h"

namespace game {

bool AdsConsentController::CanRequestAds() const {
  adnet::PrimaryNetwork* primary = AdNetworks::get().primary;
  return primary && primary->consentInformation().canRequestAds();
}

void AdsConsentController::finish(const std::shared_ptr<Done>& done, std::optional<std::string> error) {
  // Exactly once: the first outcome wins, later ones find the completion already taken.
  if (!*done) return;
  // Emptied before the call, so a completion that leads back here finds nothing to run again. The
  // explicit null matters because a moved-from std::function has unspecified content.
  Done call = std::move(*done);
  *done = nullptr;
  call(std::move(error));
}

const char* AdsConsentController::answerInWords() {
  adnet::PrimaryNetwork* primary = AdNetworks::get().primary;
  if (!primary) return "not given";
  const adnet::ConsentInformation& info = primary->consentInformation();
  switch (info.consentStatus()) {
    case adnet::ConsentStatus::Obtained:
      return info.personalizedAdsAllowed() ? "Agree" : "Disagree";
    case adnet::ConsentStatus::NotRequired:
      return "not needed here";
    default:
      return "not given";
  }
}

adnet::PrimaryNetwork* AdsConsentController::networkOrFailLater(const std::shared_ptr<Done>& pending,
                                                                const char* step) {
  adnet::PrimaryNetwork* primary = AdNetworks::get().primary;
  if (!primary) {
    // Still on a later frame, as the contract promises.
    engine().scheduler().start(*this, step).wait(0).call([this, pending] { finish(pending, "no primary ad network"); });
  }
  return primary;
}

void AdsConsentController::ShowPrivacyOptionsForm(Done done) {
  auto pending = std::make_shared<Done>(std::move(done));
  adnet::PrimaryNetwork* primary = networkOrFailLater(pending, "ShowPrivacyOptionsForm");
  if (!primary) return;
  primary->showPrivacyOptionsForm(
      adnet::ConsentDoneCallback(lifetime_, [this, pending](const std::optional<adnet::AdError>& error) {
        finish(pending, error ? std::optional<std::string>(error->toString()) : std::nullopt);
      }));
}

void AdsConsentController::GatherConsent(Done done) {
  auto pending = std::make_shared<Done>(std::move(done));
  adnet::PrimaryNetwork* primary = networkOrFailLater(pending, "GatherConsent");
  if (!primary) return;
  adnet::ConsentRequestParameters params;
  params.tagForUnderAgeOfConsent = false;
  primary->consentInformation().requestConsentInfoUpdate(
      params, adnet::ConsentDoneCallback(lifetime_, [this, pending](const std::optional<adnet::AdError>& error) {
        if (error) return finish(pending, error->toString());
        adnet::PrimaryNetwork* net = AdNetworks::get().primary;
        if (!net || net->consentInformation().consentStatus() != adnet::ConsentStatus::Required)
          return finish(pending, std::nullopt);
        net->loadConsentForm(adnet::ConsentFormLoadCallback(lifetime_, [this, pending](
                                                                           std::shared_ptr<adnet::ConsentForm> form,
                                                                           const std::optional<adnet::AdError>& e) {
          if (!form) return finish(pending, e ? e->toString() : std::string("no consent form"));
          form->show(adnet::ConsentDoneCallback(lifetime_, [this, pending](const std::optional<adnet::AdError>& e2) {
            finish(pending, e2 ? std::optional<std::string>(e2->toString()) : std::nullopt);
          }));
        }));
      }));
}

}  // namespace game
