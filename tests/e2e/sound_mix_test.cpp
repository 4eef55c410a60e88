// The real mix of an autoplayed recipe, heard through the game's own mixer run offline on the frame
// clock: from the menu's music through the cake to the next scene, no sample reaches full scale.
#include <gtest/gtest.h>

#include "engine/audio/mixing_audio_device.h"
#include "tests/support/game_fixture.h"
#include "tools/autoplay/autoplayer.h"

namespace {

class SoundMix : public test::GameFixture {};

TEST_F(SoundMix, AutoplayedCakeNeverReachesFullScale) {
  eng::MixingAudioDevice mix;
  engine->setAudioDevice(&mix);
  startAt(1);
  ASSERT_TRUE(runUntilScene(1));
  tools::Autoplayer player(*engine, nullptr, {false, 3, 20});
  bool sawCake = false;
  for (int f = 0; f < 60 * 400 && !(sawCake && engine->activeSceneIndex() != 3 && engine->activeSceneIndex() != 2);
       ++f) {
    player.beforeFrame();
    frames(1);
    sawCake = sawCake || engine->activeSceneIndex() == 3;
  }
  ASSERT_TRUE(sawCake);
  EXPECT_GT(mix.samplesMixed(), 44100 * 30);
  EXPECT_GT(mix.peak(), 3000) << "the run was heard at all";
  EXPECT_EQ(mix.fullScaleSamples(), 0) << "peak " << mix.peak();
  RecordProperty("peak", mix.peak());
  engine->setAudioDevice(nullptr);
}

}  // namespace
