#pragma once
// The primary network's consent information and consent form. Callbacks follow platform/ads/callback.h
// and always arrive on a later frame, on the main thread.
#include <memory>
#include <optional>

#include "platform/ads/ad_types.h"
#include "platform/ads/callback.h"

namespace adnet {

enum class ConsentStatus { Unknown = 0, Required = 1, NotRequired = 2, Obtained = 3 };

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

using ConsentDoneCallback = Callback<const std::optional<AdError>&>;  // no error: success

class ConsentInformation {
 public:
  virtual ~ConsentInformation() = default;
  // Asks the network whether consent is needed here; the status it keeps from earlier runs is usable at
  // once, before this completes. A failed update leaves the status as it was.
  virtual void requestConsentInfoUpdate(const ConsentRequestParameters& params, ConsentDoneCallback done) = 0;
  virtual ConsentStatus consentStatus() const = 0;
  // Ads may be requested once consent is obtained or not required. "Obtained" means the user has
  // answered the form, whichever way: a refusal is an answer too, and its requests are non-personalised.
  virtual bool canRequestAds() const = 0;
  // The stored answer lets the network personalise ads (false until the user has agreed).
  virtual bool personalizedAdsAllowed() const = 0;
  // True after an update that found a form to show.
  virtual bool isConsentFormAvailable() const = 0;
  // Forgets the stored answer (for a debug menu).
  virtual void reset() = 0;
};

class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  // Shows the form if consent is required, else dismisses at once. A form is shown at most once; load a
  // new one to ask again. `dismissed` runs when the user has answered, with an error if it could not show.
  virtual void show(ConsentDoneCallback dismissed) = 0;
};

// While a consent form is up it is modal: nothing is shown over it, and a full-screen ad asked to show
// meanwhile fails to open (AnotherAdShowing).

using ConsentFormLoadCallback = Callback<std::shared_ptr<ConsentForm>, const std::optional<AdError>&>;

}  // namespace adnet
