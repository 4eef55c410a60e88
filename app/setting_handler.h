#pragma once
// The settings controller of a scene (from the settings panel part every playable scene includes):
// sound and music switches that persist, Home, and the input lock `settingCheck` that drag controllers
// and recipe scenes read while the settings or recipe-selection panel is open.
//
// Panel states: closed -> opening (board grows 0.2 s, input locked, sound effects paused) -> open (time
// scale 0) -> closing (board shrinks, time scale 1, input free) -> closed. Home leaves from the open state.
#include "base/input_lock.h"
#include "base/run_state.h"
#include "engine/components/audio_source.h"
#include "engine/components/ui_elements.h"
#include "engine/core/component.h"
#include "engine/tween/tween_manager.h"

namespace game {

class SettingHandler : public eng::Component {
 public:
  eng::Ref<eng::Button> btnMusicOff, btnSoundOff, btnMusicOn, btnSoundOn;
  eng::ObjectRef settingPanel;      // panel with its dimmed background; inactive while closed
  eng::ObjectRef settingMainBoard;  // the board that grows and shrinks
  eng::Ref<eng::AudioSource> normalButton;
  bool settingCheck = false;

  static inline bool& oneTimeCheck = theRun.musicStarted;  // the background music has been started
  static inline SettingHandler* instance = nullptr;

  // The input lock of the current scene; false when the scene has no settings controller.
  static bool inputLocked() { return instance && instance->settingCheck; }
  static void resetStatics();

  void CheckAtStart();
  void OnClick_SettingButton();
  void OnClick_SettingClose();
  void OnClick_Home();
  void HandleSound();
  void HandleMusic();

  void awake() override { CheckAtStart(); }
  void start() override {
    instance = this;
    InputLock::query = &SettingHandler::inputLocked;  // the scenes below ask through the base layer
  }
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "SettingHandler"; }

 private:
  eng::AudioSource* music() const;
  void clickThroughPause();
  static void show(const eng::Ref<eng::Button>& b, bool on);

  // True while the switch is off (the inverse of SoundManager's isSound and isMusic).
  static inline bool& soundSwitchedOff = theRun.soundSwitchedOff;
  static inline bool& musicSwitchedOff = theRun.musicSwitchedOff;

  // The board's running grow or shrink: a quick close must not let a late grow freeze the game.
  eng::TweenHandle boardTween_;
};

}  // namespace game
