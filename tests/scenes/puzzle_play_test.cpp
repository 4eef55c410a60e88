// The puzzle played by hand: wrong outlines, the hint of a held piece, the pieces that come out, the
// closing and the music.
#include "app/loading_screen.h"
#include "minigames/puzzle/drag_puzzle_scene.h"
#include "tests/scenes/puzzle_fixture.h"

namespace {

using game::SoundManager;

class PuzzlePlay : public test::PuzzleTest {};

TEST_F(PuzzlePlay, LoadsWithSixPiecesOfferedAndRunsTheInstructionWithoutAnError) {
  startPuzzle();
  EXPECT_EQ(errorCount(), 0) << errorsText();
  const int offered[] = {1, 2, 3, 4, 9, 10};
  for (int k = 1; k <= 12; ++k) {
    bool shouldBeOut = std::find(std::begin(offered), std::end(offered), k) != std::end(offered);
    EXPECT_EQ(piece(k).activeInHierarchy(), shouldBeOut) << "piece " << k;
    EXPECT_FALSE(hint(k).enabled()) << "outline " << k;
  }
  EXPECT_FALSE(activeAt("Board/FullImage"));
  EXPECT_FALSE(activeAt("LevelComplete/Panel"));
}

// Each piece tests only its own place: let go over a neighbour's outline, it goes back to the tray. (The
// way there comes in from above or from the side, so it never crosses the piece's own place, where it
// would land on the way.)
TEST_F(PuzzlePlay, APieceOverAnotherOutlineIsNotPlaced) {
  startPuzzle();
  enum From { Above, Left, Right };
  const struct {
    int piece, onto;
    From from;
  } cases[] = {{1, 2, Above},  {2, 1, Above}, {3, 4, Above}, {4, 3, Above}, {9, 10, Above},
               {10, 9, Above}, {1, 5, Left},  {9, 5, Left},  {4, 8, Right}};
  for (auto c : cases) {
    SCOPED_TRACE("piece " + std::to_string(c.piece) + " over outline " + std::to_string(c.onto));
    eng::Vec3 rest = piece(c.piece).position();
    eng::Vec2 to = screenOf(outline(c.onto));
    eng::Vec2 via = c.from == Above ? eng::Vec2{to.x, 10} : eng::Vec2{c.from == Left ? 10.0f : 1270.0f, to.y};
    eng::Vec2 from = screenOf(piece(c.piece));
    press(from);
    frames(1);
    for (eng::Vec2 p : {via, to}) {
      move(p);
      frames(2);
    }
    EXPECT_TRUE(hint(c.piece).enabled());
    release(to);
    frames(1);
    EXPECT_FALSE(placed(c.piece));
    EXPECT_EQ(piece(c.piece).position().x, rest.x);
    EXPECT_EQ(piece(c.piece).position().y, rest.y);
  }
  EXPECT_EQ(puzzle().pieceCounter, 0);
  // And over its own outline the same piece lands.
  dragPiece(4);
  EXPECT_TRUE(placed(4));
}

TEST_F(PuzzlePlay, HoldingAPieceBlinksItsOwnOutlineAndLettingGoRestoresIt) {
  startPuzzle();
  eng::Vec2 from = screenOf(piece(3));
  press(from);
  frames(1);
  move({from.x, from.y + 40});
  seconds(0.3f);
  EXPECT_TRUE(hint(3).enabled());
  EXPECT_LT(outlineColour(3).a, 1.0f);  // the blink is under way
  for (int k : {1, 2, 4, 9, 10}) EXPECT_FALSE(hint(k).enabled()) << "outline " << k;

  release({from.x, from.y + 40});
  frames(1);
  EXPECT_FALSE(hint(3).enabled());
  EXPECT_EQ(outlineColour(3), puzzle().greyPieceColor);
  seconds(0.5f);
  EXPECT_EQ(outlineColour(3), puzzle().greyPieceColor);

  // A placed piece's outline stops too, though its drag never saw a release.
  dragPiece(3);
  ASSERT_TRUE(placed(3));
  EXPECT_FALSE(hint(3).enabled());
  EXPECT_EQ(outlineColour(3), puzzle().greyPieceColor);
}

// Placing 1, 2, 3, 4, 9 and 10 brings out 5, 12, 11, 8, 7 and 6, each only then; a piece that comes
// out rests where it appeared and can be placed.
TEST_F(PuzzlePlay, HiddenPiecesComeOutOnlyWhenTheirPieceIsPlacedAndCanThenBePlaced) {
  startPuzzle();
  const struct { int placed, bringsOut; } chain[] = {{2, 12}, {1, 5}, {3, 11}, {4, 8}, {9, 7}, {10, 6}};
  for (auto c : chain) {
    SCOPED_TRACE("piece " + std::to_string(c.placed));
    EXPECT_FALSE(piece(c.bringsOut).activeInHierarchy());
    dragPiece(c.placed);
    ASSERT_TRUE(placed(c.placed));
    EXPECT_TRUE(piece(c.bringsOut).activeInHierarchy());
  }
  // Piece 5 came out where piece 1 rested; dropped short it goes back there, dragged home it stays.
  eng::Vec3 rest = piece(5).position();
  eng::Vec2 from = screenOf(piece(5));
  drag(from, {from.x + 60, from.y + 30});
  EXPECT_EQ(piece(5).position().x, rest.x);
  EXPECT_EQ(piece(5).position().y, rest.y);
  dragPiece(5);
  EXPECT_TRUE(placed(5));
  EXPECT_EQ(puzzle().pieceCounter, 7);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// The trays leave 1 s after the twelfth piece has settled, the picture shows once they are gone, the
// board grows, and 2 s later the panel comes; its tap leads through the loading screen to the cupcake.
TEST_F(PuzzlePlay, TheClosingBeginsOneSecondAfterTheTwelfthPlacement) {
  startPuzzle();
  for (int i = 0; i < 11; ++i) dragPiece(kOrder[i]);
  ASSERT_EQ(puzzle().pieceCounter, 11);
  seconds(1.5f);
  EXPECT_EQ(puzzle().slide1.get()->localPosition().x, -7.7f);  // eleven placed: nothing closes

  drag(screenOf(piece(6)), screenOf(outline(6)));
  ASSERT_TRUE(runUntil([&] { return puzzle().pieceCounter == 12; }, 1));
  frames(57);
  EXPECT_EQ(puzzle().slide1.get()->localPosition().x, -7.7f);
  EXPECT_EQ(puzzle().slide2.get()->localPosition().x, 7.7f);
  frames(6);
  EXPECT_LT(puzzle().slide1.get()->localPosition().x, -7.7f);
  EXPECT_GT(puzzle().slide2.get()->localPosition().x, 7.7f);
  EXPECT_FALSE(activeAt("Board/FullImage"));

  ASSERT_TRUE(runUntil([&] { return activeAt("Board/FullImage"); }, 0.6f));
  EXPECT_EQ(puzzle().slide1.get()->localPosition().x, -40);
  EXPECT_EQ(puzzle().slide2.get()->localPosition().x, 40);
  seconds(0.55f);
  EXPECT_EQ(puzzle().mainPuzzle.get()->localScale().x, 1.1f);
  seconds(1.9f);
  EXPECT_FALSE(activeAt("LevelComplete/Panel"));
  seconds(0.15f);
  EXPECT_TRUE(activeAt("LevelComplete/Panel"));
  EXPECT_EQ(audio.countPlays("success_jingle"), 1);
  EXPECT_EQ(audio.countPlays("puzzle_snap"), 12);

  tapPath("LevelComplete/Panel/Dim");
  ASSERT_TRUE(runUntilScene(game::scene::Loading, 1));
  EXPECT_EQ(game::LoadingScreen::count, game::scene::CupCakeBaking);
  ASSERT_TRUE(runUntilScene(game::scene::CupCakeBaking, 6));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// Two placements close together: only the last one's check closes, once.
TEST_F(PuzzlePlay, TheClosingRunsOnceWhenTheLastTwoPiecesLandTogether) {
  startPuzzle();
  for (int i = 0; i < 10; ++i) dragPiece(kOrder[i]);
  drag(screenOf(piece(7)), screenOf(outline(7)), 4);
  drag(screenOf(piece(6)), screenOf(outline(6)), 4);
  ASSERT_TRUE(runUntil([&] { return activeAt("LevelComplete/Panel"); }, 6));
  seconds(3);
  EXPECT_EQ(audio.countPlays("success_jingle"), 1);
}

TEST_F(PuzzlePlay, WithMusicOnThePuzzlePlaysItsOwnTuneFollowingTheSwitchAndTheTapGivesTheGameItsMusicBack) {
  reachMenu();
  reachPuzzleFromMenu();
  ASSERT_NE(music(), nullptr);
  EXPECT_EQ(music()->volume, 0);
  EXPECT_EQ(audio.countPlays("minigame_start"), 1);
  EXPECT_EQ(audio.countPlays("puzzle_music"), 1);
  // Held by handle: the tap ends the scene, and the tune's object goes with it.
  eng::Ref<eng::AudioSource> own = eng::refTo(at("Sounds/BgSound")->get<eng::AudioSource>());
  EXPECT_TRUE(own->isPlaying());

  // The music switch reaches the puzzle's tune: off is silence, on again is that one tune.
  openSettings();
  tapSettings("MusicOn");
  ASSERT_FALSE(SoundManager::isMusic);
  EXPECT_EQ(own->volume, 0);
  EXPECT_EQ(music()->volume, 0);
  tapSettings("MusicOff");
  ASSERT_TRUE(SoundManager::isMusic);
  EXPECT_EQ(own->volume, 1);
  EXPECT_EQ(music()->volume, 0);
  closeSettings();

  solve();
  tapPath("LevelComplete/Panel/Dim");
  EXPECT_EQ(music()->volume, 1);
  EXPECT_TRUE(!own || !own->isPlaying());
}

TEST_F(PuzzlePlay, WithMusicOffNeitherMusicStepRunsAndTheTapLeavesTheVolumeAlone) {
  reachMenu();
  openSettings();
  tapSettings("MusicOn");  // switches the music off
  closeSettings();
  ASSERT_FALSE(SoundManager::isMusic);
  reachPuzzleFromMenu();
  EXPECT_EQ(audio.countPlays("minigame_start"), 0);
  EXPECT_EQ(audio.countPlays("puzzle_music"), 0);

  solve();
  music()->setVolume(0.25f);  // whatever it is, the tap must not touch it
  tapPath("LevelComplete/Panel/Dim");
  EXPECT_EQ(music()->volume, 0.25f);
  ASSERT_TRUE(runUntilScene(game::scene::Loading, 1));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace

namespace {

// The settings panel stops the clock: the pieces become draggable 2 s of play after the card has
// landed, however long the panel was open in between (about 1.5 s are left when it opens, 1 s when it
// has closed: its grow and shrink run on).
TEST_F(PuzzlePlay, TheSettingsPanelHoldsTheInstructionCardBack) {
  startAt(game::scene::MiniGamePuzzle);
  ASSERT_TRUE(runUntilScene(game::scene::MiniGamePuzzle));
  seconds(1);
  openSettings();
  seconds(5);
  EXPECT_EQ(piece(1).get<game::DragPuzzleScene>(), nullptr);
  closeSettings();
  seconds(0.6f);
  EXPECT_EQ(piece(1).get<game::DragPuzzleScene>(), nullptr);
  seconds(0.6f);
  EXPECT_NE(piece(1).get<game::DragPuzzleScene>(), nullptr);
  dragPiece(1);
  EXPECT_TRUE(placed(1));
}

}  // namespace

namespace {

// Leaving through Home while a piece is landing: its tweens and the pending check die with the scene.
TEST_F(PuzzlePlay, LeavingMidPlacementLeavesNothingBehind) {
  startPuzzle();
  drag(screenOf(piece(1)), screenOf(outline(1)));
  openSettings();
  tapSettings("Home");
  ASSERT_TRUE(runUntilScene(game::scene::Loading, 1));
  EXPECT_EQ(game::MinigamePuzzle::instance, nullptr);
  ASSERT_TRUE(runUntilScene(game::scene::MainMenu, 6));
  seconds(1);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
