// The milkshake's steps with their values, for both fruits, checked in order against the trace of the
// real scene as the autoplayer plays it from the fruit choice to the level-complete tap. Every tween,
// scheduled call, animator switch and sorting order the steps give is a row: changing any value in the
// code fails the test.
#include <string>
#include <vector>

#include "tests/scenes/milkshake_fixture.h"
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
using Rows = std::vector<StepRow>;
using Vec = std::vector<double>;

// Shared by the intro, strawberry and banana rows: the knife arrives here and comes back here
// between cuts, so a changed value moves the expected row in all three tables.
const Vec kKnifeRest{4.5, 0.28, 0};

// Lists the rows from the instruction board up to the knife's arrival. The fruit changes only the
// names of the plate and of the first piece; the positions and times are the same for both.
Rows intro(bool strawberry) {
  const std::string plate = strawberry ? "StrawberryPlate" : "BananaPlate";
  const std::string fruit = strawberry ? "Strawberry1" : "Banana1";
  // Several pairs name the same property twice because the motion overshoots and then settles: the
  // selection panel goes to y -155 and back to -71, its width to 1.4 and then 1.25, a plate's
  // height to 0.85 and then 0.9. The order within a pair matters, since swapped rows would
  // describe another motion. The fruit likewise takes two legs, first to y 2.84 and then down to
  // 0.53.
  return {
      tween("Instruction/Board", "position.y", 0, 0.5f),
      tween("Instruction/Board/Title", "scale", {1, 1, 0}, 0.5f),
      invoke("Controller", "InstructionRemove", 2.5f),
      tween("Instruction/Board", "position.y", -2000, 0.5f),
      tween("Selection/Panel", "position.y", -155, 0.5f),
      tween("Selection/Panel", "position.y", -71, 0.25f),
      tween("Selection/Panel", "scale.x", 1.4, 0.25f),
      tween("Selection/Panel", "scale.x", 1.25, 0.25f),
      // the fruit is chosen
      tween("FruitChoice/Selection", "position.y", -2500, 1),
      tween("CuttingBoard", "position", {1.89, -3.05, 0}, 0.5f),
      tween("CuttingBoard", "scale.x", 0.85, 0.2f),
      tween("CuttingBoard", "scale.x", 0.9, 0.2f),
      tween(plate, "position", {-4.48, -2.96, 0}, 0.5f),
      tween(plate, "scale.y", 0.85, 0.2f),
      tween(plate, "scale.y", 0.9, 0.2f),
      tween(fruit, "position", {6.95, 2.84, 0}, 0.5f),
      tween(fruit, "position", {6.95, 0.53, 0}, 0.5f),
      tween("Knife", "position", kKnifeRest, 0.5f),
  };
}

