/*
 * Carries out the single actions the recipe parts are put together from: switching, placing,
 * tweening, tracing and counting. A helper that takes an object looks it up first and, when the
 * object or the component it needs is not there, does nothing or returns an empty tween handle.
 * Callers therefore need no checks of their own, but get no sign that a step was passed over.
 * Changes of sorting order, sprite and animator also leave a trace line while tracing is on. Flags
 * and counters stay with the callers and come in as arguments, as in countDown.
 */
#include "kit/recipe_frame.h"

#include <cmath>
#include <string>

#include "ads/ads_network.h"
#include "base/input_lock.h"
#include "base/my_button.h"
#include "base/sound_util.h"
#include "engine/components/animator.h"
#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/trace.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/render/sprite_catalog.h"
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

void parentTo(eng::ObjectRef o, eng::ObjectRef parent) {
  // Keeping the world placement stops the object from jumping on the screen when its parent
  // changes. An empty parent is not skipped but passed on as null.
  if (eng::SceneObject* obj = o.get()) obj->setParent(parent.get(), /*keepWorld=*/true);
}
void settle(eng::ObjectRef o, eng::Vec3 position, eng::Vec3 scale) {
  if (eng::SceneObject* obj = o.get()) {
    // Running tweens go first: one left alive would write its own values over the position and
    // scale set below.
    obj->engine().tweens().killTarget(*obj);
    obj->setLocalPosition(position);
    obj->setLocalScale(scale);
  }
}
void enableBox(eng::ObjectRef o, bool on) {
  if (eng::SceneObject* obj = o.get())
    if (auto* box = obj->get<eng::BoxCollider>()) box->setEnabled(on);
}
void destroyBox(eng::ObjectRef o) {
  // Takes the component itself away, so enableBox() cannot bring this box back as it can one that
  // is merely switched off.
  if (eng::SceneObject* obj = o.get())
    if (auto* box = obj->get<eng::BoxCollider>()) obj->remove(box);
}
bool hasBox(eng::ObjectRef o) {
  eng::SceneObject* obj = o.get();
  // Asks whether the component exists, not whether it is enabled.
  return obj && obj->get<eng::BoxCollider>();
}

void setSortingOrder(eng::ObjectRef o, int order) {
  eng::SceneObject* obj = o.get();
  auto* s = obj ? obj->get<eng::SpriteRenderer>() : nullptr;
  if (!s) return;
  s->sortingOrder = order;
  // Tested first so that the path is put together only while tracing is on.
  if (eng::Trace::global().enabled())
    eng::Trace::global().write(obj->engine().time().frameCount, "order", {{"path", obj->path()}, {"order", order}});
}

void setSprite(eng::ObjectRef o, int sprite) {
  eng::SceneObject* obj = o.get();
  auto* s = obj ? obj->get<eng::SpriteRenderer>() : nullptr;
  if (!s) return;
  s->sprite = sprite;
  if (eng::Trace::global().enabled()) {
    // A number the catalog has no entry for is traced as "?"; the renderer has already been given
    // it by then.
    const eng::SpriteInfo* info = obj->engine().sprites().info(sprite);
    eng::Trace::global().write(obj->engine().time().frameCount, "sprite",
                               {{"path", obj->path()}, {"sprite", info ? info->name : std::string("?")}});
  }
}

namespace {
// The object's animator, and the trace line of what was done to it.
eng::Animator* animatorOf(eng::ObjectRef o) {
  eng::SceneObject* obj = o.get();
  return obj ? obj->get<eng::Animator>() : nullptr;
}
// The key tells the two uses apart: enableAnimator() writes "on" with a bool, playState() writes
// "state" with the state's name.
void traceAnim(eng::Animator& a, const char* key, nlohmann::json value) {
  if (eng::Trace::global().enabled())
    eng::Trace::global().write(a.engine().time().frameCount, "anim", {{"path", a.object().path()}, {key, value}});
}
}  // namespace

void enableAnimator(eng::ObjectRef o, bool on) {
  if (eng::Animator* a = animatorOf(o)) {
    a->setEnabled(on);
    traceAnim(*a, "on", on);
  }
}

void playState(eng::ObjectRef o, const char* state) {
  if (eng::Animator* a = animatorOf(o)) {
    a->play(state);
    traceAnim(*a, "state", state);
  }
}

// ---------------------------------------------------------------- tweens

namespace {
eng::TweenManager* tweensOf(eng::SceneObject* o) { return o ? &o->engine().tweens() : nullptr; }
}  // namespace

