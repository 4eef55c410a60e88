// Component types of this folder that scene files may name, and the reset of their statics.
#include "app/game.h"
#include "app/statics.h"
#include "engine/content/component_registry.h"
#include "recipes/cake/cake_baking_scene.h"
#include "recipes/cake/drag_cake_baking_scene.h"
#include "recipes/milkshake/drag_milkshake_scene.h"
#include "recipes/milkshake/milkshake_scene.h"

namespace game {

void registerRecipeComponents() {
  auto& r = eng::ComponentRegistry::global();
  r.addController<CakeBakingScene>("CakeBakingScene");
  r.addController<DragCakeBakingScene>("DragCakeBakingScene");
  r.addController<MilkShakeScene>("MilkShakeScene");
  r.addController<DragMilkShakeScene>("DragMilkShakeScene");

  onResetStatics([] { CakeBakingScene::resetStatics(); });
  onResetStatics([] { MilkShakeScene::resetStatics(); });
}

}  // namespace game
