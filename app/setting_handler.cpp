/*
 * Applies the stored sound and music switches when a scene's controller wakes, then handles the
 * buttons of the settings panel. Each switch lives in several places that must change together:
 * the stored preference, the SoundManager flag, its inverse here and the buttons shown. Sound
 * effects are cut by pausing the audio listener, while the background music is silenced through
 * its volume. Opening, closing and going home share one board tween, and each kills the tween
 * still running, because its completion would change the time scale or hide the panel.
 */
#include "app/setting_handler.h"

#include "app/game_prefs.h"
#include "base/bg_sound_controller.h"
#include "base/sound_util.h"
#include "base/story.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {

void SettingHandler::resetStatics() { instance = nullptr; }

void SettingHandler::bindFields(eng::FieldBinder& b) {
  b.component("btnMusicOff", btnMusicOff);
  b.component("btnSoundOff", btnSoundOff);
  b.component("btnMusicOn", btnMusicOn);
  b.component("btnSoundOn", btnSoundOn);
  b.object("settingPanel", settingPanel);
  b.object("settingMainBoard", settingMainBoard);
  b.component("normalButton", normalButton);
}

const eng::MethodTable* SettingHandler::methods() const {
  static const eng::MethodTable t = [] {
    eng::MethodTable m;
    m.add("OnClick_SettingButton", &SettingHandler::OnClick_SettingButton);
    m.add("OnClick_SettingClose", &SettingHandler::OnClick_SettingClose);
    m.add("OnClick_Home", &SettingHandler::OnClick_Home);
    m.add("HandleSound", &SettingHandler::HandleSound);
    m.add("HandleMusic", &SettingHandler::HandleMusic);
    return m;
  }();
  return &t;
}

// A newer controller may already have put itself in the pointer, so this one clears it only while
// it is still its own.
void SettingHandler::onDestroy() {
  if (instance == this) instance = nullptr;
}

// Null when no object has that name or it carries no sound source, so callers check before use.
eng::AudioSource* SettingHandler::music() const {
  eng::SceneObject* o = engine().findByName(BgSoundController::kObjectName);
  return o ? o->get<eng::AudioSource>() : nullptr;
}

void SettingHandler::show(const eng::Ref<eng::Button>& b, bool on) {
  if (eng::Button* btn = b.get()) btn->object().setActive(on);
}

// The click is marked before it plays because OnClick_SettingButton pauses the listener right
// afterwards, which would hold back an ordinary sound.
void SettingHandler::clickThroughPause() {
  if (!SoundManager::isSound) return;
  ignorePause(normalButton);
  playSound(normalButton);
}

// A switch never stored is written back as on, so a first run starts with both on.
void SettingHandler::CheckAtStart() {
  if (_GamePrefs::GetSound() == _GamePrefs::kNeverSet) _GamePrefs::SetSound(_GamePrefs::kOn);
  if (_GamePrefs::GetMusic() == _GamePrefs::kNeverSet) _GamePrefs::SetMusic(_GamePrefs::kOn);

  if (_GamePrefs::GetSound() == _GamePrefs::kOn) {
    SoundManager::isSound = true;
    show(btnSoundOff, false);
    soundSwitchedOff = false;
    setListenerPause(engine(), false);
  } else {
    SoundManager::isSound = false;
    show(btnSoundOff, true);
    soundSwitchedOff = true;
    setListenerPause(engine(), true);
  }

  eng::AudioSource* bg = music();
  if (!bg)
    eng::Log::info(object().path() + ": no \"BackgroundMusic\" in this game; the music switch has nothing to play");
  if (_GamePrefs::GetMusic() == _GamePrefs::kOn) {
    SoundManager::isMusic = true;
    show(btnMusicOff, false);
    musicSwitchedOff = false;
    // oneTimeCheck refers to the run's record and so outlives the scene: the next controller finds
    // it true and does not restart the music. Without a player it stays false, and a later scene
    // can still start it.
    if (!oneTimeCheck && bg) {
      bg->play();
      oneTimeCheck = true;
    }
    // A minigame mutes the background music itself when it starts.
    if (bg && sceneKind(engine().activeSceneIndex()) != SceneKind::Minigame)
      bg->setVolume(BgSoundController::gameMusicLevel());
  } else {
    SoundManager::isMusic = false;
    show(btnMusicOff, true);
    musicSwitchedOff = true;
    if (bg) bg->setVolume(0);  // silenced, not stopped
  }
}

