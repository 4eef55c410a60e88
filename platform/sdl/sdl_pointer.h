#pragma once
// Mouse and touch fingers as one kind of pointer. Each pointer gets a small number (0..9, the lowest free
// one at its press), so the first finger down is 0 and the mouse is 0 when it is the only pointer.
// SDL's synthetic duplicates (a mouse event made from a touch, a touch made from the mouse) are ignored,
// as are every mouse button but the left one. Positions are in renderer output pixels.
#include <SDL_events.h>

#include <functional>

#include "engine/core/math.h"

namespace plat {

enum class PointerPhase { Down, Move, Up };
using PointerSink = std::function<void(PointerPhase, int finger, eng::Vec2 px)>;

class PointerRouter {
 public:
  static constexpr int kMaxPointers = 10;
  // windowSize: the window in SDL's (mouse) coordinates; outputSize: the renderer's pixels. Returns
  // whether the event was a pointer event (used or ignored).
  bool handle(const SDL_Event& e, eng::Vec2 windowSize, eng::Vec2 outputSize, const PointerSink& sink);
  // Ends every held pointer where it was last seen (focus lost: its release may never come).
  void releaseAll(const PointerSink& sink);
  int held() const;

 private:
  struct Slot {
    bool used = false, mouse = false;
    SDL_TouchID touch = 0;
    SDL_FingerID finger = 0;
    eng::Vec2 last;
  };
  int claim();
  int findMouse() const;
  int findFinger(SDL_TouchID t, SDL_FingerID f) const;
  Slot slots_[kMaxPointers];
};

}  // namespace plat
