#pragma once
// Small helpers for the sound fields of the shell's controllers (a sound is an AudioSource in the scene).
#include "base/sound_manager.h"
#include "engine/audio/audio_device.h"
#include "engine/components/audio_source.h"
#include "engine/core/engine.h"

namespace game {

// Plays the sound if sound effects are on.
inline void playSound(const eng::Ref<eng::AudioSource>& s) {
  if (!SoundManager::isSound) return;
  if (eng::AudioSource* a = s.get()) a->play();
}

// Marks the sound to sound through the listener pause (a click on a panel that pauses the rest).
inline void ignorePause(const eng::Ref<eng::AudioSource>& s) {
  if (eng::AudioSource* a = s.get()) a->ignoreListenerPause = true;
}

inline void setListenerPause(eng::Engine& e, bool paused) { e.audioDevice().setListenerPause(paused); }

}  // namespace game
