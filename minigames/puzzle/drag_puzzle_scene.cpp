#include "minigames/puzzle/drag_puzzle_scene.h"

#include "kit/drag_rows.h"
#include "minigames/puzzle/minigame_puzzle.h"

namespace game {

namespace {

using Puzzle = MinigamePuzzle;

std::function<void()> outlineHint(int index, bool on) {
  return kit::onScene<Puzzle>([index, on](Puzzle& p) { p.setOutlineHint(index, on); });
}

using Handler = void (Puzzle::*)();
constexpr Handler kHandlers[Puzzle::kPieces] = {
    &Puzzle::collisonObject1, &Puzzle::collisonObject2,  &Puzzle::collisonObject3,  &Puzzle::collisonObject4,
    &Puzzle::collisonObject5, &Puzzle::collisonObject6,  &Puzzle::collisonObject7,  &Puzzle::collisonObject8,
    &Puzzle::collisonObject9, &Puzzle::collisonObject10, &Puzzle::collisonObject11, &Puzzle::collisonObject12,
};

// One row per piece in each list, pieces 1 to 12: on press its outline blinks, a drag frame tests its own
// polygon against the polygon of its own place, on release its outline stops. No sorting orders and
// no guards: any offered piece may be placed at any time.
kit::DragTable makeTable() {
  using kit::ColliderKind::Polygon;
  kit::DragTable t;
  t.byName = true;
  for (int k = 1; k <= Puzzle::kPieces; ++k) {
    const int i = k - 1;
    const std::string name = DragPuzzleScene::rowName(k);
    t.press.push_back({.key = name, .also = outlineHint(i, true)});
    t.drag.push_back({.key = name,
                      .own = Polygon,
                      .targetTag = std::to_string(k),
                      .target = Polygon,
                      .hit = kit::step(kHandlers[i])});
    t.release.push_back({.key = name, .also = outlineHint(i, false)});
  }
  return t;
}

}  // namespace

const kit::DragTable& DragPuzzleScene::table() const {
  static const kit::DragTable t = makeTable();
  return t;
}

}  // namespace game
