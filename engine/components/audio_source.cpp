#include "engine/components/audio_source.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_library.h"
#include "engine/core/engine.h"
#include "engine/core/trace.h"

namespace eng {

void AudioSource::play() {
  stop();
  int c = engine().audio().clip(clip);
  if (c < 0) return;
  voice_ = engine().audioDevice().play(c, volume, loop, ignoreListenerPause);
  if (Trace::global().enabled())
    Trace::global().write(engine().time().frameCount, "sound",
                          {{"action", "play"}, {"path", object().path()}, {"clip", clip}, {"loop", loop}});
}

void AudioSource::stop() {
  if (voice_ < 0) return;
  engine().audioDevice().stop(voice_);
  voice_ = -1;
  if (Trace::global().enabled())
    Trace::global().write(engine().time().frameCount, "sound",
                          {{"action", "stop"}, {"path", object().path()}, {"clip", clip}});
}

// Leaving a scene, a one-shot is let go rather than cut: the click of the button that left the scene is
// heard to its end. Switched off in the scene, or looping, a sound stops.
void AudioSource::onDisable() {
  if (voice_ >= 0 && !loop && engine().leavingScene()) {
    engine().audioDevice().release(voice_);
    voice_ = -1;
    return;
  }
  stop();
}

bool AudioSource::isPlaying() const { return voice_ >= 0 && engine().audioDevice().isPlaying(voice_); }

void AudioSource::setVolume(float v) {
  volume = v;
  if (voice_ >= 0) engine().audioDevice().setVolume(voice_, v);
}

}  // namespace eng
