/*
 * Puts a simulated ad network behind the interfaces the game uses. SimPrimary starts the loads and
 * hands out banners and ads as shared pointers, which they need because their methods call
 * shared_from_this(). SimFullScreenBase holds the state and show logic, SimFullScreenAd joins it
 * to a game interface, and each format class adds little beyond its own show(). An ad is used in
 * the order load, register callbacks, show, destroy.
 */
#pragma once
// The simulated primary network: start-up, executor, consent, banner views and full-screen ads.
// Internal to platform/adsim; the game sees adnet::PrimaryNetwork.
#include <memory>
#include <string>

#include "platform/ads/primary_network.h"
#include "platform/adsim/sim_consent.h"
#include "platform/adsim/sim_types.h"

namespace adsim {

class SimCore;

// One banner place on screen. Loading and visibility are independent: show() and hide() work
// before a fill and take effect when it comes.
class SimBannerView final : public adnet::BannerView, public std::enable_shared_from_this<SimBannerView> {
 public:
  SimBannerView(std::weak_ptr<SimCore> core, int id, std::string unitId, adnet::AdSize size,
                adnet::AdPosition position);
  ~SimBannerView() override;  // a view the game forgot leaves the screen with it

  adnet::MaybeError loadAd(const adnet::AdRequest& request) override;
  adnet::MaybeError show() override;
  adnet::MaybeError hide() override;
  adnet::MaybeError destroy() override;
  // One receiver per event: registering again replaces the earlier one. A load reads the callback
  // when it ends, so registering after loadAd() is still in time.
  void onAdLoaded(adnet::Callback<> cb) override { loaded_cb_ = std::move(cb); }
  void onAdLoadFailed(adnet::Callback<const adnet::AdError&> cb) override { failed_cb_ = std::move(cb); }
  // Stays true while the banner is hidden.
  bool isLoaded() const override { return loaded_ && !destroyed_; }
  const std::string& unitId() const override { return unitId_; }
  adnet::AdSize size() const override { return size_; }
  adnet::AdPosition position() const override { return position_; }

 private:
  adnet::MaybeError usable() const;
  void sync(SimCore& core);  // tells the presenter when the drawn state changes
  void loadDone(bool fills, const adnet::AdError& error);

  std::weak_ptr<SimCore> core_;
  int id_;
  std::string unitId_;
  adnet::AdSize size_;
  adnet::AdPosition position_;
  // loaded_ is never cleared once a load has filled. drawn_ is what the presenter was last told,
  // so sync() can skip repeats.
  bool loaded_ = false, hidden_ = false, destroyed_ = false, drawn_ = false;
  adnet::Callback<> loaded_cb_;
  adnet::Callback<const adnet::AdError&> failed_cb_;
};

// State and show logic shared by the three full-screen formats.
class SimFullScreenBase : public std::enable_shared_from_this<SimFullScreenBase> {
 public:
  SimFullScreenBase(std::weak_ptr<SimCore> core, AdFormat format, std::string unitId);
  virtual ~SimFullScreenBase() = default;

 protected:
  bool canShowNow() const;
  // `earned` is used for the rewarded format only; the others pass an empty callback.
  adnet::MaybeError doShow(adnet::Callback<const adnet::Reward&> earned);
  void doDestroy();
  std::string name() const;  // "interstitial", "rewarded", "appOpen" for the trace

  // Moves from Loaded to Showing to Shown, and to Destroyed from any of them. Nothing leads back
  // to Loaded, so each ad can be shown once.
  enum class State { Loaded, Showing, Shown, Destroyed };
  std::weak_ptr<SimCore> core_;
  AdFormat format_;
  std::string unitId_;
  State state_ = State::Loaded;
  // The id of the presentation, which doDestroy() needs to take the ad off the screen; 0 until a
  // show succeeds.
  int showId_ = 0;
  adnet::Callback<> opened_, closed_;
  adnet::Callback<const adnet::AdError&> failed_;
  // The same for every rewarded ad: reward() returns it before the show, and the earned callback
  // receives it.
  adnet::Reward reward_{"coins", 1};
};

// Binds the protected base to one game interface. The inherited constructor gives every format the
// same arguments, which lets one load template build them all.
template <class Interface>
class SimFullScreenAd : public Interface, public SimFullScreenBase {
 public:
  using SimFullScreenBase::SimFullScreenBase;
  bool canShow() const override { return canShowNow(); }
  void destroy() override { doDestroy(); }
  const std::string& unitId() const override { return unitId_; }
  void onFullScreenContentOpened(adnet::Callback<> cb) override { opened_ = std::move(cb); }
  void onFullScreenContentClosed(adnet::Callback<> cb) override { closed_ = std::move(cb); }
  void onFullScreenContentFailed(adnet::Callback<const adnet::AdError&> cb) override { failed_ = std::move(cb); }
};

class SimInterstitialAd final : public SimFullScreenAd<adnet::InterstitialAd> {
 public:
  using SimFullScreenAd::SimFullScreenAd;
  adnet::MaybeError show() override { return doShow({}); }
};

class SimAppOpenAd final : public SimFullScreenAd<adnet::AppOpenAd> {
 public:
  using SimFullScreenAd::SimFullScreenAd;
  adnet::MaybeError show() override { return doShow({}); }
};

class SimRewardedAd final : public SimFullScreenAd<adnet::RewardedAd> {
 public:
  using SimFullScreenAd::SimFullScreenAd;
  adnet::MaybeError show(adnet::Callback<const adnet::Reward&> earned) override { return doShow(std::move(earned)); }
  adnet::Reward reward() const override { return reward_; }
};

// Owned by the core, which builds it in createNetworks(). Pending clock calls capture this object
// directly, so it has to live as long as they can run.
class SimPrimary final : public adnet::PrimaryNetwork {
 public:
  explicit SimPrimary(SimCore& core);

  void initialize(adnet::Callback<const adnet::InitializationStatus&> done) override;
  void setRaiseAdEventsOnMainThread(bool on) override;
  void runOnMainThread(adnet::Callback<> action) override;
  adnet::ConsentInformation& consentInformation() override { return consent_; }
  void loadConsentForm(adnet::ConsentFormLoadCallback done) override;
  void showPrivacyOptionsForm(adnet::ConsentDoneCallback dismissed) override;
  std::shared_ptr<adnet::BannerView> createBanner(const std::string& unitId, adnet::AdSize size,
                                                  adnet::AdPosition position) override;
  void loadInterstitial(const std::string& unitId, const adnet::AdRequest& request,
                        adnet::LoadCallback<adnet::InterstitialAd> done) override;
  void loadRewarded(const std::string& unitId, const adnet::AdRequest& request,
                    adnet::LoadCallback<adnet::RewardedAd> done) override;
  void loadAppOpen(const std::string& unitId, adnet::ScreenOrientation orientation, const adnet::AdRequest& request,
                   adnet::LoadCallback<adnet::AppOpenAd> done) override;

  // The concrete type, for simulator code that needs setStatus() or setAnswer().
  SimConsentInformation& consent() { return consent_; }

 private:
  // Defined in the .cpp, so it can be instantiated only there.
  template <class Impl, class Interface>
  void loadFullScreen(AdFormat format, const std::string& call, const std::string& unitId,
                      const adnet::AdRequest& request, adnet::LoadCallback<Interface> done);

  // A plain reference, since the core owns this object and a shared pointer back would keep both
  // alive for good.
  SimCore& core_;
  SimConsentInformation consent_;
};

}  // namespace adsim
