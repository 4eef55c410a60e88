#pragma once
// The game's sound switches for this process. Every sound effect plays only while isSound is set;
// isMusic tells whether the background music is on. Each settings controller sets both from the stored
// switches when it is created. isVibrate exists for completeness; nothing reads it.
#include "base/run_state.h"

namespace game {

struct SoundManager {
  static inline bool& isVibrate = theRun.vibrateOn;
  static inline bool& isSound = theRun.soundOn;
  static inline bool& isMusic = theRun.musicOn;
};

}  // namespace game
