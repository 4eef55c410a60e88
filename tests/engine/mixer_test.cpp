// The game's mixer: headroom and the limiter keep any pile of sounds under full scale, stops and pauses
// ramp instead of cutting, and a released one-shot plays out.
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

std::vector<int16_t> square(double seconds, int rate = 44100) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 50) % 2 ? 32767 : -32768;
  return s;
}

int peakOf(const std::vector<int16_t>& s) {
  int p = 0;
  for (int16_t x : s) p = std::max(p, std::abs(int(x)));
  return p;
}

TEST(Mixer, ThirtyTwoFullScaleVoicesStayUnderFullScale) {
  eng::Mixer m(44100, 1, 32);
  int clip = m.addClip(square(0.2));
  for (int i = 0; i < 32; ++i) ASSERT_GE(m.play(clip, 1, false, false), 0);
  std::vector<int16_t> out(4410);
  m.mix(out.data(), 4410);
  EXPECT_LT(peakOf(out), 32767);
  EXPECT_GT(peakOf(out), 30000);
  // Below the knee the limiter leaves the bus alone.
  EXPECT_FLOAT_EQ(eng::Mixer::limit(0.3f), 0.3f);
  EXPECT_LT(eng::Mixer::limit(50.0f), eng::Mixer::kCeiling + 1e-6f);
}

TEST(Mixer, StopAndPauseRampAndReleaseLetsAShortOneShotFinish) {
  eng::Mixer m(44100, 1, 4);
  int clip = m.addClip(std::vector<int16_t>(44100, 20000));  // 1 s of a constant level
  int v = m.play(clip, 1, true, false);
  std::vector<int16_t> out(441);
  m.mix(out.data(), 441);
  int level = out.back();
  m.stop(v);
  EXPECT_FALSE(m.isPlaying(v));
  m.mix(out.data(), 441);
  EXPECT_GT(out[0], level / 2) << "a stop fades rather than cuts";
  EXPECT_EQ(out.back(), 0) << "and is silent after the fade";

  int paused = m.play(clip, 1, false, false);
  int music = m.play(clip, 1, false, true);
  m.setPaused(true);
  m.mix(out.data(), 441);
  EXPECT_TRUE(m.isPlaying(paused));
  EXPECT_NEAR(out.back(), level, 2) << "only the voice that ignores the pause is heard";
  m.setPaused(false);
  m.stop(music);

  int click = m.play(m.addClip(std::vector<int16_t>(4410, 20000)), 1, false, false);  // 0.1 s
  m.release(click);
  m.release(paused);  // 1 s left: plays out too
  m.mix(out.data(), 441);
  EXPECT_GT(out.back(), level) << "both released one-shots still sound";
  int loop = m.play(clip, 1, true, false);
  m.release(loop);
  EXPECT_FALSE(m.isPlaying(loop));
}

}  // namespace

namespace {

// Music takes megabytes: a clip no voice plays can be freed, one that is playing cannot.
TEST(MixerClips, OnlyAClipNoVoicePlaysIsFreed) {
  eng::Mixer m(44100, 1, 4);
  int a = m.addClip(std::vector<int16_t>(44100, 1000)), b = m.addClip(std::vector<int16_t>(44100, 1000));
  int voice = m.play(a, 1, true, false);
  EXPECT_FALSE(m.dropClip(a));
  EXPECT_TRUE(m.dropClip(b));
  EXPECT_EQ(m.play(b, 1, false, false), -1);  // freed: plays nothing
  m.stop(voice);
  std::vector<int16_t> out(4096);
  m.mix(out.data(), 4096);  // the fade-out ends the voice
  EXPECT_TRUE(m.dropClip(a));
  EXPECT_FALSE(m.dropClip(7));
}

}  // namespace
