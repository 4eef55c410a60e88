#pragma once
// The frame every recipe scene controller shares, as small helpers the controllers call: the ad
// background, the scene start, the instruction intro, hints, appliance buttons, the celebration, the
// vibration of a running appliance, the oven's stopwatch, the decoration stage and the level end.
//
// The helpers hold no state of their own. Everything they start (tweens, calls by name) belongs to the
// controller passed as `owner`, so nothing of it runs once the controller's scene has ended; callbacks
// they are given may therefore use the controller's fields.
#include <functional>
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
// The object's animator (if it has one) switched on or off.
void enableAnimator(eng::ObjectRef o, bool on);

// --- the tweens the recipe steps are written in. Positions and scales are local, rotations go to the
// world angles (0, 0, a) the shortest way. With no object they make nothing, and nothing follows.
eng::TweenHandle moveTo(eng::ObjectRef o, float x, float y, float seconds);
eng::TweenHandle moveX(eng::ObjectRef o, float x, float seconds);
eng::TweenHandle moveY(eng::ObjectRef o, float y, float seconds);
eng::TweenHandle rotateTo(eng::ObjectRef o, float angle, float seconds);
eng::TweenHandle scaleTo(eng::ObjectRef o, eng::Vec3 scale, float seconds);
eng::TweenHandle scaleY(eng::ObjectRef o, float y, float seconds);
eng::TweenHandle punchScale(eng::ObjectRef o, eng::Vec3 punch, float seconds, int vibrato, float elasticity);

// --- start of a recipe scene
// When the scene object is created: the ad background shows only while the device reaches a network.
void showAdBackground(eng::Engine& e, eng::ObjectRef adBg);
// When the scene starts: sound may play again.
void liftListenerPause(eng::Engine& e);
void showBanner();
void hideBanner();

// --- instruction intro: the board drops in (0.5 s), its title grows to full size (0.5 s), and the
// owner's `InstructionRemove` is called by name 2.5 s later.
void startInstructionIntro(eng::Component& owner, eng::ObjectRef mainBoard, eng::ObjectRef title);
// The body of InstructionRemove: the board leaves downwards (0.5 s); `then` runs when it has left.
void removeInstructionBoard(eng::Component& owner, eng::ObjectRef mainBoard, std::function<void()> then);

// --- appliance buttons: a sprite with a tap button and a box collider; both switched together.
void enableApplianceButton(eng::ObjectRef button, bool on);

// --- celebration at the end of a step
void celebrate(const eng::Ref<eng::ParticleSystem>& confetti, const eng::Ref<eng::AudioSource>& confettiSound);

// --- once per frame: a running appliance vibrates the device unless the settings panel is open.
void vibrateWhileRunning(eng::Engine& e, bool vibrationCheck);

// --- the oven's stopwatch
struct StopwatchRun {
  eng::ObjectRef stopWatch;
  eng::Ref<eng::Image> innerImage;
  float runLength = 15;                // seconds of the fill running down
  std::function<void()> onRunning;     // the stopwatch has arrived: the scene sets timeCheck and starts its sounds
  std::function<void()> onFilled;      // the fill is out: the scene clears timeCheck and stops its sounds
  std::function<void()> onAway;        // the stopwatch has left: the scene goes on
};
// The stopwatch comes in (0.8 s, then 0.8 s settling), the ring's fill runs down over the run length,
// and the stopwatch leaves (0.5 s).
void startStopwatchRun(eng::Component& owner, const StopwatchRun& run);
// Once per frame: while the run is on, the text counts the seconds left, truncated toward zero; once the
// time is out the text is no longer touched.
void countDown(float dt, bool timeCheck, float& remainingTime, const eng::Ref<eng::Text>& watchText);

// --- decoration stage
struct DecorationLayer {
  eng::ObjectRef scroller;                       // the panel of option buttons
  std::vector<eng::Ref<eng::Button>>* buttons = nullptr;
  const char* animationOff = nullptr;            // the owner's operation that ends the layer's animation
};
constexpr float kScrollerShownY = -51;
constexpr float kScrollerAwayY = -1300;
// OnClick_DecorationNext after its sound: puts the layer on show away and brings the next one (layers
// 1 and 2), or puts layer 3 away and calls `showcase` when it has gone. `counter` is the layer on show.
void nextDecorationLayer(eng::Component& owner, int& counter, const DecorationLayer (&layers)[3],
                         std::function<void()> showcase);
// A layer's animation-off: the scroller stops bouncing and its options can be chosen.
void endLayerAnimation(eng::ObjectRef scroller, std::vector<eng::Ref<eng::Button>>& buttons);
void enableButtons(std::vector<eng::Ref<eng::Button>>& buttons);
// The chosen option shows as chosen and cannot be chosen again while it is the choice.
void markChosen(std::vector<eng::Ref<eng::Button>>& buttons, int index);

// --- level end
// LevelComplete: the banner goes, the fanfare plays and the panel shows.
void levelComplete(const eng::Ref<eng::AudioSource>& levelCompleteSound, eng::ObjectRef levelCompletePanel);

}  // namespace kit
