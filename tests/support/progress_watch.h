#pragma once
// Tells a story that goes round in a loop from one that is slow: the scene makes progress while its
// trace shows a step it has not shown before in this visit (a tween, call, animation, order, sprite,
// sound, particle or vibration with values not seen yet). A story whose scene shows none for
// `quietSeconds` of game time is stuck; report() names the scene, the last new step and what the player
// was doing.
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "tests/support/trace_listener.h"

namespace test {

class ProgressWatch {
 public:
  // The longest a scene of the story goes without a new step is the stopwatch of a bake (15 s) and a
  // level-complete wait after it; four times that is no slow scene.
  static constexpr float kQuietSeconds = 60;

  explicit ProgressWatch(const eng::Engine& e, float quietSeconds = kQuietSeconds)
      : engine_(e), quiet_(quietSeconds), listener_([this](const nlohmann::json& ev) { heard(ev); }) {}

  // Once a frame; false once the scene has made no progress for the quiet time.
  bool frame() {
    ++frames_;
    if (engine_.activeSceneIndex() != scene_) {
      scene_ = engine_.activeSceneIndex();
      seen_.clear();
      lastNew_ = frames_;
      lastStep_ = "(entering the scene)";
    }
    longest_ = std::max(longest_, quietFor());
    return quietFor() < quiet_;
  }
  float quietFor() const { return static_cast<float>(frames_ - lastNew_) / 60; }
  // The longest quiet of the run so far, in game seconds.
  float longestQuiet() const { return longest_; }

  std::string report(const std::string& playerDoing) const {
    return "scene \"" + engine_.activeSceneName() + "\" (" + std::to_string(scene_) + ") made no progress for " +
           std::to_string(static_cast<int>(quietFor())) + " s: it waits after its last new step " + lastStep_ +
           "; the player keeps doing: " + playerDoing;
  }

 private:
  void heard(const nlohmann::json& ev) {
    static const std::set<std::string> steps{"tween",  "invoke", "anim",      "order",
                                             "sprite", "sound",  "particles", "vibrate"};
    const std::string kind = ev.value("event", "");
    if (!steps.count(kind)) return;
    nlohmann::json key = ev;
    key.erase("t");
    key.erase("frame");
    if (seen_.insert(key.dump()).second) {
      lastNew_ = frames_;
      lastStep_ = key.dump();
    }
  }
  const eng::Engine& engine_;
  float quiet_;
  long long frames_ = 0, lastNew_ = 0;
  int scene_ = -2;
  float longest_ = 0;
  std::set<std::string> seen_;
  std::string lastStep_;
  TraceListener listener_;
};

}  // namespace test
