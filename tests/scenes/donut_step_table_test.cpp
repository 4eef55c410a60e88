// The donut batter's and the donut dough's steps with their values, checked in order against the trace of
// the real scenes as the autoplayer plays them. Every tween, scheduled call, animator switch and sorting
// order of the two scenes is a row: changing any value in their code fails the test.
#include "app/loading_screen.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_play.h"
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

// A pack poured into the bowl: brought in (with its squash), its cover taken off, pressed, poured, gone.
std::vector<StepRow> batterRows() {
  return {
      // the instruction board, then the place mat and the bowl
      tween("Instruction/Board", "position.y", 0, 0.5f),
      tween("Instruction/Board/Title", "scale", {1, 1, 0}, 0.5f),
      invoke("Controller", "InstructionRemove", 2.5f),
      tween("Instruction/Board", "position.y", -2000, 0.5f),
      tween("TableCloth", "position.y", -2.8, 0.5f),
      tween("TableCloth", "scale.y", 0.8, 0.5f),
      tween("Bowl", "position", {-2.89, -0.06, 0}, 0.5f),
      tween("Bowl", "scale.y", 1, 0.2f),
      tween("Bowl", "scale.y", 0.85, 0.2f),
      tween("Bowl", "scale.y", 1, 0.2f),
      // milk
      tween("Milk", "position", {4.35, -1.16, 0}, 0.5f),
      tween("Milk", "scale.y", 0.85, 0.2f),
      tween("Milk", "scale.y", 1, 0.2f),
      tween("MilkCover", "position", {1.45, -2.26, 0}, 0.5f),
      order("Milk", 19),
      tween("Milk", "position", {-0.67, 2.55, 0}, 0.5f),
      order("Milk", 13),
      tween("Milk", "rotation", -15.786, 0.5f),
      tween("BowlMilk", "alpha", 1, 2.2f),
      tween("Milk", "rotation", -89, 0.5f),
      tween("MilkCover", "position.x", 40, 0.5f),
      tween("Milk", "position", {15.05, -1.07, 0}, 0.5f),
      // yeast
      tween("Yeast", "position", {4.35, -1.16, 0}, 0.5f),
      tween("Yeast", "scale.y", 0.85, 0.2f),
      tween("Yeast", "scale.y", 1, 0.2f),
      tween("YeastCover", "position", {1.45, -2.26, 0}, 0.5f),
      order("Yeast", 19),
      order("Yeast", 20),
      tween("Yeast", "position", {-2.34, 3.02, 0}, 0.5f),
      tween("Yeast", "rotation", 9.104, 0.5f),
      tween("BowlYeast", "alpha", 1, 2.5f),
      tween("Yeast", "rotation", -65.517, 0.5f),
      tween("YeastCover", "position.x", 40, 0.5f),
      tween("Yeast", "position", {21.6, -1.3, 0}, 0.5f),
      // flour
      tween("Flour", "position", {4, -2.1, 0}, 0.5f),
      tween("FlourCover", "position", {1.18, -2.29, 0}, 0.5f),
      order("Flour", 25),
      order("Flour", 20),
      tween("Flour", "position", {0.27, 2.65, 0}, 0.5f),
      tween("Flour", "rotation", -5.163, 0.5f),
      tween("BowlFlour", "alpha", 1, 2.5f),
      tween("Flour", "rotation", -87.084, 0.5f),
      tween("FlourCover", "position.x", 40, 0.5f),
      tween("Flour", "position", {26.51, -0.95, 0}, 0.5f),
      // butter
      tween("ButterBowl", "position", {3.69, -2.28, 0}, 0.5f),
      anim("ButterBowl", true),
      invoke("Controller", "ButterDelay", 4.25f),
      anim("ButterBowl", false),
      tween("ButterBowl", "rotation", 0, 0.5f),
      tween("ButterBowl", "position", {20, -2.28, 0}, 0.5f),
      // sugar
      tween("Sugar", "position", {4.2, -1.32, 0}, 0.5f),
      tween("Sugar", "scale.y", 0.85, 0.2f),
      tween("Sugar", "scale.y", 1, 0.2f),
      tween("SugarCover", "position", {0.54, -2.04, 0}, 0.5f),
      order("Sugar", 20),
      tween("Sugar", "position", {-0.73, 2.32, 0}, 0.5f),
      tween("Sugar", "rotation", -4.198, 0.5f),
      tween("SugarPiece1", "alpha", 1, 2),
      tween("Sugar", "rotation", -75.178, 0.5f),
      tween("SugarCover", "position.x", 40, 0.5f),
      tween("Sugar", "position", {16.78, -1.32, 0}, 0.5f),
      // the hand blender
      tween("Blender", "position", {4.56, -0.7, 0}, 0.5f),
      tween("Blender", "scale.y", 0.95, 0.2f),
      tween("Blender", "scale.y", 1, 0.2f),
      tween("Blender", "position", {-2.71, 2.25, 0}, 0.5f),
      order("Blender/Shaft", 1),
      order("Blender/Blade", 2),
      tween("Blender", "rotation", 0, 0.5f),
      tween("Blender", "position", {-2.71, 1.38, 0}, 0.5f),
      anim("Blender", true),
      anim("Bowl", true),
      invoke("Controller", "BlendDelay", 5),
      anim("Blender", false),
      tween("Blender", "position.y", 3.2, 0.5f),
      order("Blender/Shaft", 22),
      order("Blender/Blade", 23),
      tween("Blender", "position.x", 40, 0.5f),
      anim("Bowl", false),
      tween("TableCloth", "position.x", 0.5, 0.5f),
      tween("Bowl", "position.x", 0.42, 0.5f),
      // cling film, then the dough rises for the stopwatch's 10 s
      tween("WrapHolder", "position", {-5.5, 0, 0}, 0.5f),
      tween("WrapHolder", "rotation", -14.712, 0.5f),
      tween("WrapHolder", "position.x", 4.04, 1.5f),
      tween("BowlWrap", "alpha", 1, 1.5f),
      tween("WrapHolder", "rotation", 0, 0.5f),
      tween("WrapHolder", "position.x", 40, 0.5f),
      tween("Hud/StopWatch", "position", {-599, 200, 0}, 0.8f),
      tween("Hud/StopWatch", "position", {-599, 280, 0}, 0.8f),
      anim("Bowl", true),
      state("Bowl", "DoughSwell"),
      tween("Hud/StopWatch/Ring", "fill", 0, 10),
      tween("Hud/StopWatch", "position", {-684, 1423, 0}, 0.5f),
      invoke("Controller", "DoughSceneChange", 1.5f),
  };
}

