#pragma once
// An audio device that mixes for real but offline: the game's own mixer run on the frame clock, its
// output kept as figures (and, when asked, as samples). Tests hear the real mix of a whole run through
// it, and tools measure sounds with it; no sound card is needed.
#include <cstdint>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"

namespace eng {

class MixingAudioDevice : public AudioDevice {
 public:
  explicit MixingAudioDevice(int voices = 32) : mixer_(44100, 1, voices) {}

  int addClip(const std::string& name, const PcmBuffer& pcm) override;
  // A clip's samples as the mixer takes them: mono at `rate` (empty when there is nothing to play).
  static std::vector<int16_t> monoAt(const PcmBuffer& pcm, int rate);
  int play(int clip, float volume, bool loop, bool ignoresListenerPause) override {
    return mixer_.play(clip, volume, loop, ignoresListenerPause);
  }
  void stop(int voice) override { mixer_.stop(voice); }
  void release(int voice) override { mixer_.release(voice); }
  void setVolume(int voice, float volume) override { mixer_.setVolume(voice, volume); }
  bool isPlaying(int voice) const override { return mixer_.isPlaying(voice); }
  void setListenerPause(bool paused) override { mixer_.setPaused(paused); }
  bool listenerPaused() const override { return mixer_.paused(); }
  bool dropClip(int clip) override { return mixer_.dropClip(clip); }
  // Mixes the samples of `realSeconds`.
  void advance(double realSeconds) override;

  // Keep every sample mixed from now on (for a file or a measurement).
  void keepSamples(bool on) { keep_ = on; }
  const std::vector<int16_t>& samples() const { return kept_; }
  long long samplesMixed() const { return mixed_; }
  long long fullScaleSamples() const { return fullScale_; }  // at -32768 or 32767
  int peak() const { return peak_; }                         // largest magnitude mixed

 private:
  Mixer mixer_;
  std::vector<int16_t> buffer_;
  std::vector<int16_t> kept_;
  double carry_ = 0;
  bool keep_ = false;
  long long mixed_ = 0, fullScale_ = 0;
  int peak_ = 0;
};

}  // namespace eng
