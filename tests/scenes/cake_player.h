#pragma once
// Plays the cake scene the way a child would, through pointer events only: it drags the object that has a
// drag controller to the first active object with the controller's target tag, taps the appliance button
// that is switched on, picks decoration options and taps next, and taps the level-complete panel.
// `frame` advances the game by one frame (the test fixture's, or a screenshot tool's).
#include <functional>
#include <string>
#include <vector>

#include "app/my_button.h"
#include "engine/components/colliders.h"
#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "kit/drag_controller.h"
#include "recipes/cake/cake_baking_scene.h"

namespace test {

class CakePlayer {
 public:
  CakePlayer(eng::Engine& e, std::function<void()> frame) : e_(e), frame_(std::move(frame)) {}

  // The options picked in the three layers (shape, cream, decoration).
  int choice[3] = {1, 1, 0};
  // Called after each action (screenshots).
  std::function<void(const std::string&)> afterAction;

  eng::Vec2 screenOf(const eng::SceneObject& o) const {
    if (eng::Engine::onCanvas(o)) return e_.screenOf(o);
    for (auto& c : o.components())
      if (auto* col = dynamic_cast<eng::Collider*>(c.get())) {
        eng::Aabb b = col->worldBounds();
        return e_.worldToScreen({(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2});
      }
    return e_.screenOf(o);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) frame_();
  }
  void tapAt(eng::Vec2 px) {
    e_.pointerDown(0, px);
    frames(2);
    e_.pointerUp(0, px);
    frames(2);
  }

  // Drags `o` towards `to` in small steps until its drag controller is gone (the hit), then lets go.
  bool dragTo(eng::SceneObject& o, eng::Vec2 to) {
    eng::Vec2 from = screenOf(o);
    auto* ctrl = o.get<kit::DragController>();
    e_.pointerDown(0, from);
    frames(1);
    const int steps = 40;
    bool hit = false;
    for (int i = 1; i <= steps && !hit; ++i) {
      float t = static_cast<float>(i) / steps;
      e_.pointerMove(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      frames(1);
      hit = !ctrl || o.get<kit::DragController>() != ctrl;
    }
    e_.pointerUp(0, to);
    frames(1);
    return hit;
  }

  // The next drag: the object that has a drag controller, and where its target is.
  bool nextDrag(eng::SceneObject*& object, eng::SceneObject*& target) const {
    for (kit::DragController* d : kit::activeDragControllers(e_)) {
      eng::SceneObject* t = e_.findByTag(d->targetTagNow());
      if (!t) continue;
      object = &d->object();
      target = t;
      return true;
    }
    return false;
  }

  // An appliance button that is switched on (its tap button and collider both enabled).
  eng::SceneObject* nextApplianceButton() const {
    eng::SceneObject* found = nullptr;
    e_.forEachObject([&](eng::SceneObject& o) {
      if (found || !o.activeInHierarchy()) return;
      auto* tap = o.get<game::MyButton>();
      auto* box = o.get<eng::BoxCollider>();
      if (tap && tap->effective() && box && box->effective() && tap->methodName != "LockParticleCheck") found = &o;
    });
    return found;
  }

  static bool tappable(const eng::Button* b) { return b && b->effective() && b->interactable; }

  // One action if there is one to do now; false when there is nothing (a step is still animating).
  bool act() {
    eng::SceneObject *object = nullptr, *target = nullptr;
    if (nextDrag(object, target)) {
      std::string name = object->name();
      dragTo(*object, screenOf(*target));
      return done("drag " + name);
    }
    if (eng::SceneObject* b = nextApplianceButton()) {
      std::string name = b->name();
      tapAt(screenOf(*b));
      return done("tap " + name);
    }
    game::CakeBakingScene* s = game::CakeBakingScene::instance;
    if (!s) return false;
    if (eng::SceneObject* panel = s->levelCompletePanel.get(); panel && panel->activeInHierarchy()) {
      tapAt({e_.screenSize().x / 2, e_.screenSize().y / 2});
      return done("tap level complete");
    }
    if (eng::SceneObject* next = s->nextButton.get(); next && next->activeInHierarchy()) {
      tapAt(screenOf(*next));
      return done("tap next");
    }
    std::vector<eng::Ref<eng::Button>>* layers[3] = {&s->cakeButtons, &s->creamButtons, &s->sprinkleButtons};
    int layer = s->decorationActivityCounter;
    if (layer >= 0 && layer < 3) {
      auto& buttons = *layers[layer];
      int pick = choice[layer];
      // Only an option that a press would reach: a lock lying over it takes the press instead.
      if (pick >= 0 && pick < static_cast<int>(buttons.size()))
        if (eng::Button* b = buttons[static_cast<size_t>(pick)].get(); tappable(b)) {
          eng::Vec2 at = screenOf(b->object());
          if (e_.input().pick(at) != &b->object()) return false;
          tapAt(at);
          return done("choose " + std::to_string(pick));
        }
    }
    return false;
  }

  // Acts until `until` holds or the time is up (game seconds at 60 frames per second).
  bool playUntil(const std::function<bool()>& until, float maxSeconds = 240) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
      if (until()) return true;
      if (!act()) frames(1);
    }
    return until();
  }

 private:
  bool done(const std::string& what) {
    if (afterAction) afterAction(what);
    return true;
  }
  eng::Engine& e_;
  std::function<void()> frame_;
};

}  // namespace test