std::vector<StepRow> doughRows() {
  std::vector<StepRow> rows = {
      tween("Roller", "position", {0, -3.64, 0}, 0.5f),
      tween("Roller", "scale.y", 0.95, 0.2f),
      tween("Roller", "scale.y", 1, 0.2f),
      // the rolling is full: the pin bounces off, the dough moves aside, the tray and the cutter come
      tween("Roller", "worldPosition.x", 15, 0.5f),
      tween("Roller", "position.x", 40, 0.5f),
      tween("DoughTray", "position.x", -2.47, 0.5f),
      tween("Dough", "position.x", -2.47, 0.5f),
      tween("DonutTray", "position", {4.48, -1.28, 0}, 0.5f),
      tween("DonutCutter", "position", {3.69, 0, 0}, 0.5f),
      tween("DonutCutter", "scale.y", 1, 0.2f),
      tween("DonutCutter", "scale.y", 0.95, 0.2f),
      tween("DonutCutter", "scale.y", 1.06, 0.2f),
  };
  const float cuts[4][4] = {{-4.18f, 0.57f, 5.45f, -2.61f},
                            {-1, 0.48f, 3.337f, -2.61f},
                            {-4.01f, -2.751f, 5.45f, -0.05f},
                            {-1.007f, -2.724f, 3.337f, -0.05f}};
  for (int k = 0; k < 4; ++k) {
    const std::string donut = "Donut" + std::to_string(k);
    for (StepRow r : {tween("DonutCutter", "position", {cuts[k][0], cuts[k][1], 0}, 0.5f),
                      tween("DonutCutter", "rotation", -32, 0.5f), tween("DonutCutter", "rotation", 0, 0.5f),
                      tween("DonutCutter", "position", {cuts[k][2], cuts[k][3], 0}, 0.5f),
                      tween(donut, "scale.y", 0.78, 0.2f), tween(donut, "scale", {0.82, 0.82, 0}, 1)})
      rows.push_back(r);
    if (k < 3) rows.push_back(tween("DonutCutter", "position", {3.69, 0, 0}, 0.5f));
  }
  for (StepRow r : {tween("DonutCutter", "position", {3.34, 8, 0}, 0.5f), tween("DoughTray", "position.x", -40, 0.5f),
                    tween("Dough", "position.x", -40, 0.5f), tween("DonutTray", "position.x", 0, 0.5f),
                    tween("DonutTray", "rotation", -90, 0.5f), tween("DonutTray", "scale", {1.5, 1.5, 0}, 0.5f)})
    rows.push_back(r);
  return rows;
}

