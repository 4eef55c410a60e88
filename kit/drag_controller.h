#pragma once
// Drag and drop of ingredients, utensils and puzzle pieces.
//
// A drag controller is added at run time to the one object that is to be dragged next. It makes the object
// follow the finger and, on the first drag frame in which the object's collider box overlaps the box of its
// target (touching counts), calls the scene controller's step method and removes itself (with the object's
// box collider where the row says so), so that the scene's tweens own the object from then on. Lifted
// short of the target, the object jumps back to where it rested and its hint shows again. The hit happens
// while the finger is still down: the child does not need to let go over the target.
//
// Every recipe scene has its own controller class that differs only in its table (DragCakeBakingScene is
// a DragController with the cake's rows). The plain Drag has the mechanics without any table.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "kit/notification.h"
#include "kit/tap_guide.h"

namespace kit {

enum class ColliderKind { Box, Polygon };

// A condition on the scene controller's step counters, read at the moment its row is tested (a step
// method called earlier in the same handling may already have changed it). Empty: always true.
using Guard = std::function<bool()>;

// What a press or a release does to an object of this tag (or name), in table order.
// Rows are written with designated initializers, naming only what they use, and the helpers of
// kit/drag_rows.h:   {.key = "Milk", .order = 16, .hint = hint(&Scene::milkIndicator)}
struct PressRow {
  std::string key{};
  Guard guard{};
  std::optional<int> order{};              // the sorting order given to the object's own sprite
  std::function<eng::ObjectRef()> hint{};  // hidden on press, shown on release
  std::function<void()> also{};            // anything else the row does (the puzzle's outline pieces)
};

// What a drag frame tests: own collider box against the first active object with the target tag.
//   {.key = "Spoon", .guard = counterIs(&Scene::spoonCounter, 0), .own = Polygon, .targetTag = "SugarBowl", .hit = ...}
struct HitRow {
  std::string key{};
  Guard guard{};
  ColliderKind own = ColliderKind::Box;
  std::string targetTag{};
  ColliderKind target = ColliderKind::Box;
  std::function<void()> hit{};  // the scene controller's step method
  bool removeBox = false;       // the object's box collider goes together with the controller
};

struct DragTable {
  bool byName = false;  // rows name objects instead of tags (the puzzle)
  std::vector<PressRow> press;
  std::vector<HitRow> drag;
  std::vector<PressRow> release;
};

// The mechanics every drag controller shares; the fields are those of every controller of the family.
class DragMechanics : public eng::Component {
 public:
  eng::Vec3 Pos;        // rest position: the object's world position when the controller started
  eng::ObjectRef Pos2;  // may be filled by a scene; nothing reads it

  Notification& ActionDownEvent() { return actionDownEvent_; }
  Notification& ActionMoveEvent() { return actionMoveEvent_; }
  Notification& ActionUpEvent() { return actionUpEvent_; }

  // Switches multi-touch reporting off for the whole game and takes the rest position.
  void start() override;
  // Takes the rest position already when added, so that a press and release that arrive before the
  // controller's first frame put the object back where it rests, not at the origin.
  void awake() override;

 protected:
  // The world point under the finger, at the depth of screenPoint (0).
  eng::Vec3 worldPoint(const eng::PointerEvent& e) const;
  void takeOffset(const eng::PointerEvent& e);
  void followFinger(const eng::PointerEvent& e);
  void putBack();

  eng::Vec3 screenPoint_{};  // never assigned: its z is the depth of the screen-to-world conversion
  eng::Vec3 offset_{};
  Notification actionDownEvent_, actionMoveEvent_, actionUpEvent_;
};

// The plain controller: follows the finger and snaps back on release; no table, no input lock, never
// removes itself. A scene may carry it on an object that is only to be moved and let go.
class Drag : public DragMechanics {
 public:
  void onPointerDown(const eng::PointerEvent& e) override;
  void onPointerDrag(const eng::PointerEvent& e) override;
  void onPointerUp(const eng::PointerEvent& e) override;
  bool takesPresses() const override { return true; }
  const char* typeName() const override { return "Drag"; }
};

// A drag controller with a scene's table. Press, drag frames and release are ignored entirely while the
// settings panel (or the recipe selection) holds the input lock.
//
// Play without dragging (a stored setting for children who cannot drag yet): a tap lifts the object
// (it rises, grows and glows, and its hint hand taps on where it should go; see kit/tap_guide.h), a
// second tap elsewhere sends it there along a short arc, where it is tested exactly as a drag frame would
// test it, then let go as a drag would be; a tap on the lifted object puts it back. Dragging still works
// with the setting on.
class DragController : public DragMechanics {
 public:
  static inline bool playByTaps = false;
  static constexpr float kTravelSeconds = 0.35f;

  void onPointerDown(const eng::PointerEvent& e) override;
  void onPointerDrag(const eng::PointerEvent& e) override;
  void onPointerUp(const eng::PointerEvent& e) override;
  void update(float dt) override;
  void onDestroy() override;
  // Once lifted (play without dragging), a press near it says where it goes: it is not pressed then.
  bool takesPresses() const override { return tap_ == TapState::Resting; }
  bool lifted() const { return tap_ != TapState::Resting; }

  // The tag of the target the object would hit now (the first drag row of this object whose guard
  // holds), or empty. The autoplayer drags the object to the first active object with this tag.
  std::string targetTagNow() const;
  // The hint of the object's step now (the first press row of this object whose guard holds), or null.
  eng::SceneObject* hintNow() const;

  virtual const DragTable& table() const = 0;

 private:
  enum class TapState { Resting, Lifted, Travelling };
  bool matches(const std::string& key) const;
  void applyRows(const std::vector<PressRow>& rows, bool show);
  // One drag frame's tests at the object's place; on a hit the controller (and the box, where a row says
  // so) goes and true is returned.
  bool testHits();
  void letGo();
  void lift();
  void settle();  // the lifted look undone

  TapState tap_ = TapState::Resting;
  bool dragging_ = true;  // the finger moved since the press (with taps on, a press starts as a tap)
  eng::Vec2 downWorld_{};
  eng::Vec3 restScale_{1, 1, 1};
  eng::Vec3 travelFrom_{}, travelTo_{};
  float travelT_ = 0, pulseT_ = 0;
  long long liftFrame_ = -1;
  bool swallowUp_ = false;
  TapGuide guide_;
};

// Every drag controller of the running scene that can take a press now, in hierarchy order.
std::vector<DragController*> activeDragControllers(eng::Engine& engine);

}  // namespace kit
