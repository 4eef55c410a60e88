/*
 * Changes scene by way of the loading screen, which reads its destination from the run's record.
 */
#include "base/story.h"

#include "base/run_state.h"
#include "engine/core/engine.h"

namespace game {

void goThrough(eng::Engine& engine, int buildIndex) {
  theRun.loadingTarget = buildIndex;
  engine.loadScene(scene::Loading);
}

void goToNext(eng::Engine& engine) { goThrough(engine, nextScene(engine.activeSceneIndex())); }

}  // namespace game
