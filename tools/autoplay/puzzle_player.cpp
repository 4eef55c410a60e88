// The autoplayer's hand in the puzzle: it takes one of the pieces that are out and can be dragged, in
// no set order as a child would, and drags it onto its own outline. Clumsy, it now and then lets go
// halfway, and the piece goes back to its tray.
#include <string>
#include <utility>
#include <vector>

#include "base/scene_index.h"
#include "engine/core/engine.h"
#include "minigames/puzzle/drag_puzzle_scene.h"
#include "minigames/puzzle/minigame_puzzle.h"
#include "tools/autoplay/autoplayer.h"

namespace tools {

namespace {

class PuzzlePlayer : public ScenePlayer {
  bool decide(Autoplayer& a) override {
    const game::MinigamePuzzle* puzzle = game::MinigamePuzzle::instance;
    if (!puzzle || puzzle->coloredPieces.size() != puzzle->greyPieces.size()) return false;
    struct Ready {
      eng::SceneObject* piece;
      eng::SceneObject* outline;
      eng::Vec2 px;
    };
    std::vector<Ready> ready;
    for (size_t i = 0; i < puzzle->coloredPieces.size(); ++i) {
      eng::SceneObject* piece = puzzle->coloredPieces[i].get();
      eng::SceneObject* outline = puzzle->greyPieces[i].get();
      auto* drag = piece ? piece->get<game::DragPuzzleScene>() : nullptr;
      eng::Vec2 px;
      if (drag && drag->effective() && outline && a.reachable(*piece, px)) ready.push_back({piece, outline, px});
    }
    if (ready.empty()) return false;
    const Ready& r = ready[static_cast<size_t>(a.random().range(0, static_cast<int>(ready.size())))];
    bool letGoEarly = a.clumsy() && a.random().range(0, 4) == 0;
    a.drag(r.px, a.screenOf(*r.outline), r.piece->name() + " -> " + r.outline->name(), letGoEarly, r.piece);
    return true;
  }
};

const ScenePlayerRegistration kRegistered{game::scene::MiniGamePuzzle, [] { return std::make_unique<PuzzlePlayer>(); }};

}  // namespace

}  // namespace tools
