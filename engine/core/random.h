#pragma once
// Seeded random integers; one stream for the game so a seed replays a run.
#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  // Uniform integer in [lo, hi); returns lo when the range is empty.
  int range(int lo, int hi);
  // Uniform float in [lo, hi).
  float rangef(float lo, float hi);
  uint64_t next();

 private:
  uint64_t s_[2]{};
};

// A seed for a run that should not repeat the last one (play by a person): from the system's entropy and
// the clock. Below 2^53, so that it stays exact in any reader of the trace (JSON numbers) and can be
// given back as --seed to replay the run.
uint64_t freshSeed();

}  // namespace eng
