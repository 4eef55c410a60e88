#pragma once
// The cake's rewarded-unlock dialog: helpers to reach a lock on the decoration scrollers and tap it.
#include <string>

#include "ads/rewarded_handler.h"
#include "engine/input/input.h"
#include "engine/prefs/pref_store.h"
#include "tests/support/scene_play.h"

namespace test {

struct RewardedCakeSteps {
  eng::Engine& engine;
  ScenePlay& player;

  game::RewardedHandler& handler() const {
    eng::SceneObject* o = engine.findByName("Rewarded");
    return *o->get<game::RewardedHandler>();
  }
  eng::SceneObject* lock(int i) const { return handler().locks[static_cast<size_t>(i)].get(); }
  bool panel(eng::ObjectRef p) const { return p.get() && p.get()->activeInHierarchy(); }
  // The lock is on screen and a press there reaches it.
  bool lockTappable(int i) const {
    eng::SceneObject* l = lock(i);
    if (!l || !l->activeInHierarchy()) return false;
    eng::Vec2 at = player.screenOf(*l), screen = engine.screenSize();
    bool onScreen = at.x > 0 && at.y > 0 && at.x < screen.x && at.y < screen.y;
    return onScreen && engine.input().pick(at) == l;
  }
  bool playToLock(int i) {
    return player.playUntil([&] { return lockTappable(i); }, 200);
  }
  void tapLock(int i) { player.tapAt(player.screenOf(*lock(i))); }
  void tapNamed(const char* name) {
    eng::SceneObject* o = engine.findByName(name);
    if (o) player.tapAt(player.screenOf(*o));
  }
  static int stored(const std::string& prefsDir, const std::string& key) {
    return eng::PrefStore(prefsDir + "/prefs.txt").getInt(key);
  }
};

}  // namespace test
