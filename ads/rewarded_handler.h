#pragma once
// Locked decoration options. A lock overlay lies over its option so the option cannot be tapped; tapping
// the lock opens a dialog that offers a rewarded advertisement, and a watched advertisement removes the
// lock for good, stored on the device under the recipe's key prefix followed by the lock's index
// ("LockCake2" = 1). The four recipes' handlers differ only in that prefix.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

class RewardedHandler : public eng::Component {
 public:
  std::vector<eng::ObjectRef> locks;   // lock i belongs to lockable option i of the scene
  int buttonCounter = 0;               // the lock whose dialog is open (or was opened last)
  eng::ObjectRef watchadPanel;         // offers the advertisement: yes / no
  eng::ObjectRef networkErrorPanel;    // no network
  eng::ObjectRef adNotAvailablePanel;  // no advertisement could be shown

  void ShowReward(int index);
  void OnClick_YesAd();
  void OnClick_NoAd();
  void rewardSuccess();
  void rewardFail();
  void NoInternet();
  void NetworkOff();

  // The stored key of a lock: the prefix followed by the index in decimal digits.
  std::string keyFor(int index) const;
  virtual const char* keyPrefix() const = 0;

  void start() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
};

class RewardedHandlerCakeScene : public RewardedHandler {
 public:
  const char* keyPrefix() const override { return "LockCake"; }
  const char* typeName() const override { return "RewardedHandlerCakeScene"; }
};

class RewardedHandlerCupCakeScene : public RewardedHandler {
 public:
  const char* keyPrefix() const override { return "LockCupCake"; }
  const char* typeName() const override { return "RewardedHandlerCupCakeScene"; }
};

class RewardedHandlerDonutScene : public RewardedHandler {
 public:
  const char* keyPrefix() const override { return "LockDonut"; }
  const char* typeName() const override { return "RewardedHandlerDonutScene"; }
};

class RewardedHandlerMilkShakeScene : public RewardedHandler {
 public:
  const char* keyPrefix() const override { return "LockShake"; }
  const char* typeName() const override { return "RewardedHandlerMilkShakeScene"; }
};

// Registers the four handlers under their class names (from the folder's registration).
void registerRewardedHandlers();

}  // namespace game
