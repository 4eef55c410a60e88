/*
 * Turns vertical strokes of the rolling pin into progress and a growing dough. The pointer
 * handlers only record the finger and the drag state; update moves the pin, counts progress and,
 * once the bar is full, starts rollAway, which hands control to DonutDoughScene::doughRoller. A
 * tap in tap-play mode becomes an automatic stroke through the same update path.
 */
#include "recipes/donut_dough/drag_and_clamp.h"

#include <algorithm>
#include <cmath>

#include "base/input_lock.h"
#include "engine/components/animator.h"
#include "engine/components/audio_source.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "kit/drag_controller.h"
#include "kit/recipe_frame.h"
#include "recipes/donut_dough/donut_dough_scene.h"

namespace game {

void DragAndClamp::bindFields(eng::FieldBinder& b) {
  b.number("minY", minY);
  b.number("maxY", maxY);
  b.component("fillImage", fillImage);
  b.object("dough", dough);
  b.number("fillThreshold", fillThreshold);
  b.number("minScale", minScale);
  b.number("maxScale", maxScale);
}

void DragAndClamp::onPointerDown(const eng::PointerEvent& e) {
  if (InputLock::held() || stroking_) return;
  pressY_ = e.world.y;
  if (DonutDoughScene* s = DonutDoughScene::instance) kit::setActive(s->rollerIndicator, false);
  isDragging = true;
  finger_ = {e.world.x, e.world.y, 0};
  // Keeps the grip point: a pin at y -3.6 pressed at -3 gets offset -0.6, so it does not jump to
  // the finger.
  offset = object().position() - finger_;
  previousPosition = object().position();
}

void DragAndClamp::onPointerDrag(const eng::PointerEvent& e) {
  if (InputLock::held() || stroking_) return;
  finger_ = {e.world.x, e.world.y, 0};
}

void DragAndClamp::onPointerUp(const eng::PointerEvent&) {
  if (InputLock::held() || stroking_) return;
  if (kit::DragController::playByTaps && std::fabs(finger_.y - pressY_) < 0.3f) {
    // A tap: one stroke to the far end, rolled by itself (update moves the "finger").
    float y = object().position().y;
    // Picks the farther end: with limits -4 and 0, a pin at -3 goes to 0. isDragging stays true so
    // that update carries the stroke.
    strokeTo_ = y - minY > maxY - y ? minY : maxY;
    stroking_ = true;
    return;
  }
  isDragging = false;
  switchRolling(false);
  if (DonutDoughScene* s = DonutDoughScene::instance) kit::setActive(s->rollerIndicator, fillAmount < 1);
}

// The sound source is switched as a component: it starts playing when switched on.
void DragAndClamp::switchRolling(bool on) {
  if (auto* a = object().get<eng::Animator>()) a->setEnabled(on);
  if (auto* s = object().get<eng::AudioSource>()) s->setEnabled(on);
}

void DragAndClamp::update(float dt) {
  if (!isDragging || InputLock::held()) return;
  if (stroking_) {
    // The target is in finger coordinates, since the offset is added back below.
    float target = strokeTo_ - offset.y, step = kStrokeSpeed * dt;
    // Landing exactly on the target within one step makes the equality test below reliable.
    finger_.y = std::fabs(target - finger_.y) <= step ? target : finger_.y + (target > finger_.y ? step : -step);
    if (finger_.y == target) {
      stroking_ = false;
      isDragging = false;
      switchRolling(false);
      if (DonutDoughScene* s = DonutDoughScene::instance) kit::setActive(s->rollerIndicator, fillAmount < 1);
    }
  }
  eng::Vec3 at = object().position();
  at.y = std::clamp(finger_.y + offset.y, minY, maxY);
  object().setPosition(at);
  eng::Vec3 d = at - previousPosition;
  // previousPosition moves on only when a step counts, so slow movement adds up over frames until
  // it passes the threshold. Progress then grows by a fixed amount, however far the pin went.
  if (!(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > fillThreshold)) {
    switchRolling(false);
    return;
  }
  switchRolling(true);
  // Steps of 0.005 in 32-bit floats: 200 of them leave the amount just under 1, the 201st fills it.
  fillAmount += 0.005f;
  eng::Image* image = fillImage.get();
  if (image) image->setFillAmount(fillAmount);
  previousPosition = at;
  // With scales 1 and 1.4, half progress gives 1.2; the clamp stops the last step overshooting
  // maxScale.
  float s = minScale + (maxScale - minScale) * std::clamp(fillAmount, 0.0f, 1.0f);
  if (eng::SceneObject* o = dough.get()) o->setLocalScale({s, s, 1});
  if (image && image->fillAmount() >= 1) rollAway();
}

// Done for good: the pin bounces off to the right, then the scene goes on.
void DragAndClamp::rollAway() {
  // The rolling sound, switched on just before in update, lasts until the bounce ends.
  setEnabled(false);
  engine().tweens().moveX(object(), 15, 0.5f).ease(eng::Ease::InBounce).onComplete(*this, [this] {
    if (DonutDoughScene* s = DonutDoughScene::instance) s->doughRoller();
    if (auto* src = object().get<eng::AudioSource>()) src->setEnabled(false);
  });
}

}  // namespace game
