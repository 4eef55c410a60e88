/*
 * Checks the scene's target index when its fields are bound, restores running time and audible
 * sound at start, and sends both buttons through the loading screen.
 */
#include "app/placeholder_scene.h"

#include "app/game.h"
#include "app/loading_screen.h"
#include "app/scene_index.h"
#include "app/sound_util.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"

namespace game {

void PlaceholderScene::bindFields(eng::FieldBinder& b) {
  b.integer("nextScene", nextScene, eng::FieldBinder::Required);
  // Accepts 0 to kSceneCount - 1, so the header's default of -1 is refused as well.
  if (nextScene < 0 || nextScene >= kSceneCount) b.fail("nextScene", "not a build index");
}

const eng::MethodTable* PlaceholderScene::methods() const {
  static const eng::MethodTable t = [] {
    eng::MethodTable m;
    m.add("OnClick_Next", &PlaceholderScene::OnClick_Next);
    m.add("OnClick_MainMenu", &PlaceholderScene::OnClick_MainMenu);
    return m;
  }();
  return &t;
}

void PlaceholderScene::start() {
  engine().setTimeScale(1);
  setListenerPause(engine(), false);
}

void PlaceholderScene::OnClick_Next() {
  // Tested again at the click: an index out of range leaves the player in this scene.
  if (nextScene >= 0 && nextScene < kSceneCount) LoadingScreen::GoThrough(engine(), nextScene);
}

void PlaceholderScene::OnClick_MainMenu() { LoadingScreen::GoThrough(engine(), scene::MainMenu); }

}  // namespace game
