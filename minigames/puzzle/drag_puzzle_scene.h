#pragma once
// The puzzle's drag controller: the shared drag mechanics with one row per piece, matched by the
// piece's name ("1-1" to "12-1"). Each piece tests its own polygon collider against the polygon of its
// own place only (the object tagged with its number), so a piece over another piece's outline is never
// placed. Holding a piece makes its outline play its hint animation; letting go stops it.
#include <string>

#include "kit/drag_controller.h"

namespace game {

class DragPuzzleScene : public kit::DragController {
 public:
  // The object name of piece k's row.
  static std::string rowName(int k) { return std::to_string(k) + "-1"; }

  const kit::DragTable& table() const override;
  const char* typeName() const override { return "DragPuzzleScene"; }
};

}  // namespace game
