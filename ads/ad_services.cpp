/*
 * Holds the single process-wide pair of network pointers, which a ScopedAdNetworks fills when made
 * and empties when destroyed.
 */
#include "ads/ad_services.h"

namespace game {

AdNetworks& AdNetworks::get() {
  static AdNetworks networks;
  return networks;
}

ScopedAdNetworks::ScopedAdNetworks(adnet::PrimaryNetwork& primary, adnet::SecondaryNetwork& secondary) {
  AdNetworks::get() = AdNetworks{&primary, &secondary};
}

ScopedAdNetworks::~ScopedAdNetworks() { AdNetworks::get() = AdNetworks{}; }

}  // namespace game
