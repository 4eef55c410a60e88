#pragma once
// Asks the primary network whether ads may be requested here, and shows its consent form when the user's
// consent is needed. Placed next to the ad manager, which links it as `_consentController`.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "platform/ads/callback.h"

namespace adnet {
class PrimaryNetwork;
}

namespace game {

class AdsConsentController : public eng::Component {
 public:
  // Error text of the failed step, or none.
  using Done = std::function<void(std::optional<std::string>)>;

  // True when the stored consent status is obtained or not required (false without a network).
  bool CanRequestAds() const;
  // Updates the consent information (the user is not marked as under the age of consent); if consent
  // is then required, loads and shows the consent form. Calls `done` exactly once, on a later frame:
  // with the network's error text if the update or the form failed, with none otherwise. Nothing is
  // called once this component is gone.
  void GatherConsent(Done done);
  // Shows the consent form again whatever the stored answer, so that a grown-up can change it; the new
  // answer is stored by the network. `done` as for GatherConsent.
  void ShowPrivacyOptionsForm(Done done);
  // The stored answer, for the grown-ups' page: "Agree", "Disagree", "not needed here" or "not given".
  static const char* answerInWords();

  const char* typeName() const override { return "AdsConsentController"; }

 private:
  void finish(const std::shared_ptr<Done>& done, std::optional<std::string> error);
  // The primary network, or nullptr with `done` failed on the next frame.
  adnet::PrimaryNetwork* networkOrFailLater(const std::shared_ptr<Done>& done, const char* step);

  adnet::Lifetime lifetime_;  // last: network callbacks end before the members they use
};

}  // namespace game
