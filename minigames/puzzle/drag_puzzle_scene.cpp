#include "minigames/puzzle/drag_puzzle_scene.h"

#include "minigames/puzzle/minigame_puzzle.h"

namespace game {

namespace {

using kit::ColliderKind;
using Puzzle = MinigamePuzzle;

// The rows reach the puzzle through its instance; with no puzzle running they do nothing.
std::function<void()> outlineHint(int index, bool on) {
  return [index, on] {
    if (Puzzle::instance) Puzzle::instance->setOutlineHint(index, on);
  };
}

using Handler = void (Puzzle::*)();
constexpr Handler kHandlers[Puzzle::kPieces] = {
    &Puzzle::collisonObject1, &Puzzle::collisonObject2,  &Puzzle::collisonObject3,  &Puzzle::collisonObject4,
    &Puzzle::collisonObject5, &Puzzle::collisonObject6,  &Puzzle::collisonObject7,  &Puzzle::collisonObject8,
    &Puzzle::collisonObject9, &Puzzle::collisonObject10, &Puzzle::collisonObject11, &Puzzle::collisonObject12,
};

kit::DragTable makeTable() {
  kit::DragTable t;
  t.byName = true;
  // No sorting orders and no guards: any offered piece may be placed at any time.
  for (int k = 1; k <= Puzzle::kPieces; ++k) {
    const int i = k - 1;
    const std::string name = DragPuzzleScene::rowName(k);
    Handler handler = kHandlers[i];
    t.press.push_back({name, {}, {}, {}, outlineHint(i, true)});
    t.drag.push_back({name,
                      {},
                      ColliderKind::Polygon,
                      std::to_string(k),
                      ColliderKind::Polygon,
                      [handler] {
                        if (Puzzle::instance) (Puzzle::instance->*handler)();
                      },
                      false});
    t.release.push_back({name, {}, {}, {}, outlineHint(i, false)});
  }
  return t;
}

}  // namespace

const kit::DragTable& DragPuzzleScene::table() const {
  static const kit::DragTable t = makeTable();
  return t;
}

}  // namespace game
