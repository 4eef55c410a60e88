/*
 * Turns SDL mouse and finger events into Down, Move and Up calls on a sink. A press claims a slot
 * whose index is the pointer's number, later events find that slot again, and the release frees
 * it. Events that match no held slot are dropped without reaching the sink.
 */
#include "platform/sdl/sdl_pointer.h"

#include <SDL_mouse.h>
#include <SDL_touch.h>

namespace plat {

int PointerRouter::claim() {
  for (int i = 0; i < kMaxPointers; ++i)
    if (!slots_[i].used) {
      // Resetting the slot clears the mouse flag and finger ids of its previous holder.
      slots_[i] = Slot{};
      slots_[i].used = true;
      return i;
    }
  return -1;
}

int PointerRouter::findMouse() const {
  for (int i = 0; i < kMaxPointers; ++i)
    if (slots_[i].used && slots_[i].mouse) return i;
  return -1;
}

// Both ids must match, and mouse slots are excluded because their ids stay at 0, which could equal
// a real finger's.
int PointerRouter::findFinger(SDL_TouchID t, SDL_FingerID f) const {
  for (int i = 0; i < kMaxPointers; ++i)
    if (slots_[i].used && !slots_[i].mouse && slots_[i].touch == t && slots_[i].finger == f) return i;
  return -1;
}

int PointerRouter::held() const {
  int n = 0;
  for (auto& s : slots_) n += s.used;
  return n;
}

bool PointerRouter::handle(const SDL_Event& e, eng::Vec2 win, eng::Vec2 out, const PointerSink& sink) {
  // Mouse positions are in window units: with an 800 wide window and 1600 pixels of output, x =
  // 100 becomes 200. An empty window size scales by 1.
  float kx = win.x > 0 ? out.x / win.x : 1, ky = win.y > 0 ? out.y / win.y : 1;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      eng::Vec2 p{e.button.x * kx, e.button.y * ky};
      int s = findMouse();
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (s >= 0 || (s = claim()) < 0) return true;  // already held (a lost release), or no slot
        slots_[s].mouse = true;
        slots_[s].last = p;
        sink(PointerPhase::Down, s, p);
      } else if (s >= 0) {
        // The slot is free before the sink runs, so held() no longer counts this pointer during
        // the call.
        slots_[s].used = false;
        sink(PointerPhase::Up, s, p);
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      int s = findMouse();
      if (s < 0) return true;  // hovering means nothing on a touch game
      eng::Vec2 p{e.motion.x * kx, e.motion.y * ky};
      slots_[s].last = p;
      sink(PointerPhase::Move, s, p);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      // SDL gives finger positions as fractions of the window, so they scale by the output size
      // alone: 0.25 of 1600 is 400.
      eng::Vec2 p{e.tfinger.x * out.x, e.tfinger.y * out.y};
      int s = findFinger(e.tfinger.touchId, e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (s >= 0 || (s = claim()) < 0) return true;
        slots_[s].touch = e.tfinger.touchId;
        slots_[s].finger = e.tfinger.fingerId;
        slots_[s].last = p;
        sink(PointerPhase::Down, s, p);
      } else if (s >= 0) {
        slots_[s].last = p;
        if (e.type == SDL_FINGERUP) slots_[s].used = false;
        sink(e.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move, s, p);
      }
      return true;
    }
    default:
      return false;
  }
}

// A real release that arrives later finds no slot, so the sink does not get a second Up.
void PointerRouter::releaseAll(const PointerSink& sink) {
  for (int i = 0; i < kMaxPointers; ++i)
    if (slots_[i].used) {
      slots_[i].used = false;
      sink(PointerPhase::Up, i, slots_[i].last);
    }
}

}  // namespace plat
