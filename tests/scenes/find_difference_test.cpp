// The find-the-difference minigame on its real scene: what the spots are like, how finds are counted,
// when the skip button and the level-complete panel show, and how the two visits lead on.
#include <iterator>
#include <set>

#include "app/game_prefs.h"
#include "app/loading_screen.h"
#include "base/my_button.h"
#include "base/scene_index.h"
#include "base/sound_manager.h"
#include "engine/components/audio_source.h"
#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_elements.h"
#include "engine/input/input.h"
#include "engine/render/sprite_catalog.h"
#include "tests/scenes/find_difference_fixture.h"

namespace {

using Diff = game::MinigameDiffernce;

class FindDifference : public test::FindDifferenceFixture {};

TEST_F(FindDifference, LoadsAndPlaysItsIntroWithoutAnError) {
  startPuzzle(0);
  seconds(1);
  EXPECT_TRUE(shown(diff().puzzle1));
  EXPECT_FALSE(shown(diff().puzzle2));
  EXPECT_FALSE(shown(diff().nextButton));
  seconds(kIntroSeconds - 1 - 0.1f);
  EXPECT_FALSE(shown(diff().nextButton));
  seconds(0.3f);
  EXPECT_TRUE(shown(diff().nextButton));
  EXPECT_FALSE(shown(diff().skipButton->objectRef()));
  EXPECT_FALSE(shown(diff().levelCompletePanel));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// Every spot is big enough for a small finger on both pictures, lies on its picture, overlaps no other
// spot, and its two marks wait hidden; a tap on either picture reaches it once the pictures are in.
class FindDifferenceSpots : public test::FindDifferenceFixture, public ::testing::WithParamInterface<int> {};

TEST_P(FindDifferenceSpots, AreLargeSeparateAndReachableOnBothPictures) {
  startPuzzle(GetParam());
  playIntro();
  eng::SceneObject* puzzle = (GetParam() == 0 ? diff().puzzle1 : diff().puzzle2).get();
  ASSERT_NE(puzzle, nullptr);
  std::vector<eng::Aabb> pictures;
  for (const char* side : {"Left", "Right"}) {
    eng::SceneObject* pic = puzzle->findChild(side);
    ASSERT_NE(pic, nullptr);
    const eng::SpriteInfo* info = engine->sprites().info(pic->get<eng::SpriteRenderer>()->sprite);
    ASSERT_NE(info, nullptr);
    eng::Vec3 c = pic->position();
    eng::Vec2 half{info->size.x * 0.005f, info->size.y * 0.005f};
    pictures.push_back({{c.x - half.x, c.y - half.y}, {c.x + half.x, c.y + half.y}});
  }
  std::vector<eng::Aabb> all;
  auto list = spots();
  ASSERT_EQ(list.size(), GetParam() == 0 ? 6u : 7u);
  for (eng::ObjectRef ref : list) {
    eng::SceneObject* s = ref.get();
    ASSERT_NE(s, nullptr);
    auto b = boxes(*s);
    ASSERT_EQ(b.size(), 2u) << s->path();
    ASSERT_GE(s->children().size(), 2u) << s->path();
    for (int side = 0; side < 2; ++side) {
      eng::Aabb box = b[static_cast<size_t>(side)]->worldBounds();
      EXPECT_GE(box.max.x - box.min.x, 1.19f) << s->path();
      EXPECT_GE(box.max.y - box.min.y, 1.19f) << s->path();
      const eng::Aabb& pic = pictures[static_cast<size_t>(side)];
      EXPECT_TRUE(pic.contains(box.min) && pic.contains(box.max)) << s->path() << " side " << side;
      for (const eng::Aabb& other : all) EXPECT_FALSE(box.overlaps(other)) << s->path() << " side " << side;
      all.push_back(box);
      EXPECT_EQ(engine->input().pick(spotPx(ref, side)), s) << s->path() << " side " << side;
      EXPECT_FALSE(engine->resolve(s->children()[static_cast<size_t>(side)])->activeSelf()) << s->path();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothPuzzles, FindDifferenceSpots, ::testing::Values(0, 1));

TEST_F(FindDifference, AFoundSpotIsMarkedCelebratedAndCannotBeFoundAgain) {
  startPuzzle(0);
  playIntro();
  eng::SceneObject* spot = spots()[4].get();
  int pings = audio.countPlays("difference_found");
  tapSpot(4, 0);
  EXPECT_EQ(diff().differnceCounter, 1);
  EXPECT_TRUE(engine->resolve(spot->children()[0])->activeSelf());
  EXPECT_TRUE(engine->resolve(spot->children()[1])->activeSelf());
  EXPECT_TRUE(diff().firework->isPlaying());
  EXPECT_EQ(audio.countPlays("difference_found"), pings + 1);
  tapSpot(4, 1);
  tapSpot(4, 0);
  EXPECT_EQ(diff().differnceCounter, 1);
  EXPECT_EQ(audio.countPlays("difference_found"), pings + 1);
  EXPECT_FALSE(spot->get<game::MyButton>()->enabled());
}

// The three stars at the top are the child's progress: empty at the start, one more filled for each
// spot found (a spot tapped twice fills none), all three once the puzzle is done, however many more
// spots the child finds.
TEST_F(FindDifference, TheStarsFillOneByOneAsSpotsAreFound) {
  startPuzzle(1);
  playIntro();
  auto filled = [&] {
    int n = 0;
    for (eng::ObjectRef s : diff().progressStars)
      n += s.get() && s.get()->get<eng::Image>()->sprite == diff().starFound;
    return n;
  };
  ASSERT_EQ(diff().progressStars.size(), 3u);
  EXPECT_EQ(filled(), 0);
  const int taps[] = {2, 2, 5, 0, 6};
  const int expected[] = {1, 1, 2, 3, 3};
  for (size_t i = 0; i < std::size(taps); ++i) {
    tapSpot(taps[i]);
    EXPECT_EQ(filled(), expected[i]) << "after tap " << i;
  }
}

TEST_F(FindDifference, TheSkipButtonShowsOneAndAHalfSecondsAfterTheFirstFindAndStays) {
  startPuzzle(0);
  playIntro();
  eng::ObjectRef skip = diff().skipButton->objectRef();
  seconds(3);
  EXPECT_FALSE(shown(skip));  // not for waiting alone
  tapSpot(0);
  seconds(1.4f);
  EXPECT_FALSE(shown(skip));
  seconds(0.2f);
  EXPECT_TRUE(shown(skip));
  tapSpot(1);
  tapSpot(2);
  seconds(2);
  EXPECT_TRUE(shown(skip));
}

TEST_F(FindDifference, ThreeFindsShowThePanelOneAndAHalfSecondsAfterTheThird) {
  startPuzzle(0);
  playIntro();
  for (int i : {0, 3}) {
    tapSpot(i);
    seconds(1.8f);
    EXPECT_FALSE(shown(diff().levelCompletePanel));
  }
  int jingles = audio.countPlays("success_jingle");
  tapSpot(5);
  seconds(1.4f);
  EXPECT_FALSE(shown(diff().levelCompletePanel));
  EXPECT_TRUE(shown(diff().nextButton));
  seconds(0.2f);
  EXPECT_TRUE(shown(diff().levelCompletePanel));
  EXPECT_FALSE(shown(diff().nextButton));
  for (eng::ObjectRef c : diff().allCircles) EXPECT_FALSE(shown(c)) << c.get()->path();
  EXPECT_EQ(audio.countPlays("success_jingle"), jingles + 1);
}

// Finding spots quickly must not cost the celebration: with four finds inside half a second every check
// sees more than three, and the panel still shows, once.
TEST_F(FindDifference, QuickFindsStillCompleteThePuzzleOnce) {
  startPuzzle(1);
  playIntro();
  int jingles = audio.countPlays("success_jingle");
  for (int i : {6, 2, 4, 0}) tapSpot(i);  // eight frames in all
  EXPECT_EQ(diff().differnceCounter, 4);
  seconds(1.55f);
  EXPECT_TRUE(shown(diff().levelCompletePanel));
  seconds(1);
  EXPECT_TRUE(shown(diff().levelCompletePanel));
  EXPECT_EQ(audio.countPlays("success_jingle"), jingles + 1);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// The panel's tap: puzzle 1 comes back as puzzle 2, and puzzle 2 goes on to the milkshake.
TEST_F(FindDifference, BothPuzzlesInTurnThenTheMilkshake) {
  startPuzzle(0);
  for (int visit = 0; visit < 2; ++visit) {
    playIntro();
    EXPECT_EQ(shown(diff().puzzle1), visit == 0);
    EXPECT_EQ(shown(diff().puzzle2), visit == 1);
    for (int i : {1, 2, 3}) tapSpot(i);
    seconds(1.6f);
    ASSERT_TRUE(shown(diff().levelCompletePanel));
    tapObject("Dim");
    EXPECT_EQ(Diff::puzzleCounter, visit == 0 ? 1 : 0);
    EXPECT_EQ(game::LoadingScreen::count, visit == 0 ? 10 : 9);
    EXPECT_TRUE(log->contains(visit == 0 ? "load same scene" : "load next scene"));
    ASSERT_TRUE(runUntilScene(2, 2));
    ASSERT_TRUE(runUntilScene(visit == 0 ? 10 : 9, 10));
  }
  EXPECT_EQ(log->countContaining("load same scene"), 1);
  EXPECT_EQ(log->countContaining("load next scene"), 1);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// One way out only: the skip and the next button let go in the same frame do not both act (the skip,
// first, reloads for puzzle 2; the next button does not then send the child on past it).
TEST_F(FindDifference, TheFirstWayOutTakenIsTheOnlyOne) {
  startPuzzle(0);
  playIntro();
  tapSpot(0);
  seconds(1.6f);
  eng::Vec2 skip = screenOf(diff().skipButton->object());
  eng::Vec2 next = screenOf(*diff().nextButton.get());
  press(skip, 0);
  press(next, 1);
  frames(1);
  release(skip, 0);
  release(next, 1);
  frames(1);
  EXPECT_EQ(Diff::puzzleCounter, 1);
  EXPECT_EQ(game::LoadingScreen::count, 10);
  EXPECT_EQ(log->countContaining("load same scene"), 1);
}

// The next button leaves for the milkshake from either puzzle and puts the minigame back to puzzle 1.
class FindDifferenceNext : public test::FindDifferenceFixture, public ::testing::WithParamInterface<int> {};

TEST_P(FindDifferenceNext, LeavesForTheMilkshakeAndStartsOverNextTime) {
  startPuzzle(GetParam());
  playIntro();
  tapSpot(0);
  tapObject("NextButton");
  EXPECT_EQ(Diff::puzzleCounter, 0);
  EXPECT_EQ(game::LoadingScreen::count, 9);
  ASSERT_TRUE(runUntilScene(9, 10));
}

INSTANTIATE_TEST_SUITE_P(FromEitherPuzzle, FindDifferenceNext, ::testing::Values(0, 1));

// The minigame's own music takes the place of the game's while it runs, and only with music on.
class FindDifferenceMusic : public test::FindDifferenceFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(FindDifferenceMusic, ReplacesTheGameMusicOnlyWhenMusicIsOn) {
  const bool musicOn = GetParam();
  startAt(game::scene::Splash);
  ASSERT_TRUE(runUntilScene(game::scene::MainMenu, 15));
  if (!musicOn) game::_GamePrefs::SetMusic(game::_GamePrefs::kOff);
  eng::SceneObject* bgObject = find("BackgroundMusic");
  ASSERT_NE(bgObject, nullptr);
  eng::AudioSource* bg = bgObject->get<eng::AudioSource>();
  game::goThrough(*engine, game::scene::MiniGameDifference);
  ASSERT_TRUE(runUntilScene(game::scene::MiniGameDifference, 10));
  frames(2);
  ASSERT_EQ(game::SoundManager::isMusic, musicOn);
  EXPECT_EQ(bg->volume, 0);  // muted for the minigame, or silenced by the switch
  EXPECT_EQ(audio.countPlays("find_difference_music"), musicOn ? 1 : 0);
  EXPECT_EQ(audio.countPlays("minigame_start"), musicOn ? 1 : 0);
  playIntro();
  tapObject("NextButton");  // the scene ends with this frame: only the game's music is still there
  EXPECT_EQ(bg->volume, musicOn ? 1 : 0);
  ASSERT_TRUE(runUntilScene(game::scene::MilkShake, 10));
  int tuneStops = 0;
  for (auto& e : audio.events)
    tuneStops += e.kind == eng::RecordingAudioDevice::Event::Stop && e.clip == "find_difference_music";
  EXPECT_EQ(tuneStops, musicOn ? 1 : 0);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, FindDifferenceMusic, ::testing::Bool());

// The settings' music switch reaches the minigame's own tune: off is silence, on is one tune.
TEST_F(FindDifference, TheMusicSwitchSilencesAndBringsBackTheMinigamesTune) {
  startAt(game::scene::Splash);
  ASSERT_TRUE(runUntilScene(game::scene::MainMenu, 15));
  eng::AudioSource* bg = find("BackgroundMusic")->get<eng::AudioSource>();
  game::goThrough(*engine, game::scene::MiniGameDifference);
  ASSERT_TRUE(runUntilScene(game::scene::MiniGameDifference, 10));
  playIntro();
  eng::AudioSource* own = diff().bgSound.get();
  ASSERT_TRUE(own->isPlaying());
  tapObject("SettingsButton");
  seconds(0.5f);
  tapObject("MusicOn");  // shown while music is on: switches it off
  frames(2);
  ASSERT_FALSE(game::SoundManager::isMusic);
  EXPECT_EQ(own->volume, 0);
  EXPECT_EQ(bg->volume, 0);
  tapObject("MusicOff");
  frames(2);
  ASSERT_TRUE(game::SoundManager::isMusic);
  EXPECT_EQ(own->volume, 1);
  EXPECT_EQ(bg->volume, 0);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// Every spot of both pictures, found on its own: its two rings show, and no other spot's.
class FindDifferenceRings : public test::FindDifferenceFixture,
                            public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(FindDifferenceRings, AFoundSpotMarksItsOwnRingsAndNoOther) {
  const auto [puzzle, spot] = GetParam();
  startPuzzle(puzzle);
  playIntro();
  const auto list = spots();
  ASSERT_LT(static_cast<size_t>(spot), list.size());
  tapSpot(spot, spot % 2);
  frames(2);
  for (size_t k = 0; k < list.size(); ++k)
    for (int side = 0; side < 2; ++side) {
      eng::SceneObject* ring = engine->resolve(list[k].get()->children()[static_cast<size_t>(side)]);
      EXPECT_EQ(ring->activeSelf(), k == static_cast<size_t>(spot)) << "spot " << k << " side " << side;
    }
  EXPECT_EQ(diff().differnceCounter, 1);
}

INSTANTIATE_TEST_SUITE_P(EverySpotOfBothPuzzles, FindDifferenceRings,
                         ::testing::Values(std::pair{0, 0}, std::pair{0, 1}, std::pair{0, 2}, std::pair{0, 3},
                                           std::pair{0, 4}, std::pair{0, 5}, std::pair{1, 0}, std::pair{1, 1},
                                           std::pair{1, 2}, std::pair{1, 3}, std::pair{1, 4}, std::pair{1, 5},
                                           std::pair{1, 6}),
                         [](const auto& info) {
                           return "puzzle" + std::to_string(info.param.first + 1) + "_spot" +
                                  std::to_string(info.param.second + 1);
                         });

}  // namespace
