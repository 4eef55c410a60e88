#pragma once
// Sound through SDL_mixer: each clip becomes a Mix_Chunk in the mixer's output format, each voice plays on
// one channel of a fixed pool.
//
// Voice ids: id = generation * channels + channel. Every play on a channel bumps its generation, so an id
// kept after its sound ended never stops or changes a later sound on the same channel.
//
// With no sound output (no card, CI) the device logs once and runs silent: voices still start, stop,
// pause and end when their clip's length has passed (advance() moves the clock), so the game behaves the
// same. Only one SdlAudio may exist at a time (SDL_mixer is global).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;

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
  bool hasOutput() const { return open_; }

  int addClip(const std::string& name, const eng::PcmBuffer& pcm) override;
  int play(int clip, float volume, bool loop, bool ignoresListenerPause) override;
  void stop(int voice) override;
  void setVolume(int voice, float volume) override;
  bool isPlaying(int voice) const override;
  void setListenerPause(bool paused) override;
  bool listenerPaused() const override { return paused_; }
  void advance(double realSeconds) override;

 private:
  struct Clip {
    std::string name;
    std::vector<uint8_t> data;  // converted samples; the chunk points into them
    Mix_Chunk* chunk = nullptr;
    double seconds = 0;
  };
  struct Channel {
    int generation = 0;
    int clip = -1;
    bool active = false, loop = false, ignoresPause = false;
    double left = 0;  // silent mode: seconds still to play
  };
  Channel* channelOf(int voice);
  const Channel* channelOf(int voice) const;
  bool channelBusy(int ch) const;
  int freeChannel() const;

  std::vector<Clip> clips_;
  std::vector<Channel> channels_;
  bool open_ = false;
  bool paused_ = false;
  bool fullReported_ = false;
  int freq_ = 44100, outChannels_ = 2;
  uint16_t format_ = 0;
};

}  // namespace plat
