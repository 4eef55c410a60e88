#pragma once
// Sound through SDL's audio device and the game's own mixer (engine/audio/mixer.h): each clip is
// converted to the device's format once, each voice is mixed with headroom and a soft limiter, and every
// start, stop and pause is a short ramp.
//
// Voice ids carry a generation, so an id kept after its sound ended never stops or changes a later sound.
//
// With no sound output (no card, CI) the device logs once and runs silent: voices still start, stop,
// pause and end when their clip's length has passed (advance() moves the clock), so the game behaves the
// same.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"

namespace plat {

class SdlAudio : public eng::AudioDevice {
 public:
  struct Options {
    int channels = 32;
    bool openDevice = true;  // false: silent from the start
    int frequency = 44100;
    int bufferFrames = 1024;
  };
  SdlAudio() : SdlAudio(Options{}) {}
  explicit SdlAudio(Options options);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // False when running silent.
  bool hasOutput() const { return device_ != 0; }
  size_t clipBytes() const;  // the samples held

  int addClip(const std::string& name, const eng::PcmBuffer& pcm) override { return add(name, pcm, nullptr); }
  int takeClip(const std::string& name, eng::PcmBuffer&& pcm) override { return add(name, pcm, &pcm.samples); }
  int play(int clip, float volume, bool loop, bool ignoresListenerPause) override;
  void stop(int voice) override;
  void release(int voice) override;
  void setVolume(int voice, float volume) override;
  bool isPlaying(int voice) const override;
  void setListenerPause(bool paused) override;
  bool listenerPaused() const override { return paused_; }
  void advance(double realSeconds) override;
  bool dropClip(int clip) override;

 private:
  int add(const std::string& name, const eng::PcmBuffer& pcm, std::vector<int16_t>* take);
  static void callback(void* self, uint8_t* stream, int bytes);
  void lock() const;
  void unlock() const;

  uint32_t device_ = 0;  // SDL_AudioDeviceID; 0: silent
  int freq_ = 44100, outChannels_ = 2;
  std::unique_ptr<eng::Mixer> mixer_;
  std::vector<int16_t> monoBuffer_;  // the mixer's output before it is copied to every channel
  double skipCarry_ = 0;             // silent mode: a fraction of a frame not yet skipped
  bool paused_ = false;
  bool fullReported_ = false;
};

}  // namespace plat