// Builds the rows of three berries, each cut in two drops of the knife. A berry gives 13 rows for
// the knife work, two sorting rows if it has them, four for its halves and one that leads on, so
// the berries add 18, 20 and 20 rows.
Rows strawberries() {
  // Holds only what differs from berry to berry: where the knife goes after halving, the sorting
  // order of the halves (0 means that no order row is expected) and where the two halves come to
  // rest.
  struct Table {
    Vec knifeReturn;
    int halvesOrder;
    Vec part1, part2;
  };
  // The halves are laid out down the board, with Part1 at y -1.991, -2.48 and -3.12. Part2 lies
  // 0.884 to the left of Part1 and 0.081 below it in each row, so moving one half means moving the
  // other. The third berry sends the knife away to x 25 instead of to its rest, as nothing is left
  // to cut.
  const Table table[3] = {{kKnifeRest, 0, {4.884, -1.991, 0}, {4, -2.072, 0}},
                          {kKnifeRest, 7, {4.884, -2.48, 0}, {4, -2.561, 0}},
                          {{25, 0.28, 0}, 8, {4.884, -3.12, 0}, {4, -3.201, 0}}};
  Rows rows;
  for (int i = 0; i < 3; ++i) {
    const std::string berry = "Strawberry" + std::to_string(i + 1);
    const Table& t = table[i];
    // Covers both drops, not just the leaf. The first six rows are the leaf's: the knife sweeps
    // from x 2.92 to 1.27, the leaf leaves to x 40 and the knife returns to rest. The other seven
    // are the halving: the knife turns, the berry's animator is switched on, the blade goes down
    // to y -4.41, comes back and straightens, and the animator is switched off.
    Rows leaf = {order(berry + "/Leaf", 16),
                 tween("Knife", "position", {2.92, -2.2, 0}, 0.5f),
                 tween("Knife", "position", {1.27, -2.2, 0}, 0.5f),
                 tween(berry + "/Leaf", "position", {1.63, -0.47, 0}, 0.5f),
                 tween(berry + "/Leaf", "position", {40, -0.47, 0}, 0.5f),
                 tween("Knife", "position", kKnifeRest, 0.5f),
                 tween("Knife", "position", {2.29, -2.327, 0}, 0.5f),
                 tween("Knife", "rotation", {0, 49.799, 0}, 0.5f),
                 anim(berry, true),
                 tween("Knife", "position.y", -4.41, 0.5f),
                 tween("Knife", "position", t.knifeReturn, 0.5f),
                 tween("Knife", "rotation", 0, 0.5f),
                 anim(berry, false)};
    rows.insert(rows.end(), leaf.begin(), leaf.end());
    // The first berry has 0 here and adds no order rows; the second and third expect 7 and 8, set
    // before their halves move.
    if (t.halvesOrder) {
      // The halves' names carry no berry number, unlike the leaf's, so only the place of these
      // rows in the sequence tells one berry's halves from another's.
      rows.push_back(order("Part1", t.halvesOrder));
      rows.push_back(order("Part2", t.halvesOrder));
    }
    Rows halves = {tween("Part1", "position", t.part1, 0.5f), tween("Part2", "position", t.part2, 0.5f),
                   tween("Part1", "scale", {0.8, 0.8, 0}, 0.5f), tween("Part2", "scale", {0.8, 0.8, 0}, 0.5f)};
    rows.insert(rows.end(), halves.begin(), halves.end());
    // The index starts at 0 and the names at 1, so i + 2 is the next berry: after Strawberry1 (i =
    // 0) comes Strawberry2. The last berry has no successor and schedules AfterCutting one second
    // ahead instead.
    if (i < 2)
      rows.push_back(tween("Strawberry" + std::to_string(i + 2), "position", {6.95, 0.53, 0}, 0.5f));
    else
      rows.push_back(invoke("Controller", "AfterCutting", 1));
  }
  return rows;
}

// Builds the rows of two bananas with three cuts each. A cut is five knife rows, and the second
// and third cuts add one slice row each, which makes 17 per banana before it is moved aside.
Rows bananas() {
  // Indexed by cut and shared by both bananas. The knife first goes above the cut at y -2.2 and
  // then straight down: cut 0 goes to (1.28, -2.2) and on to y -3.33.
  const double x[3] = {1.28, 2.211, 3.05}, y[3] = {-3.33, -3.546, -3.36};
  Rows rows;
  for (int b = 1; b <= 2; ++b) {
    const std::string banana = "Banana" + std::to_string(b);
    for (int c = 0; c < 3; ++c) {
      rows.push_back(tween("Knife", "rotation", {0, 48.398, 0}, 0.5f));
      rows.push_back(tween("Knife", "position", {x[c], -2.2, 0}, 0.5f));
      rows.push_back(tween("Knife", "position.y", y[c], 0.5f));
      // The slice rows sit between the knife's descent and its turn back. The first cut has none,
      // the second shifts Slice1, and the third changes the sorting order of Slice2.
      if (c == 1) rows.push_back(tween(banana + "/Slice1", "position.x", -0.634, 0.5f));
      // The two orders lie on either side of the 8 that Banana2's slices are given below:
      // Banana1's slice at 6 stays under them, and Banana2's own Slice2 ends at 9, above its other
      // slices.
      if (c == 2) rows.push_back(order(banana + "/Slice2", b == 1 ? 6 : 9));
      rows.push_back(tween("Knife", "rotation", 0, 0.5f));
      // Only the very last cut, the third of the second banana, sends the knife off to x 40; the
      // other five bring it back to rest for the next drop.
      rows.push_back(tween("Knife", "position", b == 2 && c == 2 ? Vec{40, 0.28, 0} : kKnifeRest, 0.5f));
    }
    rows.push_back(tween(banana, "scale", {0.7, 0.7, 0}, 0.5f));
    rows.push_back(tween(banana, "position", b == 1 ? Vec{9, 1.2, 0} : Vec{9.09, 0.53, 0}, 0.5f));
    // Only the first banana brings on another. Banana2's four slices get their new order before it
    // moves, and then it takes the same two legs as the first fruit in the intro.
    if (b == 1) {
      for (int s = 0; s < 4; ++s) rows.push_back(order("Banana2/Slice" + std::to_string(s), 8));
      rows.push_back(tween("Banana2", "position", {6.95, 2.84, 0}, 0.5f));
      rows.push_back(tween("Banana2", "position", {6.95, 0.53, 0}, 0.5f));
    }
  }
  rows.push_back(invoke("Controller", "AfterCutting", 1));
  return rows;
}

