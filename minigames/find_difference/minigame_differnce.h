#pragma once
// Scene 10: find the difference. Two pictures side by side; the child taps the spots where they
// differ. Each found spot is ringed on both pictures and celebrated with a firework; three found spots
// complete the puzzle. The scene is visited twice: puzzle 1 (six spots) first, and its completion
// reloads the scene with puzzle 2 (seven spots), whose completion goes on to the milkshake. The next
// button leaves for the milkshake at any time. The minigame plays its own music instead of the game's.
#include <vector>

#include "base/run_state.h"
#include "engine/components/audio_source.h"
#include "engine/components/particle_system.h"
#include "engine/components/ui_elements.h"
#include "engine/core/component.h"

namespace game {

class MinigameDiffernce : public eng::Component {
 public:
  // Which puzzle the scene shows: 0 the first, 1 the second. Kept for the process, never stored.
  static inline int& puzzleCounter = theRun.differenceRound;

  // Spots found in the puzzle on show.
  int differnceCounter = 0;

  // --- the two picture pairs and their spots (each spot: a tap button, box colliders, two marks)
  eng::ObjectRef puzzle1, puzzle2;
  eng::ObjectRef puzzle1Differnce1, puzzle1Differnce2, puzzle1Differnce3, puzzle1Differnce4, puzzle1Differnce5,
      puzzle1Differnce6;
  eng::ObjectRef puzzle2Differnce1, puzzle2Differnce2, puzzle2Differnce3, puzzle2Differnce4, puzzle2Differnce5,
      puzzle2Differnce6, puzzle2Differnce7;
  // --- panels and buttons
  eng::ObjectRef instructionPopUp, starHolder, nextButton, levelCompletePanel;
  eng::Ref<eng::Button> skipButton;
  std::vector<eng::ObjectRef> allCircles;
  // Optional: the stars of `starHolder`, drawn empty, each filled with `starFound` as a spot is found,
  // so they show how far the child has come (three finds complete the puzzle).
  std::vector<eng::ObjectRef> progressStars;
  int starFound = -1;
  // --- effects and sounds
  eng::Ref<eng::ParticleSystem> firework;
  eng::Ref<eng::AudioSource> differnceSound, levelCompleteSound, normalButtonSound, bgRemoveSound, bgSound;

  // --- bound to the spots, one handler each
  void OnClick_Differnce1();
  void OnClick_Differnce2();
  void OnClick_Differnce3();
  void OnClick_Differnce4();
  void OnClick_Differnce5New();
  void OnClick_Differnce6New();
  void OnClick_Differnce5();
  void OnClick_Differnce6();
  void OnClick_Differnce7();
  void OnClick_Differnce8();
  void OnClick_Differnce9();
  void OnClick_Differnce10();
  void OnClick_Differnce11();
  // --- bound to the buttons
  void OnClick_NextButton();
  void OnTap();
  // --- scheduled by name
  void SkipButtonCheck();
  void LevelComplete();

  void start() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "MinigameDiffernce"; }

 private:
  void introduction();
  void spotFound(eng::ObjectRef spot);
  void leaveMusic();
  bool levelCompleteShown_ = false;
  bool leaving_ = false;  // a way out was taken; the loading screen is on its way
};

}  // namespace game
