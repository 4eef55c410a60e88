#pragma once
// The puzzle played through pointer events: pieces and outlines by number, placing a piece by dragging
// it onto its outline, and the whole picture solved by the autoplayer.
#include "base/sound_manager.h"
#include "engine/components/animator.h"
#include "engine/components/sprite_renderer.h"
#include "minigames/puzzle/minigame_puzzle.h"
#include "tests/scenes/app_shell_support.h"
#include "tests/support/scene_play.h"

namespace test {

class PuzzleTest : public ShellTest {
 protected:
  using Puzzle = game::MinigamePuzzle;

  // The six offered pieces first, then the six they bring out.
  static constexpr int kOrder[Puzzle::kPieces] = {1, 2, 3, 4, 9, 10, 5, 12, 11, 8, 7, 6};

  // Straight into the puzzle, past its instruction card (the pieces can be dragged from then on).
  void startPuzzle() {
    startAt(game::scene::MiniGamePuzzle);
    ASSERT_TRUE(runUntilScene(game::scene::MiniGamePuzzle));
    seconds(3.2f);
  }
  // Into the puzzle the way the story goes, with the game's background music playing.
  void reachPuzzleFromMenu() {
    game::goThrough(*engine, game::scene::MiniGamePuzzle);
    ASSERT_TRUE(runUntilScene(game::scene::MiniGamePuzzle, 8));
    seconds(3.2f);
  }

  Puzzle& puzzle() const { return *Puzzle::instance; }
  eng::SceneObject& piece(int k) const { return *puzzle().coloredPieces[k - 1].get(); }
  eng::SceneObject& outline(int k) const { return *puzzle().greyPieces[k - 1].get(); }
  eng::Animator& hint(int k) const { return *outline(k).get<eng::Animator>(); }
  eng::Color outlineColour(int k) const { return outline(k).get<eng::SpriteRenderer>()->color; }
  bool placed(int k) const { return piece(k).parent() == puzzle().mainPuzzle.get(); }

  // Drags piece k onto outline `onto` (its own by default), lets go, and waits for the piece's tweens.
  void dragPiece(int k, int onto = 0) {
    drag(screenOf(piece(k)), screenOf(outline(onto ? onto : k)));
    seconds(0.6f);
  }
  // The autoplayer places every piece; back when the level-complete panel shows.
  void solve() {
    ScenePlay player(*engine, [this] { frames(1); });
    ASSERT_TRUE(player.playUntil([&] { return activeAt("LevelComplete/Panel"); }, 60)) << errorsText();
    for (int k = 1; k <= Puzzle::kPieces; ++k) ASSERT_TRUE(placed(k)) << "piece " << k << " was not placed";
  }
};

}  // namespace test
