#pragma once
// The primary ad network as the game sees it: start-up, the main-thread executor, consent, banner views
// and full-screen ads (interstitial, rewarded, app-open).
//
// Threading: everything is called on the main thread. Load results and ad events are delivered on a
// later frame, never inside the call that caused them.
// Lifetimes: callbacks are guarded as platform/ads/callback.h describes. Ad objects and banner views are
// shared_ptr; any call on one that was destroyed, already shown, or whose network has shut down returns
// an AdError instead of acting. Each notification has one subscriber: setting it again replaces it.
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/ads/callback.h"
#include "platform/ads/consent.h"

namespace adnet {

using MaybeError = std::optional<AdError>;  // empty: it worked

class BannerView {
 public:
  virtual ~BannerView() = default;
  // Loads (or reloads) the view's content; it appears when loaded unless hidden.
  virtual MaybeError loadAd(const AdRequest& request) = 0;
  virtual MaybeError show() = 0;
  virtual MaybeError hide() = 0;
  // Takes the view off the screen for good; later calls return Destroyed.
  virtual MaybeError destroy() = 0;
  virtual void onAdLoaded(Callback<> cb) = 0;
  virtual void onAdLoadFailed(Callback<const AdError&> cb) = 0;

  virtual bool isLoaded() const = 0;
  virtual const std::string& unitId() const = 0;
  virtual AdSize size() const = 0;
  virtual AdPosition position() const = 0;
};

// Common part of interstitial, rewarded and app-open ads.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  // True while loaded and not yet shown (false once shown or destroyed).
  virtual bool canShow() const = 0;
  virtual void destroy() = 0;
  virtual const std::string& unitId() const = 0;

  virtual void onFullScreenContentOpened(Callback<> cb) = 0;
  virtual void onFullScreenContentClosed(Callback<> cb) = 0;
  // Raised (besides the error that show() returns) when a show fails.
  virtual void onFullScreenContentFailed(Callback<const AdError&> cb) = 0;
};

class InterstitialAd : public FullScreenAd {
 public:
  virtual MaybeError show() = 0;
};

class AppOpenAd : public FullScreenAd {
 public:
  virtual MaybeError show() = 0;
};

class RewardedAd : public FullScreenAd {
 public:
  // `earned` runs when the reward is granted, before the closed notification.
  virtual MaybeError show(Callback<const Reward&> earned) = 0;
  virtual Reward reward() const = 0;
};

// Load callbacks receive the ad or an error, never both.
template <class Ad>
using LoadCallback = Callback<std::shared_ptr<Ad>, const std::optional<AdError>&>;

class PrimaryNetwork {
 public:
  virtual ~PrimaryNetwork() = default;

  virtual void initialize(Callback<const InitializationStatus&> done) = 0;
  // On a device the network raises ad events on its own threads unless this is on.
  virtual void setRaiseAdEventsOnMainThread(bool on) = 0;
  // The executor: runs `action` on the main thread during the next frame.
  virtual void runOnMainThread(Callback<> action) = 0;

  virtual ConsentInformation& consentInformation() = 0;
  virtual void loadConsentForm(ConsentFormLoadCallback done) = 0;
  // Shows the consent form again whatever the stored answer, so the user can change it (a grown-ups'
  // page offers it); `dismissed` runs once answered, or with an error when no form could be shown.
  virtual void showPrivacyOptionsForm(ConsentDoneCallback dismissed) = 0;

  // Creates a view and places it on the screen (empty until it has loaded).
  virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;

  virtual void loadInterstitial(const std::string& unitId, const AdRequest& request,
                                LoadCallback<InterstitialAd> done) = 0;
  virtual void loadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback<RewardedAd> done) = 0;
  virtual void loadAppOpen(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                           LoadCallback<AppOpenAd> done) = 0;
};

}  // namespace adnet
