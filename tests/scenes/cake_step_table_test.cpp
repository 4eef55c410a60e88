// The cake's steps with their values, checked in order against the trace of the real scene as the
// autoplayer plays it from the intro to the level-complete tap. Every tween, scheduled call, animator
// switch and sorting order of the scene is a row: changing any value in the code fails the test.
#include "recipes/cake/cake_baking_scene.h"
#include "tests/scenes/cake_fixture.h"
#include "tests/support/step_trace.h"

namespace {

using test::after;
using test::anim;
using test::invoke;
using test::order;
using test::particles;
using test::sound;
using test::sprite;
using test::state;
using test::StepRow;
using test::tween;
using test::vibration;

std::vector<StepRow> introAndPreparation() {
  return {
      // the instruction board
      tween("Instruction/Board", "position.y", 0, 0.5f),
      tween("Instruction/Board/Title", "scale", {1, 1, 0}, 0.5f),
      invoke("Controller", "InstructionRemove", 2.5f),
      tween("Instruction/Board", "position.y", -2000, 0.5f),
      // milk
      tween("Bowl", "position", {-2.87, -0.95, 0}, 1.2f),
      tween("Milk", "position", {2.95, -2.03, 0}, 1),
      tween("Milk", "position", {4.7, -2.03, 0}, 0.5f),
      order("Milk", 16),
      tween("Milk", "position", {0.901, 1.5, 0}, 0.8f),
      tween("Milk", "rotation", 54.923, 0.8f),
      order("Milk", 4),
      tween("BowlMilk", "position.y", -0.88, 2),
      tween("BowlMilk", "scale.y", 1, 2),
      order("Milk", 16),
      tween("Milk", "rotation", 0, 0.5f),
      tween("Milk", "position", {15.65, -2.03, 0}, 0.8f),
      tween("Bowl", "position.x", 2.66, 0.5f),
      tween("Egg1Holder", "position", {-4.35, -2.96, 0}, 0.8f),
      // the eggs
      order("Egg1", 16),
      tween("Egg1", "position", {2.63, 2.83, 0}, 0.5f),
      invoke("Controller", "EggBowl1", 3.5f),
      anim("Egg1", true),
      tween("Egg1Holder", "position.x", -22.97, 0.5f),
      tween("Egg2Holder", "position", {-4.35, -2.96, 0}, 0.8f),
      order("Egg2", 16),
      tween("Egg2", "position", {2.63, 2.83, 0}, 0.5f),
      invoke("Controller", "EggBowl2", 3.5f),
      anim("Egg2", true),
      tween("Egg2Holder", "position.x", -22.97, 0.5f),
      tween("Bowl", "position.x", -2.87, 0.8f),
      tween("SugarBowl", "position", {3.96, -2.05, 0}, 0.5f),
      tween("Spoon", "position", {4.27, 1.69, 0}, 0.5f),
      // sugar by the spoonful
      order("Spoon", 15),
      tween("Spoon", "position", {5.33, 0.17, 0}, 0.25f),
      order("Spoon", 4),
      tween("Spoon", "position", {4.99, -1.24, 0}, 0.5f),
      tween("Spoon", "rotation", 46.015, 0.5f),
      tween("SpoonSugar", "scale.y", 2.385126, 0.5f),
      tween("Spoon", "rotation", 21.866, 0.5f),
      tween("Spoon", "position", {4.44, 1.99, 0}, 0.5f),
      order("SpoonSugar", 16),
      order("Spoon", 15),
      tween("Spoon", "position", {-2.68, 2.45, 0}, 0.5f),
      tween("Spoon", "rotation", 45.958, 0.5f),
      tween("SpoonSugar", "scale.y", 0, 2),
      tween("BowlSugar", "scale.y", 1, 2),
      tween("Spoon", "position.x", 17.65, 0.5f),
      tween("SugarBowl", "position.x", 21, 0.5f),
      // flour
      tween("FlourHolder", "position", {4.04, -2.7, 0}, 0.8f),
      tween("FlourHolder", "position", {-0.22, 2.75, 0}, 0.8f),
      tween("FlourHolder", "rotation", 15.69, 0.8f),
      tween("BowlFlour", "scale.y", 1.8, 2),
      tween("FlourHolder", "rotation", -50.7, 0.8f),
      tween("FlourHolder", "position", {25.91, -2.7, 0}, 0.8f),
      // butter
      tween("ButterHolder", "position", {4.25, -2.92, 0}, 0.8f),
      tween("Butter", "position", {-6.81, 4.81, 0}, 0.8f),
      order("Butter", 14),
      tween("Butter", "position.y", 0.62, 0.5f),
      tween("ButterHolder", "position", {21.05, -2.92, 0}, 0.5f),
      tween("Bowl", "position", {-4.4, -1.7, 0}, 0.5f),
      tween("Bowl", "scale", {0.5, 0.5, 0}, 0.5f),
      // the blender
      tween("Blender", "position", {2.4, -0.71, 0}, 0.8f),
      tween("Bowl", "position", {1.24, -0.99, 0}, 0.8f),
      tween("Blender", "position", {-0.55, -1.69, 0}, 0.8f),
      sprite("BlenderButton", "cake/blender_button_on"),
      anim("Blender", true),
      anim("Bowl", true),
      invoke("Controller", "MixtureBlended", 5),
      anim("Blender", false),
      invoke("Controller", "BlenderStopDelay", 1.5f),
      tween("Blender", "position", {21.55, -1.69, 0}, 0.5f),
      // the microwave and the stopwatch
      tween("Microwave", "position", {0.54, 0.43, 0}, 0.5f),
      anim("Door", true),
      tween("Tin", "position", {0, -3.46, 0}, 1.5f),
      tween("Tin", "position", {-0.47, 0.39, 0}, 0.8f),
      state("Door", "MicrowaveDoorClose"),
      tween("Microwave", "position.y", -1.75, 0.8f),
      sprite("OnButton", "cake/microwave_button_on"),
      tween("StopWatch", "position", {-599, 200, 0}, 0.8f),
      tween("StopWatch", "position", {-599, 280, 0}, 0.8f),
      anim("Tin", true),
      tween("StopWatch/Ring", "fill", 0, 15),
      tween("StopWatch", "position", {-684, 1423, 0}, 0.5f),
      tween("Microwave", "position.y", 0.64, 0.5f),
      sprite("OnButton", "cake/microwave_button_off"),
      state("Door", "MicrowaveDoor"),
      invoke("Controller", "DoorDelay", 0.25f),
      tween("Tin", "position", {1.01, -3.4, 0}, 0.5f),
      tween("Microwave", "position.x", -24.5, 0.5f),
      tween("Tin", "scale", {1.8, 1.8, 0}, 0.5f),
      tween("Tin", "position", {0, -2.15, 0}, 0.5f),
      // the decoration stage comes in
      tween("Tin", "position.x", -38, 0.5f),
      tween("CakePlate", "position", {-2.866009, -2.436501, 0}, 1),
      tween("CakeScroller", "position.y", -51, 1),
      anim("CakeScroller", true),
      anim("CakeScroller", false),
  };
}

// The decoration stage as groups: the child's taps may come while a choice's tweens still run, so each
// group is in order within itself.
std::vector<std::vector<StepRow>> decoration(int shape, int cream) {
  std::string cake = "Cake" + std::to_string(shape);
  std::string lower = cake + "/LowerSlot/Lower", upper = cake + "/UpperSlot/Upper";
  std::string creamObject = "Cream" + std::to_string(cream);
  return {
      // the shape drops in, lower part first, and wobbles
      {tween(lower, "position", {0, 0, 0}, 0.5f), tween(upper, "position", {0.03, 1.83, 0}, 0.3f),
       tween(lower, "punchScale", {0.1, 0, 0}, 0.3f), tween(upper, "punchScale", {0.05, 0, 0}, 0.3f)},
      // next: layer 2 in, its bounce, then layer 3, then the showcase
      {tween("CakeScroller", "position.y", -1300, 0.5f), tween("CreamScroller", "position.y", -51, 0.5f),
       anim("CreamScroller", true), invoke("Controller", "CreamScrollerAnimOff", 1.6f), anim("CreamScroller", false),
       tween("CreamScroller", "position.y", -1300, 0.5f), tween("DecorScroller", "position.y", -51, 0.5f),
       anim("DecorScroller", true), invoke("Controller", "DecorScrollerAnimOff", 1.6f), anim("DecorScroller", false),
       tween("DecorScroller", "position.y", -1300, 0.5f), tween("CakePlate", "position", {0, -1.71, 0}, 0.5f),
       tween("CakePlate", "scale", {1.1, 1.1, 0}, 0.5f), invoke("Controller", "LevelComplete", 3)},
      // a cream: the cake and the cream squash and come back; then a decoration: the cake squashes
      {tween(creamObject, "scale.y", 0.9, 0.15f), tween(cake, "scale.y", 0.9, 0.15f),
       tween(creamObject, "scale.y", 1, 0.15f), tween(cake, "scale.y", 1, 0.15f), tween(cake, "scale.y", 0.9, 0.15f),
       tween(cake, "scale.y", 1, 0.15f)},
  };
}

// What the child hears and sees besides the tweens, in step order, with the gaps each step fixes: a pour
// sounds and streams while its bowl fills (2 s), each egg cracks 2 s after it reaches the bowl and drops
// in 0.85 s later, the blender runs 5 s to its celebration, the oven hums through the stopwatch's 15 s
// of ticking, and the fanfare comes 3 s after the showcase.
std::vector<StepRow> sounds() {
  return {
      sound("MilkSound", "play"),
      particles("MilkStream", "play"),
      after(2, particles("MilkStream", "stop")),
      sound("MilkSound", "stop"),
      after(1.3f, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      anim("Egg1", true),
      after(2, sound("EggSound1", "play")),
      after(0.85f, sound("EggSound2", "play")),
      after(0.65f, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      anim("Egg2", true),
      after(2, sound("EggSound1", "play")),
      after(0.85f, sound("EggSound2", "play")),
      after(0.65f, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      sound("SpoonInSugar", "play"),
      sound("SugarToBowl", "play"),
      particles("SugarStream", "play"),
      after(2, particles("SugarStream", "stop")),
      after(0.5f, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      sound("FlourInBowl", "play"),
      particles("FlourStream", "play"),
      after(2, particles("FlourStream", "stop")),
      after(1.6f, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      sound("ButterInBowl", "play"),
      after(0.5f, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      sound("BlenderSound", "play"),
      vibration("start"),
      after(5, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      sound("DoorOpen", "play"),
      sound("DoorClose", "play"),
      sound("MicrowaveSound", "play", 16.6f),
      after(1.6f, sound("StopWatchSound", "play", 15)),
      after(15, sound("StopWatchSound", "stop")),
      sound("MicrowaveSound", "stop"),
      sound("MicrowaveBeep", "play"),
      after(1, sound("DoorOpen", "play")),
      after(1.25f, particles("Smoke", "play")),
      particles("Confetti", "play"),
      sound("ConfettiSound", "play"),
      particles("Sparkle", "play"),
      sound("DecorCake", "play"),
      particles("Sparkle", "play"),
      sound("DecorCream", "play"),
      particles("Sparkle", "play"),
      sound("DecorSprinkle", "play"),
      particles("ConfettiRain", "play"),
      after(3, sound("LevelCompleteSound", "play")),
  };
}

class CakeStepTable : public test::CakeFixture {};

TEST_F(CakeStepTable, TheSceneRunsEveryStepWithItsValuesInOrder) {
  test::StepTrace trace;
  startCake();
  ASSERT_TRUE(playUntil([&] { return engine->activeSceneIndex() == 2; }, 200)) << errorsText();
  EXPECT_TRUE(trace.matches(introAndPreparation()));
  EXPECT_TRUE(trace.matches(sounds()));
  for (const auto& group : decoration(game::CakeBakingScene::finalCakeNumber, game::CakeBakingScene::finalCreamNumber))
    EXPECT_TRUE(trace.matches(group));
  // A celebration after the milk, each egg, the sugar, the flour, the butter, the blender and the bake;
  // the fanfare once at the end.
  EXPECT_EQ(trace.count("sound", "ConfettiSound", "play"), 8);
  EXPECT_EQ(trace.count("sound", "LevelCompleteSound", "play"), 1);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
