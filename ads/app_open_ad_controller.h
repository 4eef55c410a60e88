#pragma once
// Loads and shows the full-screen advertisement of the start-up screen.
#include "engine/core/component.h"

namespace game {

class AppOpenAdController : public eng::Component {
 public:
  static inline AppOpenAdController* instance = nullptr;

  void LoadAppOpenAd();
  void ShowAppOpenAd();

  void awake() override;
  void start() override;
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const char* typeName() const override { return "AppOpenAdController"; }
};

}  // namespace game