// From here both fruits follow one sequence. Apart from the object names, the fruit decides just
// three values: the AnimationDelay call (2.15 s or 2.3 s), the blender's animator state and the
// height the shake reaches in the glass (0.5 or 0.55).
Rows blendingAndPouring(bool strawberry) {
  const std::string plate = strawberry ? "StrawberryPlate" : "BananaPlate";
  // This is a separate object from the plate above: that one leaves to x -40 with the cutting
  // board's exit, and this one comes in and tips its pieces.
  const std::string cutPlate = strawberry ? "CutStrawberryPlate" : "CutBananaPlate";
  const std::string inGlass = strawberry ? "Glass/ShakeStrawberry" : "Glass/ShakeBanana";
  return {
      tween(plate, "position.x", -40, 0.5f),
      tween("CuttingBoard", "position.x", 40, 0.5f),
      tween("Blender", "position", {3.3, -2.66, 0}, 0.5f),
      tween("Blender", "scale.y", 0.95, 0.2f),
      tween("Blender", "scale.y", 1, 0.2f),
      tween(cutPlate, "position", {-3.19, -2.99, 0}, 0.5f),
      tween(cutPlate, "scale.y", 0.85, 0.2f),
      tween(cutPlate, "scale.y", 0.9, 0.2f),
      // the fruit tips into the jug
      anim(cutPlate, true),
      invoke("Controller", "SoundDelay", 0.45f),
      invoke("Controller", "AnimationDelay", strawberry ? 2.15f : 2.3f),
      anim(cutPlate, false),
      tween(cutPlate, "rotation", 0, 0.5f),
      tween(cutPlate, "position", {-40, 2.48, 0}, 0.5f),
      invoke("Controller", "AnimationCompleted", 0.5f),
      // milk
      tween("MilkRig/Milk", "position", {-3.55, -1.55, 0}, 0.5f),
      tween("MilkRig/Milk", "scale.y", 0.95, 0.2f),
      tween("MilkRig/Milk", "scale.y", 1, 0.2f),
      tween("MilkRig/Milk", "position", {0.67, 2.93, 0}, 0.5f),
      tween("MilkRig/Milk", "rotation", -53.12, 0.5f),
      order("MilkRig/Milk", 23),
      tween("Jug/Milk", "alpha", 1, 2),
      order("MilkRig/Milk", 30),
      tween("MilkRig/Milk", "rotation", 0, 0.5f),
      tween("MilkRig/Milk", "position", {-42.54, 0.3, 0}, 0.5f),
      tween("SugarBowl", "position", {-3.47, -2.7, 0}, 0.5f),
      tween("Spoon", "position", {-4.3, 2.46, 0}, 0.5f),
      // sugar
      order("Spoon", 45),
      order("Spoon", 35),
      tween("Spoon", "position", {-4.69, -0.73, -0.11}, 0.5f),
      tween("Spoon", "rotation", {0, -196.632, 60.541}, 0.7f),
      tween("Spoon", "rotation", {-16.493, -195.696, -7.264}, 0.7f),
      tween("Spoon", "position", {-4.3, 2.46, 0}, 0.5f),
      order("Spoon", 45),
      order("Spoon/Sugar", 47),
      order("Spoon", 35),
      order("Jug/Front", 50),
      tween("Spoon", "position", {1.701092, 2.994779, 0}, 0.5f),
      tween("Spoon", "rotation", {-8.224, -201.142, 17.729}, 0.5f),
      tween("Spoon/Sugar", "scale.y", 0, 1),
      tween("Spoon", "position.x", -40, 0.5f),
      tween("SugarBowl", "position.x", -40, 0.5f),
      tween("Blender", "position", {0, -2.66, 0}, 0.5f),
      tween("Blender", "scale", {1.2, 1.2, 0}, 0.5f),
      tween("BlenderCap", "position", {0, 3.07, 0}, 0.5f),
      tween("BlenderCap", "scale.y", 1.1, 0.2f),
      tween("BlenderCap", "scale.y", 1.2, 0.2f),
      // blending
      anim("Blender", true),
      state("Blender", strawberry ? "BlenderStrawberry" : "BlenderBanana"),
      invoke("Controller", "FruitsBlended", 4.25f),
      anim("Blender", false),
      tween("BlenderCap", "scale.y", 1.1, 0.2f),
      tween("BlenderCap", "scale.y", 1.2, 0.2f),
      tween("BlenderCap", "position", {0, 15, 0}, 0.5f),
      tween("Blender", "position", {40, -2.66, 0}, 0.5f),
      tween("Jug", "position", {3.3, -1.77, 0}, 0.5f),
      tween("Glass", "position", {-3.3, -1.6, 0}, 0.8f),
      tween("Glass", "scale.y", 0.95, 0.2f),
      tween("Glass", "scale.y", 1, 0.2f),
      // pouring
      tween("Jug", "position", {-0.8809289, 1.306486, 0}, 0.5f),
      tween("Jug", "rotation", 39.437, 0.5f),
      tween(inGlass, "position.y", strawberry ? 0.5 : 0.55, 2),
      tween("Jug", "rotation", 0, 0.5f),
      tween("Jug", "position", {30, -2.1, 0}, 0.5f),
      tween("Glass", "position", {-0.14, -1.18, 0}, 0.5f),
      tween("Glass", "scale", {1.2, 1.2, 0}, 0.5f),
      invoke("Controller", "DecorScene", 1.5f),
  };
}