// The move also takes local z to 0, whatever depth the object had. The form with a Vec3 is the one
// to use where another depth must be kept.
eng::TweenHandle moveTo(eng::ObjectRef o, float x, float y, float seconds) {
  eng::SceneObject* obj = o.get();
  return obj ? tweensOf(obj)->moveLocal(*obj, {x, y, 0}, seconds) : eng::TweenHandle{};
}
eng::TweenHandle moveTo(eng::ObjectRef o, eng::Vec3 to, float seconds) {
  eng::SceneObject* obj = o.get();
  return obj ? tweensOf(obj)->moveLocal(*obj, to, seconds) : eng::TweenHandle{};
}
eng::TweenHandle moveX(eng::ObjectRef o, float x, float seconds) {
  eng::SceneObject* obj = o.get();
  return obj ? tweensOf(obj)->moveLocalX(*obj, x, seconds) : eng::TweenHandle{};
}
eng::TweenHandle moveY(eng::ObjectRef o, float y, float seconds) {
  eng::SceneObject* obj = o.get();
  return obj ? tweensOf(obj)->moveLocalY(*obj, y, seconds) : eng::TweenHandle{};
}
// The angle is about z; x and y are sent as 0, so a tilt about those axes needs the Vec3 form.
eng::TweenHandle rotateTo(eng::ObjectRef o, float angle, float seconds) {
  eng::SceneObject* obj = o.get();
  return obj ? tweensOf(obj)->rotate(*obj, {0, 0, angle}, seconds) : eng::TweenHandle{};
}
eng::TweenHandle rotateTo(eng::ObjectRef o, eng::Vec3 euler, float seconds) {
  eng::SceneObject* obj = o.get();
  return obj ? tweensOf(obj)->rotate(*obj, euler, seconds) : eng::TweenHandle{};
}
eng::TweenHandle scaleTo(eng::ObjectRef o, eng::Vec3 scale, float seconds) {
  eng::SceneObject* obj = o.get();
  return obj ? tweensOf(obj)->scale(*obj, scale, seconds) : eng::TweenHandle{};
}
eng::TweenHandle scaleX(eng::ObjectRef o, float x, float seconds) {
  eng::SceneObject* obj = o.get();
  return obj ? tweensOf(obj)->scaleX(*obj, x, seconds) : eng::TweenHandle{};
}
eng::TweenHandle fade(eng::ObjectRef o, float alpha, float seconds) {
  eng::SceneObject* obj = o.get();
  // The fade works on the object's SpriteRenderer, so an object without one gets an empty handle
  // even though it exists.
  eng::SpriteRenderer* r = obj ? obj->get<eng::SpriteRenderer>() : nullptr;
  return r ? tweensOf(obj)->fade(*r, alpha, seconds) : eng::TweenHandle{};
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
  // With no ads instance there is no banner, and the call does nothing.
  if (game::AdsNetwork* ads = game::AdsNetwork::instance) ads->ShowBanner();
}

void hideBanner() {
  if (game::AdsNetwork* ads = game::AdsNetwork::instance) ads->HideBanner();
}

// ---------------------------------------------------------------- buttons, celebration, vibration

void enableApplianceButton(eng::ObjectRef button, bool on) {
  eng::SceneObject* b = button.get();
  if (!b) return;
  auto* tap = b->get<game::MyButton>();
  auto* box = b->get<eng::BoxCollider>();
  // Each component is switched if it is there, but the early tap below needs both: the box to test
  // the place and the button to take the press.
  if (tap) tap->setEnabled(on);
  if (box) box->setEnabled(on);
  // A child who tapped it a moment before it answers is not ignored: that tap is taken now.
  eng::Input& input = b->engine().input();
  // Filled by recentMiss(), which therefore stands before containsWorld() in the condition. It is
  // a screen point and is turned into a world point before it is tested against the box.
  eng::Vec2 px;
  if (on && tap && box && input.recentMiss(kEarlyTapSeconds, &px) &&
      box->containsWorld(b->engine().screenToWorld(px))) {
    // The miss is used up here, so the same tap cannot also press another button that is made
    // ready within kEarlyTapSeconds.
    input.forgetMiss();
    tap->pressSoon();
  }
}

void celebrate(const eng::Ref<eng::ParticleSystem>& confetti, const eng::Ref<eng::AudioSource>& confettiSound) {
  play(confetti);
  play(confettiSound);
}

void vibrateWhileRunning(eng::Engine& e, bool vibrationCheck) {
  if (vibrationCheck && !game::InputLock::held()) e.device().vibrate();
}

// ---------------------------------------------------------------- stopwatch

void countDown(float dt, bool timeCheck, float& remainingTime, const eng::Ref<eng::Text>& watchText) {
  // Once the value has reached 0 or less the text is no longer touched, even if timeCheck stays
  // on.
  if (!timeCheck || !(remainingTime > 0)) return;
  // The text drops at once: 15 less a frame of 0.02 is 14.98, shown as 14. The last step may pass
  // below zero: 0.01 less 0.02 is -0.01, which truncates to 0, so the text ends on 0.
  remainingTime -= dt;
  if (eng::Text* t = watchText.get()) t->text = std::to_string(static_cast<int>(std::trunc(remainingTime)));
}

// ---------------------------------------------------------------- decoration stage

void enableButtons(std::vector<eng::Ref<eng::Button>>& buttons) {
  for (auto& b : buttons)
    if (eng::Button* btn = b.get()) btn->setEnabled(true);
}

void endLayerAnimation(eng::ObjectRef scroller, std::vector<eng::Ref<eng::Button>>& buttons) {
  // The bounce is stopped before the buttons are enabled, so the options no longer move with it
  // when they begin to react.
  enableAnimator(scroller, false);
  enableButtons(buttons);
}

void markChosen(std::vector<eng::Ref<eng::Button>>& buttons, int index) {
  // All options are freed first, so the earlier choice can be tapped again. Only interactable
  // changes, not the enabled state that enableButtons() sets, so this does not enable the buttons
  // of a strip that is still settling.
  for (auto& b : buttons)
    if (eng::Button* btn = b.get()) btn->interactable = true;
  // The sign is tested before the cast to size_t, so a negative index is never used to reach into
  // the list.
  if (index >= 0 && index < static_cast<int>(buttons.size()))
    if (eng::Button* btn = buttons[static_cast<size_t>(index)].get()) btn->interactable = false;
}

// ---------------------------------------------------------------- level end

void levelComplete(const eng::Ref<eng::AudioSource>& levelCompleteSound, eng::ObjectRef levelCompletePanel) {
  // The banner is told to go before the panel is switched on, so that the panel does not come up
  // with the banner still asked for.
  hideBanner();
  play(levelCompleteSound);
  setActive(levelCompletePanel, true);
}

}  // namespace kit
