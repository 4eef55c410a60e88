/*
 * Runs a spot-the-difference scene that holds two puzzles and shows one per visit, chosen by
 * puzzleCounter. The start sets up sound and time, shows the puzzle and plays the introduction as
 * a script. A tap on a spot arrives through the method table and ends in spotFound, which marks
 * it, counts it and schedules two checks by name: one brings up the skip button, the other ends
 * the level at three spots. Both ways out write puzzleCounter for the next visit, and leaving_
 * lets only one of them act.
 */
#include "minigames/find_difference/minigame_differnce.h"

#include <utility>

#include "base/bg_sound_controller.h"
#include "base/my_button.h"
#include "base/sound_manager.h"
#include "base/story.h"
#include "engine/components/colliders.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/scheduler.h"
#include "kit/recipe_frame.h"
#include "kit/script.h"

namespace game {

namespace {

constexpr float kPopUpShownY = 0;
constexpr float kPopUpAwayY = -1107;
// Fewer than either puzzle holds: the first has six spot fields and the second seven, so a level
// ends with some spots still unfound.
constexpr int kSpotsToComplete = 3;

}  // namespace

// The strings are the names the scene's data is matched by, so renaming a member is harmless but
// changing a string breaks its binding. Progress stars and their found picture are optional;
// spotFound copes with having neither.
void MinigameDiffernce::bindFields(eng::FieldBinder& b) {
  const std::pair<const char*, eng::ObjectRef*> objects[] = {{"puzzle1", &puzzle1},
                                                             {"puzzle2", &puzzle2},
                                                             {"puzzle1Differnce1", &puzzle1Differnce1},
                                                             {"puzzle1Differnce2", &puzzle1Differnce2},
                                                             {"puzzle1Differnce3", &puzzle1Differnce3},
                                                             {"puzzle1Differnce4", &puzzle1Differnce4},
                                                             {"puzzle1Differnce5", &puzzle1Differnce5},
                                                             {"puzzle1Differnce6", &puzzle1Differnce6},
                                                             {"puzzle2Differnce1", &puzzle2Differnce1},
                                                             {"puzzle2Differnce2", &puzzle2Differnce2},
                                                             {"puzzle2Differnce3", &puzzle2Differnce3},
                                                             {"puzzle2Differnce4", &puzzle2Differnce4},
                                                             {"puzzle2Differnce5", &puzzle2Differnce5},
                                                             {"puzzle2Differnce6", &puzzle2Differnce6},
                                                             {"puzzle2Differnce7", &puzzle2Differnce7},
                                                             {"instructionPopUp", &instructionPopUp},
                                                             {"starHolder", &starHolder},
                                                             {"nextButton", &nextButton},
                                                             {"levelCompletePanel", &levelCompletePanel}};
  for (auto [name, field] : objects) b.object(name, *field);
  b.component("skipButton", skipButton);
  b.objects("allCircles", allCircles);
  b.objects("progressStars", progressStars, eng::FieldBinder::Optional);
  b.sprite("starFound", starFound, eng::FieldBinder::Optional);
  b.component("firework", firework);
  const std::pair<const char*, eng::Ref<eng::AudioSource>*> sounds[] = {{"differnceSound", &differnceSound},
                                                                        {"levelCompleteSound", &levelCompleteSound},
                                                                        {"normalButtonSound", &normalButtonSound},
                                                                        {"bgRemoveSound", &bgRemoveSound},
                                                                        {"bgSound", &bgSound}};
  for (auto [name, field] : sounds) b.component(name, *field);
}

// Operations that can be called by name. SkipButtonCheck and LevelComplete must stay listed under
// these exact strings, because spotFound schedules them that way. The table is built on the first
// call and shared by all instances, so it holds member pointers and nothing of one object.
const eng::MethodTable* MinigameDiffernce::methods() const {
  static const eng::MethodTable t = [] {
    using S = MinigameDiffernce;
    eng::MethodTable m;
    m.add("OnClick_Differnce1", &S::OnClick_Differnce1);
    m.add("OnClick_Differnce2", &S::OnClick_Differnce2);
    m.add("OnClick_Differnce3", &S::OnClick_Differnce3);
    m.add("OnClick_Differnce4", &S::OnClick_Differnce4);
    m.add("OnClick_Differnce5New", &S::OnClick_Differnce5New);
    m.add("OnClick_Differnce6New", &S::OnClick_Differnce6New);
    m.add("OnClick_Differnce5", &S::OnClick_Differnce5);
    m.add("OnClick_Differnce6", &S::OnClick_Differnce6);
    m.add("OnClick_Differnce7", &S::OnClick_Differnce7);
    m.add("OnClick_Differnce8", &S::OnClick_Differnce8);
    m.add("OnClick_Differnce9", &S::OnClick_Differnce9);
    m.add("OnClick_Differnce10", &S::OnClick_Differnce10);
    m.add("OnClick_Differnce11", &S::OnClick_Differnce11);
    m.add("OnClick_NextButton", &S::OnClick_NextButton);
    m.add("OnTap", &S::OnTap);
    m.add("SkipButtonCheck", &S::SkipButtonCheck);
    m.add("LevelComplete", &S::LevelComplete);
    return m;
  }();
  return &t;
}

// ---------------------------------------------------------------- start and introduction

void MinigameDiffernce::start() {
  kit::liftListenerPause(engine());
  // The introduction's waits run in scaled time, so with a time scale left at zero it would never
  // get past the first of them.
  engine().setTimeScale(1);
  // The minigame's tune and its start sound go with the music switch, not the sound switch.
  BgSoundController::playSceneTune(engine(), bgSound, bgRemoveSound);
  kit::setActive(puzzle1, puzzleCounter == 0);
  kit::setActive(puzzle2, puzzleCounter == 1);
  introduction();
}

// The instruction drops in and leaves, the stars pop in, then the pictures; the next button comes last.
void MinigameDiffernce::introduction() {
  eng::ObjectRef puzzle = puzzleCounter != 0 ? puzzle2 : puzzle1;
  // About 4.9 seconds in all: 0.5 in, 2.5 to read, 0.5 out, 0.9 for the stars and 0.5 for the
  // picture. The way out is started rather than waited for, so the 0.5 wait after it covers the
  // same time; change the two together.
  kit::script(*this, "Introduction")
      .moveY(instructionPopUp, kPopUpShownY, 0.5f)
      .wait(2.5f)
      .start(kit::MoveY(instructionPopUp, kPopUpAwayY, 0.5f))
      .wait(0.5f)
      .call([this] { kit::enableAnimator(starHolder, true); })
      .wait(0.9f)
      .call([this, puzzle] {
        kit::enableAnimator(starHolder, false);
        kit::enableAnimator(puzzle, true);
      })
      .wait(0.5f)
      .call([this] { kit::setActive(nextButton, true); });
}

// ---------------------------------------------------------------- finding the spots

void MinigameDiffernce::OnClick_Differnce1() { spotFound(puzzle1Differnce1); }
void MinigameDiffernce::OnClick_Differnce2() { spotFound(puzzle1Differnce2); }
void MinigameDiffernce::OnClick_Differnce3() { spotFound(puzzle1Differnce3); }
void MinigameDiffernce::OnClick_Differnce4() { spotFound(puzzle1Differnce4); }
// The suffix keeps this name apart from the plain OnClick_Differnce5, which belongs to the second
// puzzle.
void MinigameDiffernce::OnClick_Differnce5New() { spotFound(puzzle1Differnce5); }
void MinigameDiffernce::OnClick_Differnce6New() { spotFound(puzzle1Differnce6); }
// From here on the spots are the second puzzle's, and the method's number runs four ahead of the
// field's: 5 goes to its spot 1 and 11 to its spot 7.
void MinigameDiffernce::OnClick_Differnce5() { spotFound(puzzle2Differnce1); }
void MinigameDiffernce::OnClick_Differnce6() { spotFound(puzzle2Differnce2); }
void MinigameDiffernce::OnClick_Differnce7() { spotFound(puzzle2Differnce3); }
void MinigameDiffernce::OnClick_Differnce8() { spotFound(puzzle2Differnce4); }
void MinigameDiffernce::OnClick_Differnce9() { spotFound(puzzle2Differnce5); }
void MinigameDiffernce::OnClick_Differnce10() { spotFound(puzzle2Differnce6); }
void MinigameDiffernce::OnClick_Differnce11() { spotFound(puzzle2Differnce7); }

// Takes one press on a spot. A spot that is unbound or gone returns before anything is counted.
// The spot's first two children must be its rings, since they are switched on by position and not
// by name.
void MinigameDiffernce::spotFound(eng::ObjectRef spot) {
  eng::SceneObject* s = spot.get();
  if (!s) return;
  // Found once only: with its colliders and tap button off the spot takes no more presses.
  for (auto& c : s->components())
    if (dynamic_cast<eng::BoxCollider*>(c.get()) || dynamic_cast<MyButton*>(c.get())) c->setEnabled(false);
  // The marks: a ring on each picture.
  for (size_t i = 0; i < 2 && i < s->children().size(); ++i)
    if (eng::SceneObject* mark = engine().resolve(s->children()[i])) mark->setActive(true);
  kit::play(firework);
  kit::play(differnceSound);
  // Each spot schedules its own pair of checks. They read the count when they run, 1.5 seconds
  // later, so the increment below is already in it.
  engine().scheduler().invoke(*this, "SkipButtonCheck", 1.5f);
  engine().scheduler().invoke(*this, "LevelComplete", 1.5f);
  ++differnceCounter;
  // The first spot lights star 0, the third star 2. Spots beyond the number of stars still count
  // but light nothing, and a negative picture id leaves the stars as they are.
  if (differnceCounter >= 1 && static_cast<size_t>(differnceCounter) <= progressStars.size() && starFound >= 0)
    if (eng::SceneObject* star = progressStars[static_cast<size_t>(differnceCounter - 1)].get())
      if (auto* image = star->get<eng::Image>()) image->sprite = starFound;
}

void MinigameDiffernce::SkipButtonCheck() {
  // Runs again after each further spot, which changes nothing once the button is showing.
  if (differnceCounter > 0)
    if (eng::Button* skip = skipButton.get()) skip->object().setActive(true);
}

// The panel shows once, at the first check that finds the puzzle complete. A child who finds a fourth
// spot before the third one's check still gets the celebration (the count has passed three by then).
void MinigameDiffernce::LevelComplete() {
  if (puzzleCounter != 0 && puzzleCounter != 1) return;
  // With the third spot found at 0 s and the fourth at 1 s, the check at 1.5 s sees a count of 4
  // and shows the panel; the one at 2.5 s is turned back by the flag.
  if (differnceCounter < kSpotsToComplete || levelCompleteShown_) return;
  levelCompleteShown_ = true;
  kit::setActive(nextButton, false);
  for (eng::ObjectRef circle : allCircles) kit::setActive(circle, false);
  kit::play(levelCompleteSound);
  kit::setActive(levelCompletePanel, true);
}

// ---------------------------------------------------------------- leaving

// The game's music comes back and the minigame's stops.
void MinigameDiffernce::leaveMusic() {
  BgSoundController::stopSceneTune(engine());
  kit::play(normalButtonSound);
}

// Only the first way out taken counts: the skip and the next button let go in the same frame would
// otherwise both act, the second undoing the first.
void MinigameDiffernce::OnTap() {
  // The flag is shared with OnClick_NextButton and is not cleared here, so a second press can't
  // load again or overwrite the counter.
  if (leaving_) return;
  leaving_ = true;
  leaveMusic();
  // The load takes effect after this frame, so the counter written next is what the next visit reads.
  if (puzzleCounter != 0) {
    eng::Log::info("load next scene");
    goToNext(engine());
    puzzleCounter = 0;
  } else {
    eng::Log::info("load same scene");
    // Leaving the first puzzle this way reloads the same scene with the counter at 1, so the next
    // start shows puzzle2. From there the branch above moves on and puts the counter back to 0.
    goThrough(engine(), scene::MiniGameDifference);
    puzzleCounter = 1;
  }
}

// Unlike OnTap, this moves on from either puzzle, so pressed during the first one it passes over
// the second.
void MinigameDiffernce::OnClick_NextButton() {
  if (leaving_) return;
  leaving_ = true;
  leaveMusic();
  goToNext(engine());
  // Back to 0, so a later visit begins with the first puzzle again.
  puzzleCounter = 0;
}

}  // namespace game