// Three strips take turns: each slides up to y -51, runs its animator until a call 2.1 s later
// switches it off, and leaves to y -1300 after a choice. The straw and cream rows include a squash
// of two tweens, while the sticker has none. The straw settles at (1, 0.95, 0) and the cream at
// (1, 1, 1), so their last rows are not interchangeable.
Rows decoration() {
  return {
      tween("Glass", "position", {-3.71, -1.18, 0}, 0.5f),
      tween("StrawScroller", "position.y", -51, 1),
      anim("StrawScroller", true),
      invoke("Controller", "StrawAnimOff", 2.1f),
      anim("StrawScroller", false),
      tween("Glass/Straw", "scale", {0.95, 0.95, 0}, 0.2f),
      tween("Glass/Straw", "scale", {1, 0.95, 0}, 0.2f),
      tween("StrawScroller", "position.y", -1300, 0.5f),
      tween("CreamScroller", "position.y", -51, 0.5f),
      anim("CreamScroller", true),
      invoke("Controller", "CreamAnimOff", 2.1f),
      anim("CreamScroller", false),
      tween("Glass/Cream", "scale.y", 0.95, 0.2f),
      tween("Glass/Cream", "scale", {1, 1, 1}, 0.2f),
      tween("CreamScroller", "position.y", -1300, 0.5f),
      tween("StickerScroller", "position.y", -51, 0.5f),
      anim("StickerScroller", true),
      invoke("Controller", "StickerAnimOff", 2.1f),
      anim("StickerScroller", false),
      tween("StickerScroller", "position.y", -1300, 0.5f),
      tween("Glass", "position", {-0.14, -1.18, 0}, 0.5f),
      tween("Glass", "scale", {1.2, 1.2, 0}, 0.5f),
      invoke("Controller", "LevelComplete", 3),
  };
}