// What the child hears and sees besides the tweens, in step order, with the gaps the steps fix: each
// cover comes off with fireworks; the milk streams 2.2 s, the yeast and the flour (with the yeast's
// sound) 2.5 s, the sugar 2 s; the butter plops 3.25 s after its bowl tips and again 0.7 s later; the
// hand blender runs 5 s; the dough rises under the stopwatch's 10 s; then the roller rumbles while it
// rolls and the cutter cuts four times.
std::vector<StepRow> sounds() {
  return {
      sound("WrapperCutOff", "play"),
      particles("Fireworks", "play"),
      sound("MilkSound", "play"),
      particles("MilkStream", "play"),
      after(2.2f, particles("MilkStream", "stop")),
      after(1, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      particles("Fireworks", "play"),
      sound("WrapperCutOff", "play"),
      sound("YeastSound", "play"),
      particles("YeastStream", "play"),
      after(2.5f, particles("YeastStream", "stop")),
      particles("Confetti", "play"),
      sound("ConfettiSound", "play"),
      particles("Fireworks", "play"),
      sound("WrapperCutOff", "play"),
      sound("YeastSound", "play"),
      particles("FlourStream", "play"),
      after(2.5f, particles("FlourStream", "stop")),
      particles("Confetti", "play"),
      sound("ConfettiSound", "play"),
      anim("ButterBowl", true),
      after(3.25f, sound("ButterSound", "play")),
      after(0.7f, sound("ButterSound", "play")),
      particles("Confetti", "play"),
      sound("ConfettiSound", "play"),
      particles("Fireworks", "play"),
      sound("WrapperCutOff", "play"),
      sound("SugarSound", "play"),
      particles("SugarStream", "play"),
      after(2, particles("SugarStream", "stop")),
      after(0.5f, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      particles("Confetti", "play"),
      sound("ConfettiSound", "play"),
      sound("BlenderSound", "play"),
      vibration("start"),
      after(5, vibration("stop")),
      sound("WrapSound", "play"),
      after(1.5f, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      sound("StopWatchSound", "play", 10),
      after(10, sound("StopWatchSound", "stop")),
      after(2, sound("NextButtonSound", "play")),
      // the dough
      sound("Roller", "play"),
      sound("Roller", "stop"),
      particles("Confetti", "play"),
      sound("ConfettiSound", "play"),
      sound("CutterSound", "play"),
      after(3.2f, particles("Confetti", "play")),
      sound("CutterSound", "play"),
      after(3.2f, particles("Confetti", "play")),
      sound("CutterSound", "play"),
      after(3.2f, particles("Confetti", "play")),
      sound("CutterSound", "play"),
      after(5.2f, particles("Confetti", "play")),
      sound("ConfettiSound", "play"),
      sound("NextButtonSound", "play"),
  };
}

class DonutStepTable : public test::GameFixture {};

TEST_F(DonutStepTable, BatterAndDoughRunEveryStepWithItsValuesInOrder) {
  test::StepTrace trace;
  startAt(5);
  ASSERT_TRUE(runUntilScene(5));
  test::ScenePlay play(*engine, [this] { frames(1); });
  ASSERT_TRUE(play.playUntil([&] { return engine->activeSceneIndex() == 6; }, 150)) << errorsText();
  EXPECT_TRUE(trace.matches(batterRows()));
  size_t batterEvents = trace.events().size();
  ASSERT_TRUE(play.playUntil([&] { return engine->activeSceneIndex() == 2; }, 120)) << errorsText();
  EXPECT_EQ(game::LoadingScreen::count, 7);
  EXPECT_TRUE(trace.matches(doughRows()));
  EXPECT_TRUE(trace.matches(sounds()));
  EXPECT_GT(trace.events().size(), batterEvents);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
