#pragma once
// A stand-alone consent component: when its scene starts it updates the consent information and, if a
// consent form is available, shows it for as long as consent is required (loading a fresh form after
// each answer). Nothing refers to it and the ad manager does not depend on it; a scene may carry it.
#include "engine/core/component.h"
#include "platform/ads/callback.h"

namespace game {

class GDPRScript : public eng::Component {
 public:
  void start() override;
  void LoadForm();
  const char* typeName() const override { return "GDPRScript"; }

 private:
  adnet::Lifetime lifetime_;  // last: ends first
};

}  // namespace game
