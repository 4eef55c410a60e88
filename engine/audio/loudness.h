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
  double level = -120;       // dBFS RMS of the loudest window
  double peak = 0;           // largest magnitude, 0..1
  double brightness = 0;     // share of the energy above 4 kHz, 0..1
};

Loudness measureLoudness(const float* samples, std::size_t count, int sampleRate);
Loudness measureLoudness(const std::vector<int16_t>& samples, int sampleRate);

}  // namespace eng
