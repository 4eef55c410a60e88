#pragma once
// The autoplayer driving a scene test: the one scripted player of the game, stepped frame by frame by
// the test's own frames, so a test can stop it at any state and look.
#include <functional>
#include <string>

#include "engine/components/ui_elements.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "tools/autoplay/autoplayer.h"

namespace test {

class ScenePlay {
 public:
  // `frame` advances the game by one frame (the fixture's frames(1)).
  ScenePlay(eng::Engine& e, std::function<void()> frame, uint64_t seed = 1)
      : engine_(e), frame_(std::move(frame)), player_(e, nullptr, options(seed)) {}

  tools::Autoplayer& autoplayer() { return player_; }

  // Plays until `until` holds or the time is up (game seconds at 60 frames per second). `until` is
  // asked between gestures only, when no finger is down.
  bool playUntil(const std::function<bool()>& until, float maxSeconds = 240) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
      if (!player_.busy() && until()) return true;
      step();
    }
    return !player_.busy() && until();
  }
  // Plays until the autoplayer has carried out one gesture (a drag or a tap) to its end; false when it
  // found nothing to do within `maxSeconds`.
  bool act(float maxSeconds = 10) {
    int before = player_.taps() + player_.drags();
    for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
      step();
      if (player_.taps() + player_.drags() > before && !player_.busy()) return true;
    }
    return false;
  }
  // One frame with the autoplayer's pointer events.
  void step() {
    player_.beforeFrame();
    frame_();
  }

  // A tap of the test's own (not the autoplayer's) at a screen point, and where an object is on screen.
  void tapAt(eng::Vec2 px) {
    engine_.pointerDown(0, px);
    frame_();
    frame_();
    engine_.pointerUp(0, px);
    frame_();
    frame_();
  }
  eng::Vec2 screenOf(const eng::SceneObject& o) const { return engine_.screenOf(o); }

  static bool tappable(const eng::Button* b) { return b && b->effective() && b->interactable; }

 private:
  static tools::Autoplayer::Options options(uint64_t seed) {
    tools::Autoplayer::Options o;
    o.seed = seed;
    o.thinkFrames = 2;  // tests wait for states, not for a child to look
    return o;
  }
  eng::Engine& engine_;
  std::function<void()> frame_;
  tools::Autoplayer player_;
};

}  // namespace test
