/*
 * Helpers that recipe scene controllers call to carry out their steps: thin wrappers that tolerate
 * a missing object around sounds, sprites and tweens, and longer sequences built as chains of
 * tween callbacks. A handle is resolved with get() where it is used, and again inside a later
 * callback, because the object may have gone in between. The sequences pass `owner` to onComplete
 * and the scheduler, and hand control back through callbacks or an operation called by name.
 * Progress kept between calls, such as the layer counter or the remaining time, sits in the
 * caller's variables and is changed here by reference.
 */
#include "kit/recipe_frame.h"

#include <cmath>
#include <string>

#include "ads/ads_network.h"
#include "app/my_button.h"
#include "app/setting_handler.h"
#include "app/sound_util.h"
#include "engine/components/animator.h"
#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/tween/tween_manager.h"

namespace kit {

// ---------------------------------------------------------------- small things

void play(const eng::Ref<eng::AudioSource>& sound) { game::playSound(sound); }

void stop(const eng::Ref<eng::AudioSource>& sound) {
  if (eng::AudioSource* s = sound.get()) s->stop();
}

void play(const eng::Ref<eng::ParticleSystem>& particles) {
  if (eng::ParticleSystem* p = particles.get()) p->play();
}

void stop(const eng::Ref<eng::ParticleSystem>& particles) {
  if (eng::ParticleSystem* p = particles.get()) p->stop();
}

void setActive(eng::ObjectRef o, bool on) {
  if (eng::SceneObject* obj = o.get()) obj->setActive(on);
}

void setSortingOrder(eng::ObjectRef o, int order) {
  if (eng::SceneObject* obj = o.get())
    if (auto* s = obj->get<eng::SpriteRenderer>()) s->sortingOrder = order;
}

void setSprite(eng::ObjectRef o, int sprite) {
  if (eng::SceneObject* obj = o.get())
    if (auto* s = obj->get<eng::SpriteRenderer>()) s->sprite = sprite;
}

void enableAnimator(eng::ObjectRef o, bool on) {
  if (eng::SceneObject* obj = o.get())
    if (auto* a = obj->get<eng::Animator>()) a->setEnabled(on);
}

// ---------------------------------------------------------------- tweens

namespace {
// The tween wrappers below test the object before they use this result and do not check the
// pointer again, so a new caller must test first too.
eng::TweenManager* tweensOf(eng::SceneObject* o) { return o ? &o->engine().tweens() : nullptr; }
}  // namespace

// The target's z is 0, so this also brings the object's local depth to 0; moveX and moveY give a
// target for one axis only.
eng::TweenHandle moveTo(eng::ObjectRef o, float x, float y, float seconds) {
  eng::SceneObject* obj = o.get();
  return obj ? tweensOf(obj)->moveLocal(*obj, {x, y, 0}, seconds) : eng::TweenHandle{};
}
eng::TweenHandle moveX(eng::ObjectRef o, float x, float seconds) {
  eng::SceneObject* obj = o.get();
  return obj ? tweensOf(obj)->moveLocalX(*obj, x, seconds) : eng::TweenHandle{};
}
eng::TweenHandle moveY(eng::ObjectRef o, float y, float seconds) {
  eng::SceneObject* obj = o.get();
  return obj ? tweensOf(obj)->moveLocalY(*obj, y, seconds) : eng::TweenHandle{};
}
eng::TweenHandle rotateTo(eng::ObjectRef o, float angle, float seconds) {
  eng::SceneObject* obj = o.get();
  return obj ? tweensOf(obj)->rotate(*obj, {0, 0, angle}, seconds) : eng::TweenHandle{};
}
eng::TweenHandle scaleTo(eng::ObjectRef o, eng::Vec3 scale, float seconds) {
  eng::SceneObject* obj = o.get();
  return obj ? tweensOf(obj)->scale(*obj, scale, seconds) : eng::TweenHandle{};
}
eng::TweenHandle scaleY(eng::ObjectRef o, float y, float seconds) {
  eng::SceneObject* obj = o.get();
  return obj ? tweensOf(obj)->scaleY(*obj, y, seconds) : eng::TweenHandle{};
}
eng::TweenHandle punchScale(eng::ObjectRef o, eng::Vec3 punch, float seconds, int vibrato, float elasticity) {
  eng::SceneObject* obj = o.get();
  return obj ? tweensOf(obj)->punchScale(*obj, punch, seconds, vibrato, elasticity) : eng::TweenHandle{};
}

// ---------------------------------------------------------------- start

void showAdBackground(eng::Engine& e, eng::ObjectRef adBg) { setActive(adBg, e.device().networkReachable()); }

void liftListenerPause(eng::Engine& e) { game::setListenerPause(e, false); }

void showBanner() {
  // With no ads object the call does nothing, so a scene can run without one.
  if (game::AdsNetwork* ads = game::AdsNetwork::instance) ads->ShowBanner();
}

void hideBanner() {
  if (game::AdsNetwork* ads = game::AdsNetwork::instance) ads->HideBanner();
}

// ---------------------------------------------------------------- instruction intro

void startInstructionIntro(eng::Component& owner, eng::ObjectRef mainBoard, eng::ObjectRef title) {
  eng::SceneObject* board = mainBoard.get();
  if (!board) return;
  eng::Engine& e = owner.engine();
  // Counted from this call, the board lands at 0.5 s, the title is full size at 1.0 s and
  // InstructionRemove is due at 3.5 s. Without a title the middle step falls away and the call is
  // due at 3.0 s.
  e.tweens().moveLocalY(*board, 0, 0.5f).onComplete(owner, [&owner, title] {
    eng::Engine& en = owner.engine();
    auto schedule = [&owner] { owner.engine().scheduler().invoke(owner, "InstructionRemove", 2.5f); };
    eng::SceneObject* t = title.get();
    // The removal is scheduled even with no title; otherwise nothing started here would take the
    // board away again.
    if (!t) return schedule();
    en.tweens().scale(*t, eng::Vec3{1, 1, 0}, 0.5f).onComplete(owner, schedule);
  });
}

void removeInstructionBoard(eng::Component& owner, eng::ObjectRef mainBoard, std::function<void()> then) {
  eng::SceneObject* board = mainBoard.get();
  // Without a board `then` is dropped, not run at once.
  if (!board) return;
  owner.engine().tweens().moveLocalY(*board, -2000, 0.5f).onComplete(owner, std::move(then));
}

// ---------------------------------------------------------------- buttons, celebration, vibration

void enableApplianceButton(eng::ObjectRef button, bool on) {
  eng::SceneObject* b = button.get();
  if (!b) return;
  if (auto* tap = b->get<game::MyButton>()) tap->setEnabled(on);
  if (auto* box = b->get<eng::BoxCollider>()) box->setEnabled(on);
}

void celebrate(const eng::Ref<eng::ParticleSystem>& confetti, const eng::Ref<eng::AudioSource>& confettiSound) {
  play(confetti);
  play(confettiSound);
}

void vibrateWhileRunning(eng::Engine& e, bool vibrationCheck) {
  if (vibrationCheck && !game::SettingHandler::inputLocked()) e.device().vibrate();
}

// ---------------------------------------------------------------- stopwatch

void startStopwatchRun(eng::Component& owner, const StopwatchRun& run) {
  eng::SceneObject* watch = run.stopWatch.get();
  if (!watch) return;
  eng::TweenManager& tw = owner.engine().tweens();
  // Each callback captures `run` by value, since the caller's struct may be gone by the time a
  // tween ends. With the default run length of 15, onRunning comes at 1.6 s, onFilled at 16.6 s
  // and onAway at 17.1 s.
  tw.moveLocal(*watch, {-599, 200, 0}, 0.8f).onComplete(owner, [&owner, run] {
    eng::SceneObject* w = run.stopWatch.get();
    if (!w) return;
    owner.engine().tweens().moveLocal(*w, {-599, 280, 0}, 0.8f).onComplete(owner, [&owner, run] {
      if (run.onRunning) run.onRunning();
      // The ring's tween is the clock of the run: without a ring the chain ends here, after
      // onRunning, and neither onFilled nor onAway follows.
      eng::Image* ring = run.innerImage.get();
      if (!ring) return;
      owner.engine().tweens().fill(*ring, 0, run.runLength).onComplete(owner, [&owner, run] {
        if (run.onFilled) run.onFilled();
        eng::SceneObject* w2 = run.stopWatch.get();
        if (!w2) return;
        owner.engine().tweens().moveLocal(*w2, {-684, 1423, 0}, 0.5f).onComplete(owner, [run] {
          if (run.onAway) run.onAway();
        });
      });
    });
  });
}

void countDown(float dt, bool timeCheck, float& remainingTime, const eng::Ref<eng::Text>& watchText) {
  // The caller sets remainingTime before the run. The last step may take it just below zero: 0.01
  // less a frame of 0.016 gives -0.006, which truncates to 0, and later frames stop here.
  if (!timeCheck || !(remainingTime > 0)) return;
  remainingTime -= dt;
  if (eng::Text* t = watchText.get()) t->text = std::to_string(static_cast<int>(std::trunc(remainingTime)));
}

// ---------------------------------------------------------------- decoration stage

namespace {
// Both scrollers move at the same time; a missing outgoing one does not hold up the next.
void swapLayers(eng::Component& owner, const DecorationLayer& away, const DecorationLayer& next) {
  eng::TweenManager& tw = owner.engine().tweens();
  if (eng::SceneObject* a = away.scroller.get()) tw.moveLocalY(*a, kScrollerAwayY, 0.5f);
  eng::SceneObject* n = next.scroller.get();
  if (!n) return;
  // A copy for the callback, because `next` refers to the caller's array, which may be gone in 0.5
  // s. Only the animationOff pointer is copied, so its text must live on, as a string literal
  // does.
  DecorationLayer layer = next;
  tw.moveLocalY(*n, kScrollerShownY, 0.5f).onComplete(owner, [&owner, layer] {
    enableAnimator(layer.scroller, true);
    // The animation ends 1.6 s after the scroller arrives, about 2.1 s after the swap began.
    if (layer.animationOff) owner.engine().scheduler().invoke(owner, layer.animationOff, 1.6f);
  });
}
}  // namespace

void nextDecorationLayer(eng::Component& owner, int& counter, const DecorationLayer (&layers)[3],
                         std::function<void()> showcase) {
  // The counter is a zero-based index into `layers` and moves on at once, not when the tweens end.
  // A call with counter 0 sends layers[0] away, brings layers[1] in and leaves the counter at 1.
  switch (counter) {
    case 0:
      swapLayers(owner, layers[0], layers[1]);
      counter = 1;
      break;
    case 1:
      swapLayers(owner, layers[1], layers[2]);
      counter = 2;
      break;
    case 2:
      if (eng::SceneObject* s = layers[2].scroller.get())
        owner.engine().tweens().moveLocalY(*s, kScrollerAwayY, 0.5f).onComplete(owner, std::move(showcase));
      break;
    default:
      break;
  }
}

void enableButtons(std::vector<eng::Ref<eng::Button>>& buttons) {
  for (auto& b : buttons)
    if (eng::Button* btn = b.get()) btn->setEnabled(true);
}

void endLayerAnimation(eng::ObjectRef scroller, std::vector<eng::Ref<eng::Button>>& buttons) {
  enableAnimator(scroller, false);
  enableButtons(buttons);
}

// All options are released first, so the earlier choice becomes available without being
// remembered. An index outside the list, such as -1, or 5 with five buttons, leaves every option
// choosable.
void markChosen(std::vector<eng::Ref<eng::Button>>& buttons, int index) {
  for (auto& b : buttons)
    if (eng::Button* btn = b.get()) btn->interactable = true;
  // The size is cast to int so that a negative index is compared as a signed number.
  if (index >= 0 && index < static_cast<int>(buttons.size()))
    if (eng::Button* btn = buttons[static_cast<size_t>(index)].get()) btn->interactable = false;
}

// ---------------------------------------------------------------- level end

void levelComplete(const eng::Ref<eng::AudioSource>& levelCompleteSound, eng::ObjectRef levelCompletePanel) {
  hideBanner();
  play(levelCompleteSound);
  setActive(levelCompletePanel, true);
}

}  // namespace kit
