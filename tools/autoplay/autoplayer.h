#pragma once
// Plays the game as a child would, through pointer events only.
//
// Each time it is free it looks at the screen and picks one thing: answer the consent form; close a test
// advertisement once its close button shows; let the scene's own player act (scene_player.h: minigames
// teach it their scene there); drag the object that has a drag controller to the first active object
// with its target tag; tap an appliance button or wrapper that is switched on; in a decoration stage
// (found through the kit's registered stages) tap an unlocked option of the layer on show (sometimes
// changing its mind) and then the next button; tap Play and level-complete buttons; in a
// watch-advertisement dialog say yes once, then no. It never taps settings, home, links or sound
// switches. It only acts on what a press would really reach (the engine's own hit test), so it cannot
// cheat past a covering panel. Clumsy mode also misses targets and lets go early.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/core/random.h"
#include "tools/autoplay/scene_player.h"

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng
namespace adsim {
class ScreenPresenter;
}

namespace tools {

class Autoplayer {
 public:
  struct Options {
    bool clumsy = false;
    uint64_t seed = 1;
    int thinkFrames = 20;   // pause between actions, so every answer animation is seen
    bool tryLocks = false;  // tap one lock of a decoration stage per scene visit (a rewarded advertisement)
    // Frames a full-screen advertisement is left up before its close button is pressed: a rewarded one
    // can be closed at once but rewards only once its countdown is over.
    int adPatienceFrames = 0;
    // Plays without dragging: every drag becomes two taps, on the object and where it should go (the
    // game's "play without dragging" setting must be on).
    bool taps = false;
  };
  Autoplayer(eng::Engine& engine, adsim::ScreenPresenter* presenter, Options options);

  // Before each engine frame: queues the pointer events of the gesture under way, or picks the next one.
  void beforeFrame();
  // Frames since the autoplayer last found something to do.
  int idleFrames() const { return idle_; }
  int taps() const { return taps_; }
  int drags() const { return drags_; }
  bool busy() const { return !gesture_.empty(); }
  // The argument of the last option tapped, by the button's operation ("OnClick_CakeOption" -> 2).
  const std::map<std::string, int>& choices() const { return choices_; }
  // The last thing it decided, for logs and tests ("drag Milk -> Bowl", "tap Play").
  const std::string& lastAction() const { return last_; }

  // --- for scene players
  eng::Engine& engine() const { return engine_; }
  eng::Random& random() { return random_; }
  bool clumsy() const { return options_.clumsy; }
  // Where the object is on screen, and whether a press there reaches it (nothing covers it).
  eng::Vec2 screenOf(const eng::SceneObject& o) const;
  bool reachable(const eng::SceneObject& o, eng::Vec2& px) const;
  // Queues a tap, or a drag that moves in small steps as a finger does (letGoEarly: lifts halfway).
  void tap(eng::Vec2 px, const std::string& what) { queueTap(px, what); }
  void drag(eng::Vec2 from, eng::Vec2 to, const std::string& what, bool letGoEarly = false) {
    queueDrag(from, to, what, letGoEarly);
  }
  // Remembers an option chosen (by the operation it calls and its index), as choices() reports.
  void rememberChoice(const std::string& method, int index) { choices_[method] = index; }

 private:
  struct Step {
    enum Kind { Down, Move, Up, Wait } kind;
    eng::Vec2 px;
  };
  bool decide();
  bool handleAds();
  bool dragSomething();
  bool tapApplianceOrWrapper();
  bool tapUiButton();
  void queueTap(eng::Vec2 px, const std::string& what);
  void queueDrag(eng::Vec2 from, eng::Vec2 to, const std::string& what, bool letGoEarly);

  eng::Engine& engine_;
  adsim::ScreenPresenter* presenter_;
  Options options_;
  eng::Random random_;
  std::deque<Step> gesture_;
  int cooldown_ = 0;
  int idle_ = 0;
  int taps_ = 0, drags_ = 0;
  int optionTaps_ = 0;  // options tapped since the last "next" of a decoration layer
  int sceneSeen_ = -1;
  bool saidYes_ = false;    // yes was tapped in the watch-advertisement dialog that is still open
  bool lockTried_ = false;  // a lock was tapped in this visit of the scene
  int adUpFrames_ = 0;      // frames the current full-screen advertisement has been up
  std::string last_;
  std::map<std::string, int> choices_;
  std::unique_ptr<ScenePlayer> scenePlayer_;
};

}  // namespace tools
