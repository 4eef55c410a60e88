// The game's mixer: headroom and the limiter keep any pile of sounds under full scale, stops and pauses
// ramp instead of cutting, and a released one-shot plays out.
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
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

// Every way a voice starts, stops or changes is a ramp: on a clip of one constant level, no sample of
// the output is further from the one before than a ramp's step.
TEST(Mixer, EveryStartStopPauseAndVolumeChangeIsARamp) {
  struct Case {
    const char* what;
    std::function<void(eng::Mixer&, int voice)> change;  // after 10 ms of the voice
  };
  const Case cases[] = {
      {"start", [](eng::Mixer&, int) {}},
      {"stop", [](eng::Mixer& m, int v) { m.stop(v); }},
      {"release of a loop", [](eng::Mixer& m, int v) { m.release(v); }},
      {"pause", [](eng::Mixer& m, int) { m.setPaused(true); }},
      {"volume down", [](eng::Mixer& m, int v) { m.setVolume(v, 0.1f); }},
      {"volume up from silence", [](eng::Mixer& m, int v) { m.setVolume(v, 1); }},
  };
  const int level = 30000;
  const double step = level * eng::Mixer::kBusGain / (eng::Mixer::kFadeSeconds * 44100);
  for (const Case& c : cases) {
    eng::Mixer m(44100, 1, 4);
    const bool silent = std::string(c.what) == "volume up from silence";
    int v = m.play(m.addClip(std::vector<int16_t>(44100, level)), silent ? 0 : 1, true, false);
    std::vector<int16_t> out(441 * 3);
    m.mix(out.data(), 441);
    c.change(m, v);
    m.mix(out.data() + 441, 882);
    int prev = 0, worst = 0;
    for (int16_t x : out) {
      worst = std::max(worst, std::abs(x - prev));
      prev = x;
    }
    EXPECT_LE(worst, step + 2) << c.what;
  }
}

// A voice silenced by its volume goes on in time (only the pause holds a voice's place): music switched
// back on is where the time says.
TEST(Mixer, AVoiceAtVolumeZeroPlaysOnSilently) {
  eng::Mixer m(44100, 1, 2);
  std::vector<int16_t> ramp(44100);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i / 4);
  int v = m.play(m.addClip(ramp), 1, false, false);
  std::vector<int16_t> out(4410);
  m.setVolume(v, 0);
  m.mix(out.data(), 4410);  // 0.1 s silent
  m.setVolume(v, 1);
  m.mix(out.data(), 4410);
  EXPECT_NEAR(out.back(), 8819 / 4 * eng::Mixer::kBusGain, 2) << "0.2 s into the clip";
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