void SettingHandler::OnClick_SettingButton() {
  clickThroughPause();
  setListenerPause(engine(), true);
  settingCheck = true;
  eng::SceneObject* panel = settingPanel.get();
  eng::SceneObject* board = settingMainBoard.get();
  if (panel) panel->setActive(true);
  boardTween_.kill();  // a shrink still running would hide the panel we just opened
  if (!board) return;
  boardTween_ =
      engine().tweens().scale(*board, eng::Vec3{1, 1, 0}, 0.2f).onComplete(*this, [this] { engine().setTimeScale(0); });
}

void SettingHandler::OnClick_SettingClose() {
  setListenerPause(engine(), false);
  clickThroughPause();
  settingCheck = false;
  engine().setTimeScale(1);
  boardTween_.kill();  // a grow still running would freeze the game after the panel has gone
  eng::SceneObject* board = settingMainBoard.get();
  if (!board) return;
  boardTween_ = engine().tweens().scale(*board, eng::Vec3{0, 0, 0}, 0.2f).onComplete(*this, [this] {
    if (eng::SceneObject* panel = settingPanel.get()) panel->setActive(false);
  });
}

// Time scale must be back at 1 and the tween dead before the scene change, or a grow still running
// could set it to 0 on the way out.
void SettingHandler::OnClick_Home() {
  setListenerPause(engine(), false);
  clickThroughPause();
  settingCheck = false;
  engine().setTimeScale(1);
  boardTween_.kill();
  goThrough(engine(), scene::MainMenu);
}

// The click is asked for before the flag changes, so switching off still requests it, while
// switching on makes none: playSound still sees isSound false.
void SettingHandler::HandleSound() {
  playSound(normalButton);
  if (soundSwitchedOff) {
    soundSwitchedOff = false;
    show(btnSoundOff, false);
    show(btnSoundOn, true);
    SoundManager::isSound = true;
    _GamePrefs::SetSound(_GamePrefs::kOn);
    setListenerPause(engine(), false);
  } else {
    soundSwitchedOff = true;
    show(btnSoundOff, true);
    show(btnSoundOn, false);
    SoundManager::isSound = false;
    _GamePrefs::SetSound(_GamePrefs::kOff);
    setListenerPause(engine(), true);
  }
}

// The level brought back is that of the tune in use, for example 0.33 for the kitchen tune.
// musicSwitched comes last because it reads the new isMusic, and it returns the game's music to 0
// if a scene tune is playing.
void SettingHandler::HandleMusic() {
  playSound(normalButton);
  eng::AudioSource* bg = music();
  if (musicSwitchedOff) {
    musicSwitchedOff = false;
    show(btnMusicOff, false);
    show(btnMusicOn, true);
    SoundManager::isMusic = true;
    _GamePrefs::SetMusic(_GamePrefs::kOn);
    if (bg) {
      bg->play();  // from the start of its clip
      bg->setVolume(BgSoundController::gameMusicLevel());
    }
  } else {
    musicSwitchedOff = true;
    show(btnMusicOff, true);
    show(btnMusicOn, false);
    SoundManager::isMusic = false;
    _GamePrefs::SetMusic(_GamePrefs::kOff);
    if (bg) bg->setVolume(0);
  }
  // A scene's own tune, if one plays, is what the switch silences or brings back.
  BgSoundController::musicSwitched(engine());
}

}  // namespace game
