#pragma once
// The frame every recipe scene controller shares, as small helpers the controllers call: the ad
// background, the scene start, the instruction intro, hints, appliance buttons, the celebration, the
// vibration of a running appliance, the oven's stopwatch, the decoration stage and the level end.
//
// The helpers hold no state of their own; the frame's parts (kit/frame.h) are built from them. Sorting
// orders and animator switches made here appear in the trace ("order", "anim").
#include <vector>

#include "engine/components/audio_source.h"
#include "engine/components/particle_system.h"
#include "engine/components/ui_elements.h"
#include "engine/core/component.h"
#include "engine/tween/tween_manager.h"

namespace kit {

// --- sounds and particles. A sound is started only while sound effects are on; stopping is unconditional.
void play(const eng::Ref<eng::AudioSource>& sound);
void stop(const eng::Ref<eng::AudioSource>& sound);
void play(const eng::Ref<eng::ParticleSystem>& particles);
void stop(const eng::Ref<eng::ParticleSystem>& particles);

void setActive(eng::ObjectRef o, bool on);
// The object's own sprite renderer: sorting order, picture.
void setSortingOrder(eng::ObjectRef o, int order);
void setSprite(eng::ObjectRef o, int sprite);
// The object's animator (if it has one) switched on or off, or started in a state.
void enableAnimator(eng::ObjectRef o, bool on);
void playState(eng::ObjectRef o, const char* state);

// The object re-parented keeping its place in the world; no parent detaches it.
void parentTo(eng::ObjectRef o, eng::ObjectRef parent);
inline void detach(eng::ObjectRef o) { parentTo(o, {}); }
// Puts an object on its place and scale at once, ending its tweens: for moves that end in this frame but
// may not have written their last step yet, before the object changes parent.
void settle(eng::ObjectRef o, eng::Vec3 position, eng::Vec3 scale);
// The object's box collider switched, taken away, or asked for (enabled or not).
void enableBox(eng::ObjectRef o, bool on);
void destroyBox(eng::ObjectRef o);
bool hasBox(eng::ObjectRef o);

// --- the tweens the recipe steps are written in. Positions and scales are local, rotations go to the
// world angles (0, 0, a) the shortest way; with a Vec3 a position has its depth and a rotation goes to
// the world Euler angles, each axis the shortest way. A fade takes the object's own sprite. With no
// object (or no sprite to fade) they make nothing, and nothing follows.
eng::TweenHandle moveTo(eng::ObjectRef o, float x, float y, float seconds);
eng::TweenHandle moveTo(eng::ObjectRef o, eng::Vec3 to, float seconds);
eng::TweenHandle moveX(eng::ObjectRef o, float x, float seconds);
eng::TweenHandle moveY(eng::ObjectRef o, float y, float seconds);
eng::TweenHandle rotateTo(eng::ObjectRef o, float angle, float seconds);
eng::TweenHandle rotateTo(eng::ObjectRef o, eng::Vec3 euler, float seconds);
eng::TweenHandle scaleTo(eng::ObjectRef o, eng::Vec3 scale, float seconds);
eng::TweenHandle scaleX(eng::ObjectRef o, float x, float seconds);
eng::TweenHandle scaleY(eng::ObjectRef o, float y, float seconds);
eng::TweenHandle fade(eng::ObjectRef o, float alpha, float seconds);
eng::TweenHandle punchScale(eng::ObjectRef o, eng::Vec3 punch, float seconds, int vibrato, float elasticity);

// --- start of a recipe scene
// When the scene object is created: the ad background shows only while the device reaches a network.
void showAdBackground(eng::Engine& e, eng::ObjectRef adBg);
// When the scene starts: sound may play again.
void liftListenerPause(eng::Engine& e);
void showBanner();
void hideBanner();

// --- appliance buttons: a sprite with a tap button and a box collider; both switched together.
// Switched on, it takes a tap on it that came up to kEarlyTapSeconds before (which nothing else took),
// in its next frame.
constexpr float kEarlyTapSeconds = 0.8f;
void enableApplianceButton(eng::ObjectRef button, bool on);

// --- celebration at the end of a step
void celebrate(const eng::Ref<eng::ParticleSystem>& confetti, const eng::Ref<eng::AudioSource>& confettiSound);

// --- once per frame: a running appliance vibrates the device unless the settings panel is open.
void vibrateWhileRunning(eng::Engine& e, bool vibrationCheck);

// Once per frame: while the run is on, the text counts the seconds left, truncated toward zero; once the
// time is out the text is no longer touched.
void countDown(float dt, bool timeCheck, float& remainingTime, const eng::Ref<eng::Text>& watchText);

// --- decoration options
void enableButtons(std::vector<eng::Ref<eng::Button>>& buttons);
// A layer's animation-off: the scroller stops bouncing and its options can be chosen.
void endLayerAnimation(eng::ObjectRef scroller, std::vector<eng::Ref<eng::Button>>& buttons);
// Option i is the layer's choice: not interactable while it is (every other option is again). Scenes
// mark a choice through DecorationStage::showChosen, which also shows its ring and tick.
void markChosen(std::vector<eng::Ref<eng::Button>>& buttons, int index);

// --- level end
// LevelComplete: the banner goes, the fanfare plays and the panel shows.
void levelComplete(const eng::Ref<eng::AudioSource>& levelCompleteSound, eng::ObjectRef levelCompletePanel);

}  // namespace kit
