/*
 * Carries a lock from tap to removal: ShowReward records the index and opens the offer,
 * OnClick_YesAd asks AdsNetwork for the advertisement, and a success or failure callback finishes.
 * Success stores 1 under the lock's key and hides the overlay; failure or a missing network shows
 * a notice that NetworkOff later hides. On the next visit start() reads the same keys back, so
 * keyFor must give the same text in both places.
 */
#include "ads/rewarded_handler.h"

#include "ads/ad_callbacks.h"
#include "ads/ads_network.h"
#include "base/services.h"
#include "engine/content/component_registry.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/prefs/pref_store.h"

namespace game {

namespace {
void setActive(eng::ObjectRef o, bool on) {
  if (eng::SceneObject* obj = o.get()) obj->setActive(on);
}
}  // namespace

std::string RewardedHandler::keyFor(int index) const { return keyPrefix() + std::to_string(index); }

void RewardedHandler::bindFields(eng::FieldBinder& b) {
  b.objects("locks", locks);
  b.integer("buttonCounter", buttonCounter);
  b.object("watchadPanel", watchadPanel);
  b.object("networkErrorPanel", networkErrorPanel);
  b.object("adNotAvailablePanel", adNotAvailablePanel);
}

const eng::MethodTable* RewardedHandler::methods() const {
  static const eng::MethodTable t = [] {
    eng::MethodTable m;
    m.add("ShowReward", &RewardedHandler::ShowReward);
    m.add("OnClick_YesAd", &RewardedHandler::OnClick_YesAd);
    m.add("OnClick_NoAd", &RewardedHandler::OnClick_NoAd);
    m.add("rewardSuccess", &RewardedHandler::rewardSuccess);
    m.add("rewardFail", &RewardedHandler::rewardFail);
    m.add("NoInternet", &RewardedHandler::NoInternet);
    m.add("NetworkOff", &RewardedHandler::NetworkOff);
    return m;
  }();
  return &t;
}

void RewardedHandler::start() {
  eng::PrefStore* prefs = Services::get().prefs.get();
  for (int i = 0; i < static_cast<int>(locks.size()); ++i) {
    // Without a store the value is 0, so the locks all show. With LockDonut0 = 1 and LockDonut1
    // never stored, the first lock is hidden and the second shown.
    int stored = prefs ? prefs->getInt(keyFor(i)) : 0;
    // Any other value leaves the lock as the scene lays it out.
    if (stored == 0) setActive(locks[static_cast<size_t>(i)], true);
    if (stored == 1) setActive(locks[static_cast<size_t>(i)], false);
  }
}

void RewardedHandler::ShowReward(int index) {
  // The callbacks carry no index; rewardSuccess reads this field, so it must keep its value until
  // the advertisement ends.
  buttonCounter = index;
  setActive(watchadPanel, true);
}

void RewardedHandler::OnClick_YesAd() {
  if (!engine().device().networkReachable()) {
    NoInternet();
    return;
  }
  AdsNetwork* ads = AdsNetwork::instance;
  if (!ads) {
    rewardFail();  // no ad manager in this game: nothing can be shown
    return;
  }
  // The ad manager keeps the callbacks after this scene has ended; then they do nothing.
  // The dialog stays open while the advertisement is requested and shown.
  ads->ShowRewardedAd(whileAlive(*this, [this] { rewardSuccess(); }), whileAlive(*this, [this] { rewardFail(); }));
}

void RewardedHandler::NoInternet() {
  setActive(watchadPanel, false);
  setActive(networkErrorPanel, true);
  // The call is queued under the string that methods() adds for NetworkOff, so renaming the method
  // means changing the table and both invoke calls.
  engine().scheduler().invoke(*this, "NetworkOff", 2);
}

void RewardedHandler::OnClick_NoAd() { setActive(watchadPanel, false); }

void RewardedHandler::rewardSuccess() {
  if (eng::PrefStore* prefs = Services::get().prefs.get()) prefs->setInt(keyFor(buttonCounter), 1);
  // The index comes from a scene field or a ShowReward argument, so it is checked before it is
  // used on the vector.
  if (buttonCounter >= 0 && buttonCounter < static_cast<int>(locks.size()))
    setActive(locks[static_cast<size_t>(buttonCounter)], false);
  setActive(watchadPanel, false);
}

void RewardedHandler::rewardFail() {
  setActive(watchadPanel, false);
  setActive(adNotAvailablePanel, true);
  engine().scheduler().invoke(*this, "NetworkOff", 2);
}

// Serves both notices: hiding the one that is not open changes nothing, so neither caller has to
// say which it opened.
void RewardedHandler::NetworkOff() {
  setActive(networkErrorPanel, false);
  setActive(adNotAvailablePanel, false);
}

}  // namespace game

namespace game {

void registerRewardedHandlers() {
  auto& r = eng::ComponentRegistry::global();
  r.addController<RewardedHandlerCakeScene>("RewardedHandlerCakeScene");
  r.addController<RewardedHandlerCupCakeScene>("RewardedHandlerCupCakeScene");
  r.addController<RewardedHandlerDonutScene>("RewardedHandlerDonutScene");
  r.addController<RewardedHandlerMilkShakeScene>("RewardedHandlerMilkShakeScene");
}

}  // namespace game
