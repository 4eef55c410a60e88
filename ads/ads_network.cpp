#include "ads/ads_network.h"

#include <exception>

#include "ads/ad_callbacks.h"
#include "ads/ad_services.h"
#include "ads/ads_consent_controller.h"
#include "base/grown_up_gate.h"
#include "base/services.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/prefs/pref_store.h"

namespace game {

using adnet::AdError;
using adnet::Callback;
using adnet::LoadCallback;
using eng::Log;

namespace {

// Read on each use and not cached, so once the networks are cleared the callers see null and skip
// their work.
adnet::PrimaryNetwork* primary() { return AdNetworks::get().primary; }
adnet::SecondaryNetwork* secondary() { return AdNetworks::get().secondary; }

std::string errorText(const std::optional<AdError>& e) { return e ? e->toString() : std::string(); }

// Pairs a scene-file name with its enumeration value; bindEnum deduces the table's length from the
// array, so a new row needs no other change.
template <class E>
struct Named {
  const char* name;
  E value;
};

// Enumerations are written by name in the scene file ("_bannerPosition": "BottomLeft").
template <class E, size_t N>
void bindEnum(eng::FieldBinder& b, const char* field, const Named<E> (&names)[N], E& out) {
  std::string text;
  b.text(field, text);
  // A field left out or empty keeps the default already in `out`.
  if (text.empty()) return;
  for (auto& n : names)
    if (text == n.name) {
      out = n.value;
      return;
    }
  // An unknown name leaves `out` as it was and fails the field with the valid choices. For kSizes,
  // "Wide" gives: 'Wide' is not one of Banner, SmartBanner. The separator is skipped while the
  // list is still empty.
  std::string allowed;
  for (auto& n : names) allowed += std::string(allowed.empty() ? "" : ", ") + n.name;
  b.fail(field, "'" + text + "' is not one of " + allowed);
}

const Named<adnet::AdPosition> kPositions[] = {{"Top", adnet::AdPosition::Top},
                                               {"Bottom", adnet::AdPosition::Bottom},
                                               {"TopLeft", adnet::AdPosition::TopLeft},
                                               {"TopRight", adnet::AdPosition::TopRight},
                                               {"BottomLeft", adnet::AdPosition::BottomLeft},
                                               {"BottomRight", adnet::AdPosition::BottomRight},
                                               {"Center", adnet::AdPosition::Center}};
const Named<AdsNetwork::AdSizes> kSizes[] = {{"Banner", AdsNetwork::AdSizes::Banner},
                                             {"SmartBanner", AdsNetwork::AdSizes::SmartBanner}};
const Named<AdsNetwork::BannerStatus> kStatuses[] = {{"Show", AdsNetwork::BannerStatus::Show},
                                                     {"Hide", AdsNetwork::BannerStatus::Hide}};

// Show operations report failures as errors; they go to the information log and nothing else happens.
void logShowError(const adnet::MaybeError& e) {
  if (e) Log::info(e->toString());
}

}  // namespace

AdsNetwork::AdsNetwork() = default;

AdsNetwork::~AdsNetwork() {
  // Covers a component freed without onDestroy having run. The comparison keeps a discarded
  // duplicate from clearing the pointer to the manager that stays.
  if (instance == this) instance = nullptr;
}

// ------------------------------------------------------------------ component

void AdsNetwork::awake() {
  engine().keepAcrossLoads(object());
  // An earlier manager that is itself about to be destroyed does not count, so this one takes
  // over. The old one's onDestroy then finds another instance set and leaves it alone.
  if (instance && instance != this && !instance->object().destroyPending()) {
    // A start-up scene entered again: the running manager stays, this copy goes.
    duplicate_ = true;
    engine().destroy(&object());
    return;
  }
  instance = this;
}

void AdsNetwork::start() {
  // A copy marked for removal in awake() must not gather consent or start the networks a second
  // time.
  if (duplicate_) return;
  InitializeConsentBasedAds();
}

void AdsNetwork::onDestroy() {
  if (instance == this) instance = nullptr;
}

void AdsNetwork::bindFields(eng::FieldBinder& b) {
  b.component("_consentController", _consentController);
  b.text("PackageName", PackageName);
  b.flag("TestMode", TestMode);
  b.text("SecondaryIdAndroid", SecondaryIdAndroid);
  b.text("SecondaryIdIOS", SecondaryIdIOS);
  b.text("RewardedPlacementId", RewardedPlacementId);
  b.text("InterstitialPlacementId", InterstitialPlacementId);
  // The enumerations go through bindEnum, which checks the scene's spelling against the tables
  // above; names are matched exactly, including case.
  bindEnum(b, "_bannerType", kSizes, _bannerType);
  bindEnum(b, "_bannerPosition", kPositions, _bannerPosition);
  bindEnum(b, "statusOfBanner", kStatuses, statusOfBanner);
  b.text("Primary_Banner", Primary_Banner);
  bindEnum(b, "_customBannerPosition", kPositions, _customBannerPosition);
  bindEnum(b, "statusOfCustomBanner", kStatuses, statusOfCustomBanner);
  b.text("Primary_Custom_Banner", Primary_Custom_Banner);
  b.text("Primary_Interstitial1", Primary_Interstitial1);
  b.text("Primary_Interstitial2", Primary_Interstitial2);
  b.text("Primary_Interstitial3", Primary_Interstitial3);
  b.text("Primary_Rewarded", Primary_Rewarded);
}

const eng::MethodTable* AdsNetwork::methods() const {
  // Built once, on the first call, and shared by all instances, so the returned pointer stays
  // valid. The cast on ShowRewardedAd picks the overload without arguments from the three.
  static const eng::MethodTable table = [] {
    eng::MethodTable t;
    t.add("ShowBanner", &AdsNetwork::ShowBanner)
        .add("HideBanner", &AdsNetwork::HideBanner)
        .add("ShowCustomBanner", &AdsNetwork::ShowCustomBanner)
        .add("HideCustomBanner", &AdsNetwork::HideCustomBanner)
        .add("ShowInterstitial", &AdsNetwork::ShowInterstitial)
        .add("ShowSecondaryInterstitial", &AdsNetwork::ShowSecondaryInterstitial)
        .add("ShowRewardedAd", static_cast<void (AdsNetwork::*)()>(&AdsNetwork::ShowRewardedAd))
        .add("ShowSecondaryRewarded", &AdsNetwork::ShowSecondaryRewarded)
        .add("RateUs", &AdsNetwork::RateUs)
        .add("RemoveBanner", &AdsNetwork::RemoveBanner)
        .add("InitializeAds", &AdsNetwork::InitializeAds);
    return t;
  }();
  return &table;
}

// ------------------------------------------------------------------ start-up

void AdsNetwork::InitializeConsentBasedAds() {
  AdsConsentController* consent = _consentController.get();
  if (!consent) {
    Log::error("AdsNetwork on " + object().path() + ": no consent controller (_consentController); ads stay off");
    return;
  }
  // Consent known from an earlier run: start at once (the consent step below starts them again).
  if (consent->CanRequestAds()) InitializeAds();
  // Runs even when ads have just been started, so the consent information is refreshed in every
  // session.
  InitializePrimaryAdsConsent();
}

void AdsNetwork::InitializePrimaryAdsConsent() {
  AdsConsentController* consent = _consentController.get();
  if (!consent) return;
  // Bound to lifetime_, so an answer that arrives after this manager is gone is dropped before it
  // touches `this`.
  Callback<std::optional<std::string>> done(lifetime_, [this](std::optional<std::string> error) {
    if (error) {
      Log::error("Failed to gather consent with error: " + *error);
      if (auto& prefs = Services::get().prefs) prefs->setInt("Consent", 0);
    } else {
      Log::info("Primary network consent updated.");
    }
    // Asked again after an error too: a failed update does not by itself stop ads, because consent
    // stored earlier may still allow them. The reference is fetched anew since the controller may
    // have gone while the form was open.
    AdsConsentController* c = _consentController.get();
    if (c && c->CanRequestAds()) InitializeAds();
  });
  consent->GatherConsent([done](std::optional<std::string> error) { done(std::move(error)); });
}

void AdsNetwork::InitializeAds() {
  if (adnet::PrimaryNetwork* p = primary()) {
    // Set before the start so that the ad events that follow arrive on the main thread, where the
    // handlers change members without locks.
    p->setRaiseAdEventsOnMainThread(true);
    p->initialize(Callback<const adnet::InitializationStatus&>(
        lifetime_, [this](const adnet::InitializationStatus& status) { InitComplete(status); }));
  } else {
    Log::info("AdsNetwork: there is no primary ad network to start");
  }
  _gameId = SecondaryIdAndroid;
  adnet::SecondaryNetwork* s = secondary();
  // InitializeAds can run twice in one start, first on stored consent and again after the consent
  // step; a secondary network that is already initialized is not started again.
  if (s && !s->isInitialized() && s->isSupported())
    s->initialize(_gameId, TestMode, lifetime_.watch<adnet::SecondaryInitListener>(this));
}

void AdsNetwork::InitComplete(const adnet::InitializationStatus&) {
  adnet::PrimaryNetwork* p = primary();
  if (!p) return;
  // The network may report its start-up on another thread: the work goes to the main thread.
  p->runOnMainThread(Callback<>(lifetime_, [this] {
    initialized = true;
    // When a second start completes, these requests run again. Each one drops the ad it holds
    // before loading, and the numbered requests also discard answers to the earlier round, so
    // nothing is kept twice.
    RequestBanner();
    RequestCustomBanner();
    RequestInterstitial1();
    RequestInterstitial2();
    RequestInterstitial3();
    CreateAndLoadRewardedAd();
  }));
}

adnet::AdRequest AdsNetwork::CreateAdRequest() const { return childDirectedRequest(); }

adnet::AdRequest childDirectedRequest() {
  adnet::AdRequest r;
  r.audience = adnet::AdAudience::children();
  return r;
}

// ------------------------------------------------------------------ banners

void AdsNetwork::ShowBanner() {
  // Recorded first, because the banner may still be loading or not exist yet; BannerAdLoaded reads
  // this status when the load ends.
  statusOfBanner = BannerStatus::Show;
  if (bannerView)
    bannerView->show();
  else
    RequestBanner();
}

void AdsNetwork::HideBanner() {
  statusOfBanner = BannerStatus::Hide;
  if (bannerView) bannerView->hide();
}

void AdsNetwork::RequestBanner() {
  // The old view is destroyed before the pointer is dropped, so that a repeated request does not
  // leave two banners.
  if (bannerView) {
    bannerView->destroy();
    bannerView.reset();
  }
  adnet::PrimaryNetwork* p = primary();
  if (!p) return;
  adnet::AdSize size = _bannerType != AdSizes::Banner ? adnet::AdSize::smartBanner() : adnet::AdSize::banner();
  bannerView = p->createBanner(Primary_Banner, size, _bannerPosition);
  // Without a view the pointer stays null, and the next ShowBanner makes a new request.
  if (!bannerView) return;
  // Registered before loadAd, so that a load that finishes quickly cannot go unnoticed.
  bannerView->onAdLoaded(Callback<>(lifetime_, [this] { BannerAdLoaded(); }));
  bannerView->loadAd(CreateAdRequest());
}

void AdsNetwork::BannerAdLoaded() {
  // Uses the status at the end of the load, not at the request: a HideBanner called in between is
  // honoured and the banner does not appear.
  if (statusOfBanner == BannerStatus::Hide) {
    if (bannerView) bannerView->hide();
  } else {
    // With the view in place this only shows it; no new request is made.
    ShowBanner();
  }
}

void AdsNetwork::ShowCustomBanner() {
  statusOfCustomBanner = BannerStatus::Show;
  if (customBannerView)
    customBannerView->show();
  else
    RequestCustomBanner();
}

void AdsNetwork::HideCustomBanner() {
  statusOfCustomBanner = BannerStatus::Hide;
  if (customBannerView) customBannerView->hide();
}

// Follows the same steps as RequestBanner, with its own view, unit, position and status, so the
// two banners can be shown and hidden independently. The size is fixed here and does not depend on
// _bannerType.
void AdsNetwork::RequestCustomBanner() {
  if (customBannerView) {
    customBannerView->destroy();
    customBannerView.reset();
  }
  adnet::PrimaryNetwork* p = primary();
  if (!p) return;
  customBannerView = p->createBanner(Primary_Custom_Banner, adnet::AdSize::mediumRectangle(), _customBannerPosition);
  if (!customBannerView) return;
  customBannerView->onAdLoaded(Callback<>(lifetime_, [this] { CustomBannerAdLoaded(); }));
  customBannerView->loadAd(CreateAdRequest());
}

void AdsNetwork::CustomBannerAdLoaded() {
  isCustomBannerLoaded = true;
  if (statusOfCustomBanner == BannerStatus::Hide) {
    if (customBannerView) customBannerView->hide();
  } else {
    ShowCustomBanner();
  }
}

// Affects the standard banner only. statusOfBanner is left as it was, and since the pointer is now
// null, a later ShowBanner requests a fresh banner.
void AdsNetwork::RemoveBanner() {
  try {
    if (bannerView) {
      if (auto e = bannerView->destroy()) Log::info(e->message);
      bannerView.reset();
    }
  } catch (const std::exception& e) {
    Log::info(e.what());
  }
}

// ------------------------------------------------------------------ interstitials

std::shared_ptr<adnet::InterstitialAd>& AdsNetwork::slot(int n) {
  // Slots are numbered from 1, and any number other than 1 or 2 means the third. The result is a
  // reference, so callers can fill or reset the member itself.
  return n == 1 ? interstitial1 : n == 2 ? interstitial2 : interstitial3;
}

void AdsNetwork::RequestInterstitial1() { requestInterstitial(1); }
void AdsNetwork::RequestInterstitial2() { requestInterstitial(2); }
void AdsNetwork::RequestInterstitial3() { requestInterstitial(3); }

void AdsNetwork::requestInterstitial(int n) {
  if (auto& held = slot(n)) {
    held->destroy();
    held.reset();
  }
  int request = ++interstitialRequest_[n - 1];
  adnet::PrimaryNetwork* p = primary();
  if (!p) return;
  const std::string& unit = n == 1 ? Primary_Interstitial1 : n == 2 ? Primary_Interstitial2 : Primary_Interstitial3;
  p->loadInterstitial(
      unit, CreateAdRequest(),
      LoadCallback<adnet::InterstitialAd>(lifetime_, [this, n, request](std::shared_ptr<adnet::InterstitialAd> ad,
                                                                        const std::optional<AdError>& error) {
        // A newer request for this slot discards the loads still in flight.
        if (request != interstitialRequest_[n - 1]) {
          if (ad) ad->destroy();
          return;
        }
        const std::string tag = "ad" + std::to_string(n);
        if (!ad || error) {
          Log::error("interstitial " + tag + " failed to load an ad with error : " + errorText(error));
          if (ad) ad->destroy();
          return;
        }
        // Kept word for word, colon and all: the log's readers match this line as it is.
        Log::info("Interstitial " + tag + " loaded with response : ");
        slot(n) = ad;
        ad->onFullScreenContentClosed(Callback<>(lifetime_, [this, n, tag] {
          Log::info("Interstitial " + tag + " full screen content closed.");
          requestInterstitial(n);
        }));
      }));
}

bool AdsNetwork::secondaryInitialized() const {
  adnet::SecondaryNetwork* s = secondary();
  return s && s->isInitialized();
}

// The outcome does not come back to the caller: it arrives at the OnSecondaryAdShow methods, which
// know the request only by its placement id.
void AdsNetwork::secondaryShow(const std::string& placement) {
  if (adnet::SecondaryNetwork* s = secondary()) s->show(placement, lifetime_.watch<adnet::SecondaryShowListener>(this));
}

void AdsNetwork::ShowInterstitial() {
  try {
    for (int n = 1; n <= 3; ++n) {
      // A copy of the pointer keeps the ad alive during show(), even if a callback empties or
      // refills the slot meanwhile.
      std::shared_ptr<adnet::InterstitialAd> ad = slot(n);
      if (ad && ad->canShow()) {
        logShowError(ad->show());
        // One ad per call. The slot that was used is reloaded by its close handler, so no request
        // is needed here.
        return;
      }
    }
    if (secondaryInitialized())
      secondaryShow(InterstitialPlacementId);
    else
      LoadSecondaryInterstitial();
    // Reached only when no slot had an ad to show; all three are requested again for a later call.
    RequestInterstitial1();
    RequestInterstitial2();
    RequestInterstitial3();
  } catch (const std::exception& e) {
    // Exceptions from the networks end here as a log line, so a failing ad does not interrupt the
    // game code that asked for it.
    Log::info(e.what());
  }
}

void AdsNetwork::ShowSecondaryInterstitial() {
  try {
    if (secondaryInitialized()) secondaryShow(InterstitialPlacementId);
  } catch (const std::exception& e) {
    Log::info(e.what());
  }
}

void AdsNetwork::LoadSecondaryInterstitial() {
  if (adnet::SecondaryNetwork* s = secondary())
    s->load(InterstitialPlacementId, adnet::AdAudience::children(),
            lifetime_.watch<adnet::SecondaryLoadListener>(this));
}

void AdsNetwork::LoadSecondaryRewarded() {
  if (adnet::SecondaryNetwork* s = secondary())
    s->load(RewardedPlacementId, adnet::AdAudience::children(), lifetime_.watch<adnet::SecondaryLoadListener>(this));
}

// ------------------------------------------------------------------ rewarded

void AdsNetwork::run(const std::function<void()>& action) {
  // A copy: the action may make a new request, which replaces the stored one.
  if (!action) return;
  auto call = action;
  call();
}

void AdsNetwork::CreateAndLoadRewardedAd() {
  if (rewardedAd) {
    rewardedAd->destroy();
    rewardedAd.reset();
  }
  int request = ++rewardedRequest_;
  adnet::PrimaryNetwork* p = primary();
  if (!p) return;
  p->loadRewarded(Primary_Rewarded, CreateAdRequest(),
                  LoadCallback<adnet::RewardedAd>(lifetime_, [this, request](std::shared_ptr<adnet::RewardedAd> ad,
                                                                             const std::optional<AdError>& error) {
                    if (request != rewardedRequest_) {
                      if (ad) ad->destroy();
                      return;
                    }
                    if (ad && !error) {
                      Log::info("Rewarded ad loaded with response : ");  // word for word, as the interstitials'
                      rewardedAd = ad;
                      isRewardedAdLoaded = true;
                      ad->onFullScreenContentClosed(Callback<>(lifetime_, [this] {
                        CreateAndLoadRewardedAd();
                        Log::info("Rewarded ad full screen content closed.");
                      }));
                    } else {
                      Log::error("Rewarded ad failed to load an ad with error : " + errorText(error));
                      isRewardedAdLoaded = false;
                      if (ad) ad->destroy();
                    }
                  }));
}

void AdsNetwork::ShowRewardedAd(std::function<void()> success, std::function<void()> fail) {
  successAction = std::move(success);
  failAction = std::move(fail);
  try {
    if (!isRewardedAdLoaded) {
      if (secondaryInitialized()) {
        secondaryShow(RewardedPlacementId);  // the outcome comes through the secondary listener
      } else {
        run(failAction);
        CreateAndLoadRewardedAd();
      }
      return;
    }
    std::shared_ptr<adnet::RewardedAd> ad = rewardedAd;
    if (ad && ad->canShow())
      logShowError(
          ad->show(Callback<const adnet::Reward&>(lifetime_, [this](const adnet::Reward&) { run(successAction); })));
    // Otherwise (the slot is reloading after a close) nothing is shown and neither callback runs.
  } catch (const std::exception& e) {
    Log::info(e.what());
  }
}

void AdsNetwork::ShowRewardedAd(const eng::Component& owner, std::function<void()> success,
                                std::function<void()> fail) {
  // An empty callback stays empty when wrapped, so run() still skips it.
  ShowRewardedAd(whileAlive(owner, std::move(success)), whileAlive(owner, std::move(fail)));
}

// Shows the primary ad without a reward callback: successAction and failAction are neither changed
// nor run by it. If nothing can be shown, a load is started for a later call, and the secondary
// network is not tried.
void AdsNetwork::ShowRewardedAd() {
  try {
    std::shared_ptr<adnet::RewardedAd> ad = rewardedAd;
    if (ad && ad->canShow())
      logShowError(ad->show(Callback<const adnet::Reward&>(lifetime_, [](const adnet::Reward&) {})));
    else
      CreateAndLoadRewardedAd();
  } catch (const std::exception& e) {
    Log::info(e.what());
  }
}

// Repeats the last request with its stored callbacks, which are passed as copies and stored again.
// It takes the full ShowRewardedAd route, so a loaded primary ad comes before the secondary
// network.
void AdsNetwork::ShowSecondaryRewarded() { ShowRewardedAd(successAction, failAction); }

// ------------------------------------------------------------------ secondary listener

void AdsNetwork::OnSecondaryAdLoaded(const std::string& placementId) {
  Log::info("OnSecondaryAdLoaded: " + placementId);
}

void AdsNetwork::OnSecondaryAdFailedToLoad(const std::string& placementId, adnet::SecondaryLoadError error,
                                           const std::string& message) {
  Log::info("OnSecondaryAdFailedToLoad: " + placementId + " - " + adnet::toString(error) + " - " + message);
  if (placementId == RewardedPlacementId) run(failAction);
}

void AdsNetwork::OnSecondaryAdShowFailure(const std::string& placementId, adnet::SecondaryShowError error,
                                          const std::string& message) {
  Log::info("OnSecondaryAdShowFailure: " + placementId + " - " + adnet::toString(error) + " - " + message);
  // Only the rewarded placement has someone waiting for the outcome; a failed interstitial is just
  // logged. An empty failAction is ignored by run().
  if (placementId == RewardedPlacementId) run(failAction);
}

void AdsNetwork::OnSecondaryAdShowStart(const std::string& placementId) {
  Log::info("OnSecondaryAdShowStart: " + placementId);
}

void AdsNetwork::OnSecondaryAdShowClick(const std::string& placementId) {
  Log::info("OnSecondaryAdShowClick: " + placementId);
}

void AdsNetwork::OnSecondaryAdShowComplete(const std::string& placementId, adnet::ShowCompletionState state) {
  // Any completed show of the rewarded placement counts, skipped or not.
  if (placementId == InterstitialPlacementId) {
    // A finished show uses up the loaded ad, so the next one is loaded straight away.
    LoadSecondaryInterstitial();
  } else if (placementId == RewardedPlacementId) {
    // Reads the stored callback at the moment of completion, so the success of the latest
    // ShowRewardedAd request is the one that runs.
    run(successAction);
    LoadSecondaryRewarded();
  }
  Log::info("OnSecondaryAdShowComplete: " + placementId + " - " + adnet::toString(state));
}

void AdsNetwork::OnSecondaryInitializationComplete() {
  // Preloads both secondary placements, so that a later fallback has an ad at hand.
  LoadSecondaryInterstitial();
  LoadSecondaryRewarded();
  Log::info("OnSecondaryInitializationComplete");
}

void AdsNetwork::OnSecondaryInitializationFailed(adnet::SecondaryInitError error, const std::string& message) {
  Log::info("OnSecondaryInitializationFailed: " + std::string(adnet::toString(error)) + " - " + message);
}

// ------------------------------------------------------------------ store link

std::string AdsNetwork::marketLink(const std::string& packageName) {
  // The package name comes from the scene; encode it so it cannot change the link's shape.
  static const char* hex = "0123456789ABCDEF";
  std::string id;
  for (unsigned char c : packageName) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                 c == '_' || c == '~';
    if (plain) {
      id += static_cast<char>(c);
    } else {
      id += '%';
      id += hex[c >> 4];
      id += hex[c & 15];
    }
  }
  return "market://details?id=" + id;
}

void AdsNetwork::RateUs() {
  // Without a package name in the scene, the installed application's own identifier is the one meant.
  std::string id = PackageName.empty() ? engine().device().applicationId() : PackageName;
  std::string link = marketLink(id);
  GrownUpGate::through(*this, "store", [this, link] { engine().device().openUrl(link); });
}

}  // namespace game
