#pragma once
// The simulated secondary network: start-up with a game id, and named placements that load and show.
// Internal to platform/adsim; the game sees adnet::SecondaryNetwork.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/secondary_network.h"

namespace adsim {

class SimCore;

class SimSecondary final : public adnet::SecondaryNetwork {
 public:
  explicit SimSecondary(SimCore& core) : core_(core) {}
  void initialize(const std::string& gameId, bool testMode,
                  std::weak_ptr<adnet::SecondaryInitListener> listener) override;
  bool isInitialized() const override { return state_ == State::Ready; }
  bool isSupported() const override;
  void load(const std::string& placementId, const adnet::AdAudience& audience,
            std::weak_ptr<adnet::SecondaryLoadListener> listener) override;
  void show(const std::string& placementId, std::weak_ptr<adnet::SecondaryShowListener> listener) override;

  bool testMode() const { return testMode_; }
  const std::string& gameId() const { return gameId_; }

 private:
  enum class State { None, Starting, Ready, Failed };
  void finishInit();
  void showFailure(const std::string& placement, std::weak_ptr<adnet::SecondaryShowListener> listener,
                   adnet::SecondaryShowError error, std::string message);

  SimCore& core_;
  State state_ = State::None;
  std::string gameId_;
  bool testMode_ = false;
  std::vector<std::weak_ptr<adnet::SecondaryInitListener>> waiting_;
  std::map<std::string, bool> loaded_;  // placement -> ready to show
};

}  // namespace adsim
