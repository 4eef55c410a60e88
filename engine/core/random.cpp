#include "engine/core/random.h"

#include <chrono>
#include <random>

namespace eng {

void Random::reseed(uint64_t seed) {
  // splitmix64 to spread the seed over the state.
  for (auto& s : s_) {
    seed += 0x9e3779b97f4a7c15ULL;
    uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    s = z ^ (z >> 31);
  }
}

uint64_t Random::next() {  // xorshift128+
  uint64_t s1 = s_[0];
  const uint64_t s0 = s_[1];
  s_[0] = s0;
  s1 ^= s1 << 23;
  s_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return s_[1] + s0;
}

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widened to 64 bits first, since hi - lo can overflow an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(next() % span));
}

float Random::rangef(float lo, float hi) {
  // The top 24 bits fit a float exactly, which keeps u below 1.
  const float u = static_cast<float>(next() >> 40) / static_cast<float>(1ULL << 24);
  return lo + (hi - lo) * u;
}

uint64_t freshSeed() {
  uint64_t seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  try {
    std::random_device entropy;
    seed ^= (static_cast<uint64_t>(entropy()) << 32) ^ entropy();
  } catch (...) {
    // No entropy source on this machine: the clock alone still differs from launch to launch.
  }
  Random spread(seed);
  return spread.next() & ((uint64_t{1} << 53) - 1);
}

}  // namespace eng
