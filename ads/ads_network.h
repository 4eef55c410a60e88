#pragma once
// The one persistent ad manager: keeps every placement loaded ahead of time on both networks and
// shows banners, interstitials and rewarded advertisements for the scenes that ask.
//
// It lives on a scene object that survives scene changes; the first one made stays, later copies
// destroy themselves. When its scene starts it gathers consent and, once ads may be requested, starts
// both networks and preloads every placement. Everything runs on the main thread.
//
// Lifetimes: network callbacks are bound to `lifetime_`, so none reaches a destroyed manager. The
// rewarded callbacks are kept until the next request; hand them over wrapped with whileAlive
// (ads/ad_callbacks.h) or through the overload that takes their owner, so that a callback whose scene
// has ended does nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "platform/ads/callback.h"
#include "platform/ads/primary_network.h"
#include "platform/ads/secondary_network.h"

namespace game {

class AdsConsentController;

// Test units of the primary network, in a neutral form (the simulated networks serve test ads for any
// unit; a release fills in the real ones as scene settings). One unit is shared by both banners and one by
// the three interstitial slots; scenes set the units in use.
namespace test_units {
inline constexpr const char* kBanner = "sim-unit/1000000001";
inline constexpr const char* kInterstitial = "sim-unit/1000000002";
inline constexpr const char* kRewarded = "sim-unit/1000000003";
inline constexpr const char* kAppOpen = "sim-unit/1000000004";
}  // namespace test_units

// Every ad request the game makes: child-directed, for general audiences only, no targeting.
adnet::AdRequest childDirectedRequest();

class AdsNetwork : public eng::Component,
                   public adnet::SecondaryInitListener,
                   public adnet::SecondaryLoadListener,
                   public adnet::SecondaryShowListener {
 public:
  enum class AdSizes { Banner = 0, SmartBanner = 1 };
  enum class BannerStatus { Show = 0, Hide = 1 };

  // Declared for reward notifications; nothing raises or subscribes to it.
  static inline std::function<void(const std::string&)> OnRewardCompleted;
  static inline AdsNetwork* instance = nullptr;

  std::shared_ptr<adnet::InterstitialAd> interstitial1, interstitial2, interstitial3;
  std::shared_ptr<adnet::BannerView> bannerView;
  std::shared_ptr<adnet::BannerView> customBannerView;
  std::shared_ptr<adnet::RewardedAd> rewardedAd;
  eng::Ref<AdsConsentController> _consentController;

  // Settings (scene fields of the same names).
  std::string PackageName;
  bool TestMode = true;
  std::string SecondaryIdAndroid = "5500001";
  std::string SecondaryIdIOS = "5500002";  // never read
  std::string _gameId;
  std::string RewardedPlacementId = "Rewarded_Android";
  std::string InterstitialPlacementId = "Interstitial_Android";
  AdSizes _bannerType = AdSizes::Banner;
  adnet::AdPosition _bannerPosition = adnet::AdPosition::Bottom;
  BannerStatus statusOfBanner = BannerStatus::Show;
  std::string Primary_Banner = test_units::kBanner;
  adnet::AdPosition _customBannerPosition = adnet::AdPosition::Center;
  BannerStatus statusOfCustomBanner = BannerStatus::Show;
  std::string Primary_Custom_Banner = test_units::kBanner;
  std::string Primary_Interstitial1 = test_units::kInterstitial;
  std::string Primary_Interstitial2 = test_units::kInterstitial;
  std::string Primary_Interstitial3 = test_units::kInterstitial;
  std::string Primary_Rewarded = test_units::kRewarded;

  bool initialized = false;  // the primary start-up has completed; nothing reads it
  // Declared test-device list; not applied to any request.
  static inline std::vector<std::string> TestDeviceIds{"SIMULATOR", ""};
  bool isCustomBannerLoaded = false;  // nothing reads it
  bool isRewardedAdLoaded = false;    // outcome of the last rewarded load
  std::function<void()> successAction, failAction;

  AdsNetwork();
  ~AdsNetwork() override;

  // --- for the game
  void ShowBanner();
  void HideBanner();
  void ShowCustomBanner();
  void HideCustomBanner();
  void ShowInterstitial();
  void ShowSecondaryInterstitial();
  void ShowRewardedAd(std::function<void()> success, std::function<void()> fail);
  // The same, with both callbacks made to do nothing once `owner` is gone (use this from dialogs).
  void ShowRewardedAd(const eng::Component& owner, std::function<void()> success, std::function<void()> fail);
  void ShowRewardedAd();
  void ShowSecondaryRewarded();
  void RateUs();
  void RemoveBanner();

  // --- start-up
  void InitializeConsentBasedAds();
  void InitializePrimaryAdsConsent();
  void InitializeAds();
  void InitComplete(const adnet::InitializationStatus& status);

  // --- placements
  void RequestBanner();
  void BannerAdLoaded();
  void RequestCustomBanner();
  void CustomBannerAdLoaded();
  void RequestInterstitial1();
  void RequestInterstitial2();
  void RequestInterstitial3();
  void CreateAndLoadRewardedAd();
  void LoadSecondaryInterstitial();
  void LoadSecondaryRewarded();
  adnet::AdRequest CreateAdRequest() const;  // childDirectedRequest()

  // --- the secondary network's listener
  void OnSecondaryAdLoaded(const std::string& placementId);
  void OnSecondaryAdFailedToLoad(const std::string& placementId, adnet::SecondaryLoadError error,
                                 const std::string& message);
  void OnSecondaryAdShowFailure(const std::string& placementId, adnet::SecondaryShowError error,
                                const std::string& message);
  void OnSecondaryAdShowStart(const std::string& placementId);
  void OnSecondaryAdShowClick(const std::string& placementId);
  void OnSecondaryAdShowComplete(const std::string& placementId, adnet::ShowCompletionState state);
  void OnSecondaryInitializationComplete();
  void OnSecondaryInitializationFailed(adnet::SecondaryInitError error, const std::string& message);

  // --- component
  void awake() override;
  void start() override;
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "AdsNetwork"; }

