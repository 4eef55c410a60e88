// The real mix of the autoplayed game, heard through its own mixer run offline on the frame clock (and
// while a full-screen advertisement covers the game, as a sound card goes on playing): nothing reaches
// full scale, no sound starts or stops without its ramp, and the game's music keeps its level through
// every advertisement and loading screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "base/scene_index.h"
#include "engine/audio/mixing_audio_device.h"
#include "tests/reliability/reliability_game.h"
#include "tests/support/story_mix.h"
#include "tools/autoplay/autoplayer.h"

namespace {

namespace scene = game::scene;

class SoundMix : public reliability::ReliabilityGame {
 protected:
  // Plays from the splash until `done`, every frame heard.
  bool playHeard(test::StoryMix& mix, const std::function<bool()>& done, float maxSeconds) {
    engine->setAudioDevice(&mix);
    afterFrame = [&] {
      // A frame the advertisement paused moves no game time; the sound card plays on through it.
      if (engine->paused()) mix.advance(1.0 / 60);
      mix.setMoment({engine->activeSceneIndex(), engine->paused()});
    };
    start(scene::Splash);
    bool ok = autoplayUntil(done, maxSeconds);
    afterFrame = nullptr;
    return ok;
  }
  void TearDown() override {
    engine->setAudioDevice(nullptr);
    ReliabilityGame::TearDown();
  }
};

double dB(double ratio) { return 20 * std::log10(std::max(ratio, 1e-9)); }

// From the menu's music through the cake to the next scene.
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

TEST_F(SoundMix, TheWholeStoryKeepsItsMusicLevelThroughEveryAdAndNeverClicksOrReachesFullScale) {
  adConfig.countdownSeconds = 3;  // each advertisement is heard for a while
  test::StoryMix mix({"music_menu", "music_kitchen"});
  ASSERT_TRUE(playHeard(
      mix,
      [&] { return entriesOf(scene::Party) == 1 && entered.back() == scene::CakeBaking && !engine->loadPending(); },
      1800))
      << enteredText();

  // The level of each of the game's tunes where it belongs: the menu's in the menu, the kitchen's in
  // the cake (the median of the windows where it is heard).
  auto levelIn = [&](int sceneIndex, const std::string& tune) {
    std::vector<double> g;
    for (const auto& w : mix.windows())
      if (w.steady && !w.moment.ad && w.moment.scene == sceneIndex && w.tune == tune && w.full > 100)
        g.push_back(w.heard / w.full);
    if (g.empty()) return 0.0;
    std::nth_element(g.begin(), g.begin() + static_cast<long>(g.size() / 2), g.end());
    return g[g.size() / 2];
  };
  const std::map<std::string, double> level{{"music_menu", levelIn(scene::MainMenu, "music_menu")},
                                            {"music_kitchen", levelIn(scene::CakeBaking, "music_kitchen")}};
  EXPECT_NEAR(dB(level.at("music_kitchen") / level.at("music_menu")), dB(0.33), 0.5)
      << "the kitchen tune plays under the effects, quieter than the menu's";

  // Every window of an advertisement or a loading screen (but the first of each, where a tune coming
  // back ramps up) holds its tune's level within a decibel.
  std::ostringstream off;
  int checked = 0, ads = 0;
  test::StoryMix::Moment last;
  for (const auto& w : mix.windows()) {
    const bool covered = w.moment.ad || w.moment.scene == scene::Loading;
    const bool first = !(w.moment == last);
    last = w.moment;
    ads += first && w.moment.ad;
    if (!covered || first || !w.steady || w.full < 100 || !level.count(w.tune)) continue;
    ++checked;
    const double by = dB(w.heard / w.full) - dB(level.at(w.tune));
    if (std::fabs(by) > 1)
      off << "\n  at " << w.seconds << " s (" << (w.moment.ad ? "advertisement" : "loading screen") << " over scene "
          << w.moment.scene << "): " << w.tune << " " << by << " dB off its level";
  }
  EXPECT_EQ(ads, 12) << "every interstitial of the story was heard";
  EXPECT_GT(checked, 12 * 20);
  EXPECT_EQ(off.str(), "");

  EXPECT_EQ(mix.real().fullScaleSamples(), 0) << "peak " << mix.real().peak();
  EXPECT_GT(mix.real().peak(), 3000) << "the run was heard at all";
  auto clicks = [&](const test::ClickFinder& f) {
    std::ostringstream s;
    for (const auto& c : f.hard)
      s << "\n  a sound " << c.what << " with no ramp at " << c.seconds
        << " s (started lately: " << mix.startedBefore(c.seconds) << ")";
    return s.str();
  };
  EXPECT_EQ(clicks(mix.effectClicks()), "");
  EXPECT_EQ(clicks(mix.musicClicks()), "");
  EXPECT_EQ(errorsText(), "");
}

}  // namespace
