#pragma once
// The grown-ups' page, reached from the privacy panel through the parental gate: "play without
// dragging" (each drag can also be made by two taps; stored as "TapToMove"), "privacy choices" (the ad
// network's consent form again; the network stores the new answer) and "start again" (after a
// confirmation, every stored unlock is forgotten; sound, music and the advertising answer stay).
#include <string>

#include "engine/components/audio_source.h"
#include "engine/components/ui_elements.h"
#include "engine/core/component.h"

namespace game {

class GrownUpPanel : public eng::Component {
 public:
  static constexpr const char* kTapToMoveKey = "TapToMove";

  eng::ObjectRef panel;       // inactive while closed
  eng::ObjectRef confirmRow;  // the "are you sure" row of start again
  eng::Ref<eng::Text> tapsState;
  eng::Ref<eng::Text> privacyState;  // the advertising answer as it stands
  eng::Ref<eng::AudioSource> normalButton;

  // The stored setting, applied to the drag controllers (at start-up and when changed).
  static void applyStoredSetting();

  void OnClick_GrownUps();
  void OnClick_ToggleTaps();
  void OnClick_PrivacyChoices();
  void OnClick_StartAgain();
  void OnClick_StartAgainYes();
  void OnClick_StartAgainNo();
  void OnClick_GrownUpsClose();

  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "GrownUpPanel"; }

 private:
  void showState();
  void showPrivacyState(const std::string& note = {});
};

}  // namespace game
