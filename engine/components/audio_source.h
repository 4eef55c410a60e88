#pragma once
// A sound source: plays its clip (a sound name, see AudioLibrary) at its volume, once or looping.
// A source that ignores the listener pause (background music) keeps playing while it is set.
#include <string>

#include "engine/core/component.h"

namespace eng {

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1;
  bool loop = false;
  bool ignoreListenerPause = false;
  bool playOnAwake = false;

  void play();
  void stop();
  bool isPlaying() const;
  void setVolume(float v);

  void onEnable() override {
    if (playOnAwake) play();
  }
  void onDisable() override;
  const char* typeName() const override { return "AudioSource"; }

 private:
  int voice_ = -1;
};

}  // namespace eng
