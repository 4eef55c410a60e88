#pragma once
// The game's own mixer: voices of 16-bit clips summed in floating point, with headroom on the bus and a
// soft limiter after it, so that no combination of sounds can reach full scale. Every start, stop, pause
// and volume change is a short ramp, so nothing clicks or stops dead.
//
// It knows no device: the SDL platform calls mix() from its audio callback (under the device lock), and
// tests run it offline over a recorded run. Nothing in here allocates after the clips are added.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Mixer {
 public:
  static constexpr float kBusGain = 0.5f;        // -6 dB of headroom for sounds that overlap
  static constexpr float kLimiterKnee = 0.6f;    // the limiter leaves everything below this untouched
  static constexpr float kCeiling = 0.97f;       // the loudest the limiter lets through (of full scale)
  static constexpr double kFadeSeconds = 0.006;  // every ramp
  // A one-shot whose scene has gone plays on when this much or less of it is left; longer ones fade.
  static constexpr double kReleasePlaysOut = 1.5;

  Mixer(int sampleRate, int channels, int voices);

  // Interleaved samples in the mixer's own rate and channel count; returns the clip's id.
  int addClip(std::vector<int16_t> samples);
  // Frees the samples of a clip no voice plays (true), after which it plays nothing; false while in use.
  bool dropClip(int clip);
  double clipSeconds(int clip) const;
  size_t clipBytes() const;  // the samples of every clip held

  // Voice ids carry a generation, so an id kept after its sound ended never touches a later sound.
  int play(int clip, float volume, bool loop, bool ignoresPause);  // -1: no free voice or no such clip
  void stop(int voice);                                            // fades out
  void release(int voice);  // a short one-shot plays to its end; anything longer or looping fades out
  void setVolume(int voice, float volume);
  bool isPlaying(int voice) const;  // started and not stopped, ended or released
  void setPaused(bool paused);      // voices that do not ignore the pause fade out and hold their place
                                    // (a voice at volume 0 plays on, silent)
  bool paused() const { return paused_; }

  // Writes `frames` frames of interleaved output.
  void mix(int16_t* out, int frames);
  // Moves every voice on by `frames` without producing output (no sound device).
  void skip(int frames);

  // The limiter's curve on one bus sample: the identity below the knee, then a smooth approach to the
  // ceiling that it never reaches.
  static float limit(float x);

  int sampleRate() const { return rate_; }
  int channels() const { return channels_; }

 private:
  struct Voice {
    int generation = 0;
    int clip = -1;
    size_t pos = 0;  // frame index in the clip
    float volume = 1, gain = 0;
    bool active = false, loop = false, ignoresPause = false, stopping = false, released = false;
  };
  Voice* voiceOf(int id);
  const Voice* voiceOf(int id) const;
  float targetOf(const Voice& v) const;
  // Advances one voice by `frames`, adding its samples into `bus` when it is not null.
  void run(Voice& v, float* bus, int frames);

  int rate_, channels_;
  float fadeStep_;
  std::vector<std::vector<int16_t>> clips_;
  std::vector<Voice> voices_;
  std::vector<float> bus_;
  bool paused_ = false;
};

}  // namespace eng
