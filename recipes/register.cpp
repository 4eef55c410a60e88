// Component types of this folder that scene files may name, and the reset of their statics.
#include "base/registration.h"
#include "base/statics.h"
#include "engine/content/component_registry.h"
#include "recipes/cake/cake_baking_scene.h"
#include "recipes/cake/drag_cake_baking_scene.h"
#include "recipes/cupcake/cup_cake_baking_scene.h"
#include "recipes/cupcake/drag_cup_cake_baking_scene.h"
#include "recipes/donut_batter/donut_baking_scene.h"
#include "recipes/donut_batter/drag_donut_baking_scene.h"
#include "recipes/donut_decor/donut_decor_scene.h"
#include "recipes/donut_dough/donut_dough_scene.h"
#include "recipes/donut_dough/drag_and_clamp.h"
#include "recipes/donut_dough/drag_dough_making_scene.h"
#include "recipes/donut_frying/donut_frying_scene.h"
#include "recipes/donut_frying/drag_donut_frying_scene.h"
#include "recipes/milkshake/drag_milkshake_scene.h"
#include "recipes/milkshake/milkshake_scene.h"

namespace game {

// Makes the recipe controllers available to scene files by name and queues the resets of the scene
// classes' static state. The two halves are independent: adding a type to the registry does not
// arrange a reset, so a new controller with statics needs a line in each.
void registerRecipeComponents() {
  auto& r = eng::ComponentRegistry::global();
  // The string is what a scene file has to write, so it must keep its spelling even if the class
  // is renamed.
  r.addController<CakeBakingScene>("CakeBakingScene");
  r.addController<DragCakeBakingScene>("DragCakeBakingScene");
  // The lower-case first letter is part of the registered name.
  r.addController<cupCakeBakingScene>("cupCakeBakingScene");
  r.addController<DragCupCakeBakingScene>("DragCupCakeBakingScene");
  r.addController<DonutBakingScene>("DonutBakingScene");
  r.addController<DragDonutBakingScene>("DragDonutBakingScene");
  r.addController<DonutDoughScene>("DonutDoughScene");
  r.addController<DragDoughMakingScene>("DragDoughMakingScene");
  r.addController<DragAndClamp>("DragAndClamp");
  r.addController<DonutFryingScene>("DonutFryingScene");
  r.addController<DonutDecorScene>("DonutDecorScene");
  r.addController<DragDonutFryingScene>("DragDonutFryingScene");
  r.addController<MilkShakeScene>("MilkShakeScene");
  r.addController<DragMilkShakeScene>("DragMilkShakeScene");

  // Nothing is reset at registration; each lambda only stores the call for later.
  onResetStatics([] { CakeBakingScene::resetStatics(); });
  onResetStatics([] { cupCakeBakingScene::resetStatics(); });
  onResetStatics([] { DonutBakingScene::resetStatics(); });
  onResetStatics([] { DonutDoughScene::resetStatics(); });
  onResetStatics([] { DonutFryingScene::resetStatics(); });
  // For the milkshake this empties the instance pointer and leaves the chosen decorations alone.
  onResetStatics([] { MilkShakeScene::resetStatics(); });
}

}  // namespace game
