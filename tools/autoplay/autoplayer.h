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
// cheat past a covering panel. Clumsy mode also misses targets and lets go early, and presses with a
// coarse finger: every tap, and the start and end of every drag, lands off its mark by up to a third of
// a world unit in any direction (seeded), as a small child's finger does; the game's touch slop must
// take them.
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
  static constexpr float kCoarseUnits = 1.0f / 3;  // how far off its mark a clumsy press may land
  // Where the object is on screen, and whether a press there reaches it (nothing covers it).
  eng::Vec2 screenOf(const eng::SceneObject& o) const;
  bool reachable(const eng::SceneObject& o, eng::Vec2& px) const;
  // Queues a tap, or a drag that moves in small steps as a finger does (letGoEarly: lifts halfway).
  // `aim`: the object the press is meant for; a press that reaches anything else is a lost press.
  void tap(eng::Vec2 px, const std::string& what, const eng::SceneObject* aim = nullptr) { queueTap(px, what, aim); }
  void drag(eng::Vec2 from, eng::Vec2 to, const std::string& what, bool letGoEarly = false,
            const eng::SceneObject* aim = nullptr) {
    queueDrag(from, to, what, letGoEarly, aim);
  }
  // Presses meant for an object that reached another one or nothing (each is in the trace, "lost press").
  int lostPresses() const { return lost_; }
  // Remembers an option chosen (by the operation it calls and its index), as choices() reports.
  void rememberChoice(const std::string& method, int index) { choices_[method] = index; }

 private:
  struct Step {
    enum Kind { Down, Move, Up, Wait } kind;
    eng::Vec2 px;
    eng::ObjectRef aim{};  // a Down's object
  };
  bool decide();
  bool handleAds();
  bool dragSomething();
  bool tapApplianceOrWrapper();
  bool tapUiButton();
  // `exact`: the press is the simulated advertisement's, outside the game (no coarse finger there).
  void queueTap(eng::Vec2 px, const std::string& what, const eng::SceneObject* aim, bool exact = false);
  void queueDrag(eng::Vec2 from, eng::Vec2 to, const std::string& what, bool letGoEarly, const eng::SceneObject* aim);
  // Where a coarse finger lands when it aims at px (clumsy mode; otherwise px).
  eng::Vec2 coarse(eng::Vec2 px);

  eng::Engine& engine_;
  adsim::ScreenPresenter* presenter_;
  Options options_;
  eng::Random random_;
  std::deque<Step> gesture_;
  int cooldown_ = 0;
  int idle_ = 0;
  int taps_ = 0, drags_ = 0;
  int lost_ = 0;
  eng::ObjectRef aimed_;  // the object the press just made was meant for, checked on the next frame
  bool checkAim_ = false;
  std::string aimedWhat_;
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
