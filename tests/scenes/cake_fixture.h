#pragma once
// The cake scene started on its own (scene 3), with a player that advances it through pointer events.
#include <filesystem>
#include <memory>
#include <string>

#include "app/game.h"
#include "engine/components/sprite_renderer.h"
#include "engine/prefs/pref_store.h"
#include "kit/drag_controller.h"
#include "recipes/cake/cake_baking_scene.h"
#include "recipes/cake/drag_cake_baking_scene.h"
#include "tests/scenes/cake_player.h"
#include "tests/support/game_fixture.h"

namespace test {

class CakeFixture : public GameFixture {
 protected:
  // Starts the cake scene and waits until the milk can be dragged (the intro is over).
  void startCake() {
    startAt(3);
    ASSERT_TRUE(runUntilScene(3));
    player = std::make_unique<CakePlayer>(*engine, [this] { frames(1); });
    ASSERT_TRUE(runUntil([this] { return draggable(cake().milk); }, 10));
  }
  game::CakeBakingScene& cake() const { return *game::CakeBakingScene::instance; }
  static eng::SceneObject* of(eng::ObjectRef r) { return r.get(); }
  static bool draggable(eng::ObjectRef r) {
    eng::SceneObject* o = r.get();
    return o && o->get<game::DragCakeBakingScene>();
  }
  static bool shown(eng::ObjectRef r) {
    eng::SceneObject* o = r.get();
    return o && o->activeInHierarchy();
  }
  static int orderOf(eng::ObjectRef r) { return r.get()->get<eng::SpriteRenderer>()->sortingOrder; }
  // Plays actions until the predicate holds.
  bool playUntil(const std::function<bool()>& until, float maxSeconds = 120) {
    return player->playUntil(until, maxSeconds);
  }
  // Drags an object (through its screen position) to a world point and lets go there.
  void dragTo(eng::ObjectRef o, eng::Vec2 world) {
    ASSERT_NE(o.get(), nullptr);
    drag(player->screenOf(*o.get()), engine->worldToScreen(world), 30);
  }
  // Writes a stored key before the game starts (the preference store is opened by startAt).
  void storeBeforeStart(const std::string& key, int value) {
    std::filesystem::create_directories(prefsDir);
    eng::PrefStore(prefsDir + "/prefs.txt").setInt(key, value);
  }

  std::unique_ptr<CakePlayer> player;
};

}  // namespace test
