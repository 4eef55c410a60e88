// A long session: the autoplayer plays the story round and round in one process (the party leads back
// to the cake). Each time the cake scene is entered again the game must stand where it stood the time
// before: the same live objects, tweens and pending calls, and no more heap than a little noise.
#include <gtest/gtest.h>

#include "base/scene_index.h"
#include "tests/reliability/reliability_game.h"

namespace {

using reliability::Levels;
namespace scene = game::scene;

// Thirty passes take seconds in a plain build; under the sanitizers (ten times slower or more, and run
// again in CI) three passes still compare two full passes with the first.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kPasses = 3;
#else
constexpr int kPasses = 30;
#endif
// The caches (sprites, parsed scenes, clips, sounds) are full after the first pass; what is left is
// noise of a few kilobytes that does not grow with the number of passes (about 9 KB over 29 passes
// when this was written; one leaked object per pass would add more than that).
constexpr long long kHeapSlackBytes = 64 * 1024;

class Soak : public reliability::ReliabilityGame {};

TEST_F(Soak, TheStoryPlayedRoundAndRoundComesBackToTheSameLevelEachPass) {
  adConfig.consent = adsim::ConsentMode::Required;
  adConfig.countdownSeconds = 5;
  adSim().setTrace([](const adsim::TraceEvent&) {});  // the fixture's own record would grow every pass
  start(scene::Splash, true);  // ads on screen: the scripted presenter keeps a record of every call
  ASSERT_TRUE(autoplayUntil([&] { return entriesOf(scene::CakeBaking) == 1; }, 60)) << enteredText();

  std::vector<Levels> atCake{levels()};
  std::vector<long long> heap{static_cast<long long>(reliability::heapInUse())};
  std::string errors;
  for (int pass = 1; pass <= kPasses; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    size_t from = entered.size();
    bool back = autoplayUntil([&] { return entriesOf(scene::CakeBaking, from) == 1; }, 600);
    ASSERT_TRUE(back) << "stuck in scene " << engine->activeSceneIndex() << " after " << autoplayer().lastAction()
                      << "; scenes: " << enteredText();
    // Every story scene was on the way round.
    for (int s : {scene::MiniGamePuzzle, scene::CupCakeBaking, scene::MiniGameMatchSame, scene::DonutBaking,
                  scene::DonutDough, scene::DonutFrying, scene::DonutDecor, scene::MilkShake, scene::Party})
      EXPECT_EQ(entriesOf(s, from), 1) << "scene " << s << "; scenes: " << enteredText();
    // The find-the-difference minigame is entered once for each of its two puzzles.
    EXPECT_EQ(entriesOf(scene::MiniGameDifference, from), 2) << "scenes: " << enteredText();
    errors += errorsText();
    // The test's own records of log lines and sounds played would grow every pass too.
    log = std::make_unique<eng::LogCapture>();
    audio.events.clear();
    atCake.push_back(levels());
    heap.push_back(static_cast<long long>(reliability::heapInUse()));
  }
  EXPECT_EQ(errors, "");
  // Pass 0 is the first entry, still on the way from the splash (the menu's objects and the music
  // start are behind it); from the first full pass on every entry must match.
  for (int pass = 2; pass <= kPasses; ++pass)
    EXPECT_EQ(atCake[pass], atCake[1]) << "pass " << pass << ": " << reliability::toString(atCake[pass]) << " against "
                                       << reliability::toString(atCake[1]);
  long long growth = heap[kPasses] - heap[1];
  EXPECT_LT(growth, kHeapSlackBytes) << "heap grew by " << growth << " bytes from pass 1 to pass " << kPasses;
  RecordProperty("heap_growth_bytes", std::to_string(growth));
  RecordProperty("frames", std::to_string(engine->time().frameCount));
}

}  // namespace
