#pragma once
// How loud a clip is to the ear, in a simple, repeatable form: the level (dB of full scale) of its
// loudest stretch, judged on 400 ms windows, or on 50 ms windows for a clip shorter than that (a click is
// heard by its burst, not spread over a window it does not fill). The synthesizer levels every sound by
// it, and the sound-levels tool prints it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct Loudness {
  double level = -120;    // dBFS RMS of the loudest window
  double peak = 0;        // largest magnitude, 0..1
  double brightness = 0;  // share of the energy above 4 kHz, 0..1
};

Loudness measureLoudness(const float* samples, std::size_t count, int sampleRate);

// The level alone (Loudness::level), measured a part at a time: feed the samples in order, in as many
// parts as suit, then read it.
class LevelMeter {
 public:
  LevelMeter(const float* samples, std::size_t count, int sampleRate);
  void feed(std::size_t upTo);  // the samples before index `upTo`
  double level() const;

 private:
  // The loudest stretch of a window's length (the whole clip when it is shorter).
  struct Window {
    std::size_t w = 1;
    double sum = 0, best = 0;
    double db() const;
  };
  const float* x_;
  std::size_t n_, next_ = 0;
  Window long_, short_;  // 400 ms and 50 ms
};
Loudness measureLoudness(const std::vector<int16_t>& samples, int sampleRate);

}  // namespace eng
