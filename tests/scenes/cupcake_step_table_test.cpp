// The cupcake's steps with their values, checked in order against the trace of the real scene as the
// autoplayer plays it from the intro to the level-complete tap. Every tween, scheduled call, animator
// switch and sorting order of the scene is a row: changing any value in the code fails the test.
#include <string>

#include "app/loading_screen.h"
#include "tests/scenes/cupcake_fixture.h"
#include "tests/support/step_trace.h"

namespace {

using test::after;
using test::anim;
using test::invoke;
using test::order;
using test::particles;
using test::sound;
using test::state;
using test::StepRow;
using test::tween;
using test::vibration;

std::vector<StepRow> preparation() {
  return {
      // the instruction board
      tween("Instruction/Board", "position.y", 0, 0.5f),
      tween("Instruction/Board/Title", "scale", {1, 1, 0}, 0.5f),
      invoke("Controller", "InstructionRemove", 2.5f),
      tween("Instruction/Board", "position.y", -2000, 0.5f),
      // 1, 2: the bowl and the milk come in; the milk's wrapper comes off
      tween("Bowl", "position", {-2.63, -1.2, 0}, 1.2f),
      tween("Milk", "position", {4.4, -2, 0}, 1),
      tween("MilkCover", "rotation", 107.068, 0.5f),
      tween("MilkCover", "position", {1.1679, -1.787, 0}, 0.5f),
      // 3: milk
      order("Milk", 16),
      tween("Milk", "position", {-0.1, 0.8, 0}, 0.8f),
      order("Milk", 5),
      tween("Milk", "rotation", 0, 0.8f),
      order("Milk", 4),
      tween("BowlMilk", "position.y", -1.32, 2),
      tween("BowlMilk", "scale.y", 1, 2),
      order("Milk", 16),
      tween("Milk", "rotation", 0, 0.5f),
      tween("MilkCover", "position.x", 18.6, 0.8f),
      tween("Milk", "position", {15.65, -2.03, 0}, 0.8f),
      tween("Flour", "position.x", 4.37, 0.8f),
      // 4, 5: flour
      tween("FlourCover", "position", {0.83, -1.87, 0}, 0.5f),
      order("Flour", 20),
      tween("Flour", "position", {-0.82, 1.25, 0}, 0.8f),
      tween("Flour", "rotation", 0, 0.8f),
      tween("BowlFlour", "scale.y", 1.5, 2),
      tween("FlourCover", "position.x", 20, 0.3f),
      tween("Flour", "position.x", 40, 0.8f),
      tween("EggBowl", "position.x", 4.02, 0.8f),
      // 6, 7: two eggs
      order("Egg1", 20),
      tween("Egg1", "position", {-3.19, 2.05, 0}, 0.3f),
      anim("Egg1", true),
      invoke("Controller", "Egg1Delay", 2.5f),
      anim("Egg1", false),
      tween("Egg1", "position.x", -40, 0.8f),
      order("Egg2", 20),
      tween("Egg2", "position", {-3.19, 2.05, 0}, 0.3f),
      anim("Egg2", true),
      invoke("Controller", "Egg2Delay", 2.5f),
      anim("Egg2", false),
      tween("Egg2", "position.x", -40, 0.8f),
      tween("EggBowl", "position.x", 25, 0.8f),
      tween("Sugar", "position", {3.78, -2.98, 0}, 0.8f),
      // 8, 9: sugar
      tween("SugarCover", "position", {1.076, -2.148, 0}, 0.5f),
      order("Sugar", 20),
      tween("Sugar", "position", {-0.47, 1.7, 0}, 0.5f),
      tween("Sugar", "rotation", 6.593, 0.5f),
      tween("Sugar1", "scale.y", 1.5, 2),
      tween("SugarCover", "position.x", 40, 0.3f),
      tween("Sugar", "position.x", 40, 0.8f),
      tween("ButterBowl", "position", {4.01, -3.45, 0}, 0.8f),
      // 10: butter
      tween("ButterBowl", "position", {1.17, -1.27, 0}, 0.8f),
      anim("ButterBowl", true),
      invoke("Controller", "ButterAnimationDelay", 4),
      anim("ButterBowl", false),
      tween("ButterBowl", "rotation", 0, 0.3f),
      tween("ButterBowl", "position", {37.4, -1.27, 0}, 0.8f),
      tween("TableCloth", "position", {3.41, -4.15, 0}, 0.5f),
      tween("Bowl", "position", {3.06, -0.7303, 0}, 0.5f),
      tween("Blender", "position", {-3.3, -1.69, 0}, 0.5f),
      tween("Blender", "scale", {0.8, 0.8, 0}, 0.5f),
      // 11, 12: the bowl under the mixer, which mixes for 5.1 s
      tween("Bowl", "scale", {0.6, 0.6, 0}, 0.8f),
      tween("Bowl", "position", {-2.071, -1.693, 0}, 0.8f),
      anim("Blender", true),
      anim("Bowl", true),
      invoke("Controller", "BlenderOff", 5.1f),
      anim("Blender", false),
      anim("Bowl", false),
      tween("Bowl", "position", {3.19, -1.49, 0}, 0.5f),
      tween("Bowl", "scale", {0.8, 0.8, 0}, 0.5f),
      tween("Blender", "position.x", -28, 0.5f),
      tween("CupCakeTray", "position", {-3.3, -2.71, 0}, 0.5f),
      tween("Spoon", "position", {3.94, 2.43, 0}, 0.5f),
      // 13: the spoon fills
      order("Spoon", 2),
      tween("Spoon", "rotation", 76.5, 0.5f),
      tween("Spoon", "position", {4.1, -1.96, 0}, 0.5f),
      tween("Spoon", "rotation", 80.587, 0.5f),
      tween("Spoon", "rotation", 115.618, 0.5f),
      tween("Spoon", "position", {3.77, 1.74, 0}, 0.5f),
      order("Spoon", 30),
      // 14: three pours, then the rest of the tray
      tween("Spoon", "position", {-4.11, 1.27, 0}, 0.5f),
      tween("Spoon", "rotation", 106.978, 0.5f),
      tween("Batter1", "alpha", 1, 1.5f),
      tween("Spoon", "rotation", 114.168, 0.5f),
      tween("Spoon", "position", {-4.26, 0.31, 0}, 0.5f),
      tween("Spoon", "rotation", 106.978, 0.5f),
      tween("Batter2", "alpha", 1, 1.5f),
      tween("Spoon", "rotation", 114.168, 0.5f),
      tween("Spoon", "position", {-4.32, -0.53, 0}, 0.5f),
      tween("Spoon", "rotation", 106.978, 0.5f),
      tween("Batter3", "alpha", 1, 1.5f),
      tween("BatterNew1", "alpha", 1, 1),
      tween("BatterNew8", "alpha", 1, 1),
      tween("Spoon", "rotation", 114.168, 0.5f),
      tween("Spoon", "position.x", 25, 0.5f),
      tween("TableCloth", "position.x", 30, 0.5f),
      tween("Bowl", "position.x", 30, 0.5f),
      tween("CupCakeTray", "scale", {0.8, 0.8, 0}, 0.5f),
      tween("CupCakeTray", "position", {0.25, -3.68, 0}, 0.5f),
      tween("Microwave", "position", {1.2, 0.43, 0}, 0.5f),
      // 15, 16: the door opens, the tray goes in, the door closes
      anim("Door", true),
      tween("CupCakeTray", "position", {0.169, 0.05, 0}, 0.8f),
      state("Door", "MicrowaveDoorClose"),
      tween("Microwave", "position.y", -1.75, 0.8f),
      // 17: the bake, timed by the stopwatch
      tween("StopWatch", "position", {-599, 200, 0}, 0.8f),
      tween("StopWatch", "position", {-599, 280, 0}, 0.8f),
      anim("CupCakeTray", true),
      tween("StopWatch/Ring", "fill", 0, 15),
      tween("StopWatch", "position", {-684, 1423, 0}, 0.5f),
      tween("Microwave", "position.y", 0.64, 0.5f),
      state("Door", "MicrowaveDoor"),
      invoke("Controller", "DoorDelay", 0.25f),
      tween("CupCakeTray", "position", {-1.031, -4.24, 0}, 0.5f),
      tween("Microwave", "position.x", -40, 0.5f),
      tween("CupCakeTray", "position.y", -2.63, 0.5f),
      tween("CupCakeTray", "scale", {1, 1, 0}, 0.5f),
      // 18: the stage comes in
      tween("CupCakeTray", "position.x", -38, 0.5f),
      tween("CupCake", "position", {-3.08, -4.53, 0}, 1),
      tween("SheetScroller", "position.y", -51, 1),
      anim("SheetScroller", true),
      anim("SheetScroller", false),
  };
}

// The decoration stage as groups: the child's taps may come while a choice's tweens still run, so each
// group is in order within itself.
std::vector<std::vector<StepRow>> decoration() {
  return {
      // 19: a paper case, and the cupcake squashes and comes back
      {tween("CupCake", "scale", {0.95, 0.95, 0}, 0.2f), tween("CupCake", "scale", {1, 1, 0}, 0.2f)},
      // 20, 21: a cream, then a topping, each squashing on its own
      {tween("CupCake/Cream", "scale.y", 0.95, 0.2f), tween("CupCake/Cream", "scale.y", 1, 0.2f),
       tween("CupCake/Decor", "scale.y", 0.95, 0.2f), tween("CupCake/Decor", "scale.y", 1, 0.2f)},
      // 22: the layers one after another, then the showcase
      {tween("SheetScroller", "position.y", -1300, 0.5f), tween("CreamScroller", "position.y", -51, 0.5f),
       anim("CreamScroller", true), invoke("Controller", "CreamAnimatorOff", 1.6f), anim("CreamScroller", false),
       tween("CreamScroller", "position.y", -1300, 0.5f), tween("SprinkleScroller", "position.y", -51, 0.5f),
       anim("SprinkleScroller", true), invoke("Controller", "SprinkleAnimatorOff", 1.6f),
       anim("SprinkleScroller", false), tween("SprinkleScroller", "position.y", -1300, 0.5f),
       tween("CupCake", "position", {0, -4.71, 0}, 0.5f), tween("CupCake", "scale", {1.35, 1.35, 0}, 0.5f),
       invoke("Controller", "LevelComplete", 3)},
  };
}

// What the child hears and sees besides the tweens, in step order, with the gaps each step fixes: a
// cover comes off with its sound, each pour streams for 2 s, each egg cracks 1.4 s after it reaches the bowl and drops
// 0.61 s later, the butter plops 3 s after it tips and again a second later, the mixer runs 5.1 s, each of the three
// spoonfuls drips for 1.5 s, the oven hums through the stopwatch's 15 s, and the fanfare comes 3 s after the showcase.
std::vector<StepRow> sounds() {
  return {
      sound("WrapperCutOut", "play"),
      sound("MilkSound", "play"),
      particles("MilkStream", "play"),
      after(2, particles("MilkStream", "stop")),
      after(1.3f, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      sound("WrapperCutOut", "play"),
      sound("FlourSound", "play"),
      particles("FlourStream", "play"),
      after(2, particles("FlourStream", "stop")),
      after(0.8f, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      anim("Egg1", true),
      after(1.4f, sound("EggSound1", "play")),
      after(0.61f, sound("EggSound2", "play")),
      after(1.3f, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      anim("Egg2", true),
      after(1.4f, sound("EggSound1", "play")),
      after(0.61f, sound("EggSound2", "play")),
      after(1.3f, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      sound("WrapperCutOut", "play"),
      sound("SugarSound", "play"),
      particles("SugarStream", "play"),
      after(2, particles("SugarStream", "stop")),
      after(0.8f, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      anim("ButterBowl", true),
      after(3, sound("ButterSound", "play")),
      after(1, sound("ButterSound", "play")),
      after(1.1f, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      sound("BlenderSound", "play"),
      vibration("start"),
      after(5.1f, vibration("stop")),
      sound("CupcakeBatterSound", "play"),
      sound("BatterToTraySound", "play"),
      particles("SpoonStream", "play"),
      after(1.5f, particles("SpoonStream", "stop")),
      after(1.5f, sound("BatterToTraySound", "play")),
      particles("SpoonStream", "play"),
      after(1.5f, particles("SpoonStream", "stop")),
      after(1.5f, sound("BatterToTraySound", "play")),
      particles("SpoonStream", "play"),
      after(1.5f, particles("SpoonStream", "stop")),
      after(1, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      sound("DoorOpen", "play"),
      sound("DoorClose", "play"),
      particles("Confetti", "play"),
      sound("ConfettiSound", "play"),
      sound("MicrowaveSound", "play", 16.6f),
      after(1.6f, sound("StopWatchSound", "play", 15)),
      after(15, sound("StopWatchSound", "stop")),
      sound("MicrowaveSound", "stop"),
      sound("MicrowaveBeep", "play"),
      after(1, sound("DoorOpen", "play")),
      after(0.25f, particles("Smoke", "play")),
      after(1, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      sound("DecorSheet", "play"),
      particles("Sparkle", "play"),
      sound("DecorCream", "play"),
      particles("ConfettiRain", "play"),
      after(3, sound("LevelCompleteSound", "play")),
  };
}

class CupcakeStepTable : public test::CupcakeFixture {};

TEST_F(CupcakeStepTable, TheSceneRunsEveryStepWithItsValuesInOrder) {
  test::StepTrace trace;
  startCupcake();
  // 23: the level-complete tap leads through the loading screen to the match-same minigame.
  ASSERT_TRUE(playUntil([&] { return engine->activeSceneIndex() == 2; }, 200)) << errorsText();
  EXPECT_EQ(game::LoadingScreen::count, 11);
  EXPECT_TRUE(trace.matches(preparation()));
  EXPECT_TRUE(trace.matches(sounds()));
  for (const auto& group : decoration()) EXPECT_TRUE(trace.matches(group));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