  // The market link RateUs opens (the package name percent-encoded).
  static std::string marketLink(const std::string& packageName);

 private:
  // adnet listener interfaces, forwarded to the named operations above.
  void onInitializationComplete() override { OnSecondaryInitializationComplete(); }
  void onInitializationFailed(adnet::SecondaryInitError e, const std::string& m) override {
    OnSecondaryInitializationFailed(e, m);
  }
  void onAdLoaded(const std::string& p) override { OnSecondaryAdLoaded(p); }
  void onAdFailedToLoad(const std::string& p, adnet::SecondaryLoadError e, const std::string& m) override {
    OnSecondaryAdFailedToLoad(p, e, m);
  }
  void onShowFailure(const std::string& p, adnet::SecondaryShowError e, const std::string& m) override {
    OnSecondaryAdShowFailure(p, e, m);
  }
  void onShowStart(const std::string& p) override { OnSecondaryAdShowStart(p); }
  void onShowClick(const std::string& p) override { OnSecondaryAdShowClick(p); }
  void onShowComplete(const std::string& p, adnet::ShowCompletionState s) override { OnSecondaryAdShowComplete(p, s); }

  void requestInterstitial(int slot);
  std::shared_ptr<adnet::InterstitialAd>& slot(int n);
  bool secondaryInitialized() const;
  void secondaryShow(const std::string& placement);
  static void run(const std::function<void()>& action);

  bool duplicate_ = false;
  // Each slot request gets a new number; a load answering an older request is discarded.
  int interstitialRequest_[3] = {0, 0, 0};
  int rewardedRequest_ = 0;
  adnet::Lifetime lifetime_;  // last: ends first, so no network callback reaches a half-destroyed manager
};

}  // namespace game