// What the child hears and sees besides the tweens, in step order: the fruit chosen; six cuts and their
// celebration; the fruit drops into the blender 0.45 s after its plate tips; the milk streams
// 2 s, the sugar 1 s; the blender's switch clicks and it runs 4.25 s; the shake streams 2 s into the
// glass; each choice sparkles with its layer's sound, and the fanfare comes 3 s after the showcase.
std::vector<StepRow> sounds(bool strawberry) {
  std::vector<StepRow> rows = {sound("FruitSelection", "play")};
  // Six holds for both fruits: three strawberries with two drops each, or two bananas with three
  // cuts each.
  for (int cut = 0; cut < 6; ++cut) rows.push_back(sound("Knife", "play"));
  rows.push_back(particles("Confetti", "play"));
  // The animator row repeats one from the blending rows, so that the 0.45 s drop sound has the
  // tipping plate before it. The delays agree with rows of the other tables and must change with
  // them: 0.45 s is also the SoundDelay call, 4.25 s FruitsBlended and 3 s LevelComplete.
  for (StepRow r : {anim(strawberry ? "CutStrawberryPlate" : "CutBananaPlate", true),
                    after(0.45f, sound("FruitInBlender", "play")),
                    sound("Milk", "play"),
                    particles("MilkStream", "play"),
                    after(2, particles("MilkStream", "stop")),
                    sound("SugarInSpoon", "play"),
                    sound("SugarInBlender", "play"),
                    particles("SugarStream", "play"),
                    after(1, particles("SugarStream", "stop")),
                    sound("BlenderButton", "play"),
                    sound("Blender", "play", 4.25f),
                    vibration("start"),
                    after(4.25f, sound("Blender", "stop")),
                    sound("BlenderButton", "play"),
                    sound("ShakePouring", "play"),
                    particles(strawberry ? "StrawberryStream" : "BananaStream", "play"),
                    after(2, particles(strawberry ? "StrawberryStream" : "BananaStream", "stop")),
                    sound("DecorStraw", "play"),
                    particles("Sparkle", "play"),
                    sound("DecorCream", "play"),
                    particles("Sparkle", "play"),
                    sound("DecorSticker", "play"),
                    particles("Sparkle", "play"),
                    particles("ConfettiRain", "play"),
                    after(3, sound("LevelComplete", "play"))})
    rows.push_back(r);
  return rows;
}

// The parameter is true for the strawberry and false for the banana, the same meaning as the flag
// the row builders take.
class MilkShakeStepTable : public test::MilkShakeFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(MilkShakeStepTable, TheSceneRunsEveryStepWithItsValuesInOrder) {
  const bool strawberry = GetParam();
  // Created before the scene starts, because the first expected rows come from the instruction
  // board, ahead of the fruit choice.
  test::StepTrace trace;
  startWith(strawberry ? Strawberry : Banana);
  // An assertion rather than an expectation: if the run never reaches scene 2, the tables would
  // only report rows that were never played.
  ASSERT_TRUE(playUntil([&] { return engine->activeSceneIndex() == 2; }, 200)) << errorsText();
  // The tables are checked with expectations, so a mismatch in one still lets the others report.
  // The first four follow the scene from start to end; the sounds table covers that whole stretch
  // again from the fruit choice on.
  EXPECT_TRUE(trace.matches(intro(strawberry)));
  EXPECT_TRUE(trace.matches(strawberry ? strawberries() : bananas()));
  EXPECT_TRUE(trace.matches(blendingAndPouring(strawberry)));
  EXPECT_TRUE(trace.matches(decoration()));
  EXPECT_TRUE(trace.matches(sounds(strawberry)));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// The last argument names the two runs after their fruit, so a failure shows Strawberry or Banana
// instead of an index.
INSTANTIATE_TEST_SUITE_P(BothFruits, MilkShakeStepTable, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Strawberry" : "Banana"; });

}  // namespace
