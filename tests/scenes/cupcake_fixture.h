#pragma once
// The cupcake scene started on its own (scene 4), played by the autoplayer through pointer events.
#include <filesystem>
#include <memory>
#include <string>

#include "base/my_button.h"
#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/prefs/pref_store.h"
#include "recipes/cupcake/cup_cake_baking_scene.h"
#include "recipes/cupcake/drag_cup_cake_baking_scene.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_play.h"

namespace test {

class CupcakeFixture : public GameFixture {
 protected:
  // Starts the cupcake scene (from a damaged copy of its file where `edit` is given) and waits until the
  // milk carton has come in (the intro is over).
  void startCupcake(const std::function<void(nlohmann::json&)>& edit = nullptr) {
    startAt(4, edit);
    ASSERT_TRUE(runUntilScene(4));
    player = std::make_unique<ScenePlay>(*engine, [this] { frames(1); });
    ASSERT_TRUE(runUntil([this] { return shown(cupcake().milkCover.hint); }, 10));
  }
  game::cupCakeBakingScene& cupcake() const { return *game::cupCakeBakingScene::instance; }
  static eng::SceneObject* of(eng::ObjectRef r) { return r.get(); }
  static bool draggable(eng::ObjectRef r) {
    eng::SceneObject* o = r.get();
    return o && o->get<game::DragCupCakeBakingScene>();
  }
  static bool shown(eng::ObjectRef r) {
    eng::SceneObject* o = r.get();
    return o && o->activeInHierarchy();
  }
  static float alphaOf(eng::ObjectRef r) { return r.get()->get<eng::SpriteRenderer>()->color.a; }
  // A wrapper's or appliance's tap button, and its box collider.
  static bool tapOn(eng::ObjectRef r) { return r.get()->get<game::MyButton>()->enabled(); }
  static bool boxOn(eng::ObjectRef r) { return r.get()->get<eng::BoxCollider>()->enabled(); }
  std::vector<eng::Ref<eng::Button>>& options(int layer) const { return cupcake().decoration.layers[layer].buttons; }
  bool playUntil(const std::function<bool()>& until, float maxSeconds = 150) {
    return player->playUntil(until, maxSeconds);
  }
  void tapObject(eng::ObjectRef r) {
    ASSERT_NE(r.get(), nullptr);
    tap(screenOf(*r.get()));
    frames(2);
  }
  // Drags an object (through its screen position) to a world point and lets go there.
  void dragTo(eng::ObjectRef o, eng::Vec2 world) {
    ASSERT_NE(o.get(), nullptr);
    drag(screenOf(*o.get()), engine->worldToScreen(world), 30);
  }
  // Writes a stored key before the game starts (the preference store is opened by startAt).
  void storeBeforeStart(const std::string& key, int value) {
    std::filesystem::create_directories(prefsDir);
    eng::PrefStore(prefsDir + "/prefs.txt").setInt(key, value);
  }

  std::unique_ptr<ScenePlay> player;
};

}  // namespace test
