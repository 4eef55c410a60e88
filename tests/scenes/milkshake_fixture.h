#pragma once
// The milkshake scene started on its own (scene 9), played by the autoplayer through pointer events;
// the test picks the fruit itself with a tap on its button.
#include <memory>
#include <string>

#include "app/loading_screen.h"
#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_elements.h"
#include "recipes/milkshake/drag_milkshake_scene.h"
#include "recipes/milkshake/milkshake_scene.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_play.h"

namespace test {

class MilkShakeFixture : public GameFixture {
 protected:
  enum Fruit { Banana = 0, Strawberry = 1 };

  // Starts the scene and waits until the fruit buttons can be tapped (the intro is over). With the ad
  // manager, the game starts at the splash (which makes it) and comes through the loading screen.
  void startShake(bool withAdManager = false) {
    if (withAdManager) {
      startAt(0);
      ASSERT_TRUE(runUntilScene(1, 30));
      game::LoadingScreen::count = 9;
      engine->loadScene(2);
    } else {
      startAt(9);
    }
    ASSERT_TRUE(runUntilScene(9, 30));
    player = std::make_unique<ScenePlay>(*engine, [this] { frames(1); });
    ASSERT_TRUE(runUntil([this] { return fruitButton(Strawberry) && settled(); }, 10));
    seconds(0.6f);  // the panel's wobble
  }
  // Starts the scene and taps a fruit; the knife is armed when it returns.
  void startWith(Fruit fruit, bool withAdManager = false) {
    startShake(withAdManager);
    player->tapAt(screenOf(*fruitButton(fruit)));
    ASSERT_TRUE(runUntil([this] { return draggable(shake().knife); }, 10));
  }
  game::MilkShakeScene& shake() const { return *game::MilkShakeScene::instance; }

  // The fruit button that a tap would reach now.
  eng::SceneObject* fruitButton(Fruit fruit) const {
    eng::SceneObject* found = nullptr;
    if (!game::MilkShakeScene::instance) return nullptr;  // the scene has not started yet
    if (eng::SceneObject* panel = shake().fruitPanel.get())
      for (eng::ObjectRef r : panel->children())
        if (eng::SceneObject* o = r.get())
          if (auto* b = o->get<eng::Button>(); b && b->method == "OnClick_Fruit" && b->arg.value == fruit) found = o;
    return found && found->activeInHierarchy() ? found : nullptr;
  }
  // The fruit panel has come down to its place (its wobble follows, 0.5 s).
  bool settled() const {
    eng::SceneObject* panel = shake().fruitPanel.get();
    return panel && panel->localPosition().y == -71;
  }

  static bool draggable(eng::ObjectRef r) {
    eng::SceneObject* o = r.get();
    return o && o->get<game::DragMilkShakeScene>();
  }
  static bool shown(eng::ObjectRef r) {
    eng::SceneObject* o = r.get();
    return o && o->activeInHierarchy();
  }
  static int orderOf(eng::ObjectRef r) { return r.get()->get<eng::SpriteRenderer>()->sortingOrder; }

  bool playUntil(const std::function<bool()>& until, float maxSeconds = 120) {
    return player->playUntil(until, maxSeconds);
  }
  // Drags an object (from its screen position) to a world point and lets go there.
  void dragTo(eng::ObjectRef o, eng::Vec2 world) {
    ASSERT_NE(o.get(), nullptr);
    drag(screenOf(*o.get()), engine->worldToScreen(world), 30);
    frames(2);
  }
  void tapOn(const eng::SceneObject& o) {
    tap(screenOf(o));
    frames(2);
  }

  std::unique_ptr<ScenePlay> player;
};

}  // namespace test
