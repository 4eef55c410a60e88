/*
 * Plays generated tones through SdlAudio and checks voice ids, pausing, looping and refusals. The
 * parameterized tests run once with an output device and once without, and both must behave alike.
 * Time passes differently in the two: the fallback moves on through advance(), while the mixer
 * needs real time, so the waiting loops do both.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "platform/sdl/sdl_audio.h"
#include "sdl_test_support.h"

namespace plat::test {
namespace {

// A 440 Hz sine, quiet at a peak of 3000 out of 32767. The sample count is cut to a whole number:
// 0.05 s at 22050 gives 1102.
eng::PcmBuffer tone(double seconds, int rate = 44100) {
  eng::PcmBuffer b;
  b.sampleRate = rate;
  b.samples.resize(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < b.samples.size(); ++i)
    b.samples[i] = static_cast<int16_t>(3000 * std::sin(i * 2 * 3.14159 * 440 / rate));
  return b;
}

// Runs each test on the real mixer (SDL's dummy output) and on the silent fallback.
class SdlAudioModes : public testing::TestWithParam<bool> {
 protected:
  SdlAudio::Options options() const {
    SdlAudio::Options o;
    o.openDevice = GetParam();
    return o;
  }
};

TEST_P(SdlAudioModes, StaleVoiceIdCannotTouchALaterSound) {
  SdlAudio audio(options());
  // Stops the mixer run from quietly testing the fallback when no device opened.
  ASSERT_EQ(audio.hasOutput(), GetParam());
  int clip = audio.addClip("long", tone(3));
  ASSERT_GE(clip, 0);
  int first = audio.play(clip, 1, false, false);
  ASSERT_GE(first, 0);
  EXPECT_TRUE(audio.isPlaying(first));
  audio.stop(first);
  EXPECT_FALSE(audio.isPlaying(first));
  int second = audio.play(clip, 1, false, false);  // takes the same free channel
  ASSERT_GE(second, 0);
  // The channel is reused but the id is not, so an old id can be told from the voice now playing
  // there.
  EXPECT_NE(second, first);
  audio.stop(first);
  audio.setVolume(first, 0);
  EXPECT_TRUE(audio.isPlaying(second));
  EXPECT_FALSE(audio.isPlaying(first));
  EXPECT_FALSE(audio.isPlaying(-1));
  EXPECT_FALSE(audio.isPlaying(123456789));
  audio.stop(-5);  // nonsense ids are ignored
}

TEST_P(SdlAudioModes, ListenerPauseSparesVoicesThatIgnoreIt) {
  SdlAudio audio(options());
  int clip = audio.addClip("blip", tone(0.2));
  int paused = audio.play(clip, 1, false, false);
  int ignoring = audio.play(clip, 1, false, true);
  audio.setListenerPause(true);
  EXPECT_TRUE(audio.listenerPaused());
  // A sound started during the pause still gets a voice; it waits and counts as playing.
  int startedWhilePaused = audio.play(clip, 1, false, false);
  ASSERT_GE(startedWhilePaused, 0);

  // Let the ignoring voice run to its end (real output: the dummy driver plays in real time).
  Uint32 deadline = SDL_GetTicks() + 3000;
  // The deadline keeps a voice that never ends from hanging the test. Silently, a 0.2 s clip needs
  // about four steps of 0.05.
  while (audio.isPlaying(ignoring) && SDL_GetTicks() < deadline) {
    audio.advance(0.05);
    SDL_Delay(audio.hasOutput() ? 20 : 0);
  }
  EXPECT_FALSE(audio.isPlaying(ignoring));
  EXPECT_TRUE(audio.isPlaying(paused));
  EXPECT_TRUE(audio.isPlaying(startedWhilePaused));

  audio.setListenerPause(false);
  // A fresh deadline, since the first wait may have used up much of the old one.
  deadline = SDL_GetTicks() + 3000;
  while ((audio.isPlaying(paused) || audio.isPlaying(startedWhilePaused)) && SDL_GetTicks() < deadline) {
    audio.advance(0.05);
    SDL_Delay(audio.hasOutput() ? 20 : 0);
  }
  EXPECT_FALSE(audio.isPlaying(paused));
  EXPECT_FALSE(audio.isPlaying(startedWhilePaused));
}

TEST_P(SdlAudioModes, LoopsPlayUntilStoppedAndUnusableClipsAreRefused) {
  eng::LogCapture log;
  SdlAudio audio(options());
  int clip = audio.addClip("short", tone(0.05, 22050));  // converted to the output rate
  ASSERT_GE(clip, 0);
  int loop = audio.play(clip, 0.5f, true, false);
  // Ten steps outlast the 0.05 s clip either way: 0.5 s of advance() when silent, at least 0.2 s
  // of real time on the mixer.
  for (int i = 0; i < 10; ++i) {
    audio.advance(0.05);
    SDL_Delay(audio.hasOutput() ? 20 : 0);
  }
  EXPECT_TRUE(audio.isPlaying(loop));
  audio.stop(loop);
  EXPECT_FALSE(audio.isPlaying(loop));

  eng::PcmBuffer noChannels = tone(0.1), noRate = tone(0.1), empty;
  noChannels.channels = 0;
  noRate.sampleRate = 0;
  for (const auto* bad : {&noChannels, &noRate, &empty}) EXPECT_EQ(audio.addClip("bad", *bad), -1);
  // One error for each refused clip, and none from the good one added earlier.
  EXPECT_EQ(log.count(eng::LogLevel::Error), 3);
  EXPECT_EQ(audio.play(99, 1, false, false), -1);
}

TEST(SdlAudio, FullPoolDropsTheSoundInsteadOfStealing) {
  SdlAudio::Options o;
  o.openDevice = false;
  o.channels = 2;
  SdlAudio audio(o);
  int clip = audio.addClip("long", tone(1));
  int a = audio.play(clip, 1, false, false), b = audio.play(clip, 1, false, false);
  // Both channels are busy and no advance() has run, so the third sound gets -1 and the first two
  // play on.
  EXPECT_EQ(audio.play(clip, 1, false, false), -1);
  EXPECT_TRUE(audio.isPlaying(a));
  EXPECT_TRUE(audio.isPlaying(b));
}

// The names replace the default numeric suffixes, so a failure tells which output it ran on.
INSTANTIATE_TEST_SUITE_P(Output, SdlAudioModes, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Mixer" : "Silent"; });

}  // namespace
}  // namespace plat::test
