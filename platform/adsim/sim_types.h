#pragma once
// Small types of the ad simulation (not seen by the game, which only knows platform/ads).
#include <string>

namespace adsim {

enum class Network { Primary, Secondary };
enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
// What a scripted load is forced to do.
enum class LoadOutcome { Fill, NoFill, NetworkError };
enum class ConsentAnswer { Agree, Disagree };

// One network call or callback, for the game's trace ("ad" events) and for tests.
struct TraceEvent {
  Network network = Network::Primary;
  std::string call;    // e.g. "loadInterstitial", "interstitialLoaded", "pressClose"
  std::string detail;  // unit or placement id, error text, "receiver gone" when a callback was dropped
};

const char* toString(Network n);
const char* toString(AdFormat f);

}  // namespace adsim
