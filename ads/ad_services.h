#pragma once
// The two ad networks the game talks to. Whoever creates them (the executable's ad simulation, a test's,
// or later a real SDK's wrapper) sets them here for as long as they live; the ad components read them.
// Both stay null when the game runs without networks: the ad components then show nothing and a
// rewarded request fails at once.
namespace adnet {
class PrimaryNetwork;
class SecondaryNetwork;
}  // namespace adnet

namespace game {

struct AdNetworks {
  adnet::PrimaryNetwork* primary = nullptr;
  adnet::SecondaryNetwork* secondary = nullptr;
  static AdNetworks& get();
};

// Sets the networks for its own lifetime and clears them when it ends (declare it after the networks'
// owner so it ends first).
class ScopedAdNetworks {
 public:
  ScopedAdNetworks(adnet::PrimaryNetwork& primary, adnet::SecondaryNetwork& secondary);
  ~ScopedAdNetworks();
  ScopedAdNetworks(const ScopedAdNetworks&) = delete;
  ScopedAdNetworks& operator=(const ScopedAdNetworks&) = delete;
};

}  // namespace game
