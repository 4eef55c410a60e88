#pragma once
// Loads and shows the full-screen advertisement of the start-up screen. It lives in the splash scene
// (on its own root object, so that it ends with that scene) and publishes itself in `instance`.
//
// When its scene starts it initialises the primary network itself (consent does not gate it) and loads
// an ad once that is done; the splash asks for another one 0.25 s in. Whichever load finishes last is
// the ad held. A closed ad is replaced by a fresh load; a failed load or show is not retried.
#include <memory>
#include <string>

#include "ads/ads_network.h"
#include "engine/core/component.h"
#include "platform/ads/callback.h"
#include "platform/ads/primary_network.h"

namespace game {

class AppOpenAdController : public eng::Component {
 public:
  static inline AppOpenAdController* instance = nullptr;

  std::string AdUnitId = test_units::kAppOpen;  // scene field "AdUnitId"

  ~AppOpenAdController() override;

  // Discards the ad held and requests a new one (landscape, empty request).
  void LoadAppOpenAd();
  // Shows the held ad full screen if it can be shown; otherwise shows nothing.
  void ShowAppOpenAd();
  bool IsAdAvailable() const { return appOpenAd_ && appOpenAd_->canShow(); }

  void awake() override;
  void start() override;
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "AppOpenAdController"; }

 private:
  void release();

  std::shared_ptr<adnet::AppOpenAd> appOpenAd_;
  adnet::Lifetime lifetime_;  // last: ends first
};

}  // namespace game
