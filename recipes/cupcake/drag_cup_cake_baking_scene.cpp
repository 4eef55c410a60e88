/*
 * Describes a drag in the cupcake scene as data. makeTable fills three lists of rows, for press,
 * drag and release; a row is chosen by its key and, where a key occurs twice, by a guard on a
 * counter in the scene. A press hides the hint, a hit on the target tag calls a step method of the
 * scene, and a release shows the hint again. The rows hold pointers to scene members, so the table
 * itself keeps no state of a drag.
 */
#include "recipes/cupcake/drag_cup_cake_baking_scene.h"

#include "kit/drag_rows.h"
#include "recipes/cupcake/cup_cake_baking_scene.h"

namespace game {

namespace {

using Scene = cupCakeBakingScene;
using kit::counterIs;
using kit::hint;
using kit::step;

// Every row tests the object's box collider against the target's box.
kit::DragTable makeTable() {
  // Each key has its rows in all three lists, under the same guards. For the eggs: with eggCounter
  // at 0 a press hides egg1Indicator and a hit runs Egg1Collision; eggInBowl then sets the counter
  // to 1 before Egg1Delay makes egg2 draggable, so the second egg row serves it; at 2 neither
  // matches. Within a row the fields must follow their declaration order, as C++ demands of
  // designated initializers.
  kit::DragTable t;
  // Press: sorting order of the dragged sprite, hint hidden.
  t.press = {
      {.key = "Milk", .order = 16, .hint = hint(&Scene::milkIndicator)},
      {.key = "Flour", .order = 20, .hint = hint(&Scene::flourIndicator)},
      {.key = "Egg", .guard = counterIs(&Scene::eggCounter, 0), .order = 20, .hint = hint(&Scene::egg1Indicator)},
      {.key = "Egg", .guard = counterIs(&Scene::eggCounter, 1), .order = 20, .hint = hint(&Scene::egg2Indicator)},
      {.key = "Sugar", .order = 20, .hint = hint(&Scene::sugarIndicator)},
      {.key = "Butter", .hint = hint(&Scene::butterBowlIndicator)},
      {.key = "Bowl", .hint = hint(&Scene::bowlIndicator)},
      {.key = "Spoon", .guard = counterIs(&Scene::spoonCounter, 0), .hint = hint(&Scene::spoonIndicator1)},
      {.key = "Spoon", .guard = counterIs(&Scene::spoonCounter, 1), .hint = hint(&Scene::spoonIndicator2)},
      {.key = "Tray", .hint = hint(&Scene::trayIndicator)},
  };
  // Drag frames: the target, the step method, and whether the box collider goes with the controller.
  t.drag = {
      {.key = "Milk", .targetTag = "Bowl", .hit = step(&Scene::milkCollision), .removeBox = true},
      {.key = "Flour", .targetTag = "Bowl", .hit = step(&Scene::flourCollision), .removeBox = true},
      {.key = "Egg",
       .guard = counterIs(&Scene::eggCounter, 0),
       .targetTag = "Bowl",
       .hit = step(&Scene::Egg1Collision),
       .removeBox = true},
      {.key = "Egg",
       .guard = counterIs(&Scene::eggCounter, 1),
       .targetTag = "Bowl",
       .hit = step(&Scene::Egg2Collision),
       .removeBox = true},
      {.key = "Sugar", .targetTag = "Bowl", .hit = step(&Scene::sugarCollision), .removeBox = true},
      {.key = "Butter", .targetTag = "Bowl", .hit = step(&Scene::OnButterBowlCollision), .removeBox = true},
      {.key = "Bowl", .targetTag = "Blender", .hit = step(&Scene::BowlCollision)},
      {.key = "Spoon",
       .guard = counterIs(&Scene::spoonCounter, 0),
       .targetTag = "Bowl",
       .hit = step(&Scene::SpoonCollision1)},
      {.key = "Spoon",
       .guard = counterIs(&Scene::spoonCounter, 1),
       .targetTag = "Tray",
       .hit = step(&Scene::SpoonCollision2)},
      {.key = "Tray", .targetTag = "Microwave", .hit = step(&Scene::OnTrayCollision), .removeBox = true},
  };
  // Release: a fixed sorting order (not the one the sprite had before the press), hint shown.
  t.release = {
      {.key = "Milk", .order = 5, .hint = hint(&Scene::milkIndicator)},
      {.key = "Flour", .order = 16, .hint = hint(&Scene::flourIndicator)},
      {.key = "Egg", .guard = counterIs(&Scene::eggCounter, 0), .order = 2, .hint = hint(&Scene::egg1Indicator)},
      {.key = "Egg", .guard = counterIs(&Scene::eggCounter, 1), .order = 2, .hint = hint(&Scene::egg2Indicator)},
      {.key = "Sugar", .order = 6, .hint = hint(&Scene::sugarIndicator)},
      {.key = "Butter", .hint = hint(&Scene::butterBowlIndicator)},
      {.key = "Bowl", .hint = hint(&Scene::bowlIndicator)},
      {.key = "Spoon", .guard = counterIs(&Scene::spoonCounter, 0), .hint = hint(&Scene::spoonIndicator1)},
      {.key = "Spoon", .guard = counterIs(&Scene::spoonCounter, 1), .hint = hint(&Scene::spoonIndicator2)},
      {.key = "Tray", .hint = hint(&Scene::trayIndicator)},
  };
  return t;
}

}  // namespace

const kit::DragTable& DragCupCakeBakingScene::table() const {
  // Built on the first call and shared by every controller of this class. Building it once does
  // not freeze the guards: they are given a pointer to the counter member, not its value.
  static const kit::DragTable t = makeTable();
  return t;
}

}  // namespace game
