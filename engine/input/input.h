#pragma once
// Pointer routing. Mouse and touch are the same pointer (the mouse is finger 0).
//
// A press goes to the top-most thing under it: first the user interface (canvases by sorting order,
// later elements above earlier ones; an effective, interactable button or a raycast-target image
// catches it and the world beneath gets nothing), then world colliders (highest sprite sorting order,
// then later in the scene). Drag and release go to the object that got the press, even off its
// collider. With multi-touch off, every finger but the first one down is ignored; so is a finger that
// goes down outside the screen (a drag may still leave it and let go there).
//
// Touch slop, for small fingers: a press that reaches nothing that takes presses (see
// Component::takesPresses; it may reach a prop or a board that takes none) is given to the nearest object that does
// within kSlopUnits world units (so it scales with the screen), measured to the point of it nearest to the finger. That
// point must be on the screen and a press there must reach the object itself (props that take no presses do not hide
// it), so nothing under a dim, a dialog or a panel is ever taken; a press on a dim itself takes nothing;
// and when two objects are equally near, neither is. The finger's later events
// reach the object as if it had gone down on that point (the same offset all along), so a button's
// release lands on it and a drag moves exactly as the finger does.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_ref.h"

namespace eng {

class Engine;
class SceneObject;

class Input {
 public:
  enum class Phase { Down, Move, Up };
  explicit Input(Engine& e) : engine_(e) { queue_.reserve(64); }

  bool multiTouch = true;
  static constexpr float kSlopUnits = 0.5f;
  // Two objects whose nearest points are closer than this to being equally near are a tie.
  static constexpr float kTieUnits = 0.05f;
  // Sees every event first; returning true consumes it (full-screen overlays of the platform).
  std::function<bool(Phase, int finger, Vec2 screenPx)> interceptor;

  void queue(Phase p, int finger, Vec2 px);
  void deliverQueued();
  void discardQueued();
  void forget(ObjectRef o);
  // The object a press at this point would reach (nullptr: none).
  SceneObject* pick(Vec2 screenPx) const;
  int fingersDown() const;
  // The object a finger that is down is pressing (nullptr: none, or the finger is up).
  SceneObject* pressedObject(int finger) const;
  // Where a finger went down in this frame's pointer events (the first one), and whether the press was
  // caught by the user interface. False when none did. For gestures made of separate taps.
  bool pressedThisFrame(Vec2* px, bool* onUi) const;
  // The last press on the screen that reached nothing that takes presses (and no user interface), when
  // it went down within the last `seconds` of real time: a button that starts to answer just after may
  // take it, so a child who tapped a moment early is not ignored. forgetMiss: it has been answered.
  bool recentMiss(float seconds, Vec2* px) const;
  void forgetMiss() { missKept_ = false; }
  // The same for a press that went down in this frame's pointer events.
  bool missedThisFrame(Vec2* px) const;
  // Releases every finger held (their objects get a release where the finger was last seen).
  void releaseAll();

 private:
  struct Event {
    Phase phase;
    int finger;
    Vec2 px;
  };
  struct Press {
    bool down = false;
    bool ignored = false;
    bool moved = false;       // a move was delivered this frame
    bool pressedNow = false;  // went down this frame
    ObjectRef target;
    Vec2 last;
    Vec2 shift{};  // added to every event of the press: from the finger to the point the slop took
  };
  static constexpr int kFingers = 10;
  void deliver(const Event& e);
  bool offScreen(Vec2 px) const;
  SceneObject* pickUi(Vec2 px) const;
  SceneObject* pickWorld(Vec2 px, bool pressableOnly = false) const;
  // The hit test of the slop's points: the user interface, then the world's objects that take presses.
  SceneObject* pickPressable(Vec2 px) const;
  bool takesPresses(const SceneObject& o) const;
  // A user-interface picture over the whole screen (a dim).
  bool coversScreen(const SceneObject& o) const;
  // The touch slop's choice for a press at px, and the point of it that the press is taken to (screen).
  // `board`: the user-interface picture the press fell on (only buttons beside it, its siblings, count).
  SceneObject* nearestPressable(Vec2 px, Vec2& at, const SceneObject* board) const;
  void send(SceneObject& o, Phase p, int finger, Vec2 px);

  Engine& engine_;
  long long pressFrame_ = -1;  // the frame of the last press delivered, where it was, what caught it
  Vec2 pressPx_{};
  bool pressOnUi_ = false;
  bool missKept_ = false;  // the last press that nothing took: where and when (real time)
  Vec2 missPx_{};
  double missTime_ = 0;
  long long missFrame_ = -1;
  std::vector<Event> queue_;
  std::vector<Event> delivering_;
  Press presses_[kFingers];
};

}  // namespace eng
