#pragma once
// Turns the ad simulation's trace into the game trace's "ad" events:
//   {"event":"ad","network":"primary","format":"interstitial","operation":"load","unit":"..."}
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/adsim/sim_types.h"

namespace tools {

class AdTraceMapper {
 public:
  nlohmann::json fields(const adsim::TraceEvent& e);

 private:
  std::set<std::string> mrecUnits_;  // banner units created with the medium-rectangle size
};

}  // namespace tools
