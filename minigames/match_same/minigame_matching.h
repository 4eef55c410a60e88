#pragma once
// Scene 11: match the same. A random choice of object types is laid out on the panel, four copies of
// each in shuffled places. Each tapped object flies to one of four places in the bar at the bottom; when
// the fourth has arrived the bar is judged: four of a kind slide together, shrink away and count as a
// match, anything else flies back to where it came from. Six matches end the game, and a tap on the
// level-complete panel leads on to the donut (scene 5).
//
// Every laid-out object is a copy of a template of the scene: a button bound to ObjectClick's
// OnClick_Object, a canvas of its own (lifted above the others while it is in the bar), a first child
// shown while it sits in the bar, and a tag naming its type.
#include <array>
#include <string>
#include <vector>

#include "engine/components/audio_source.h"
#include "engine/components/particle_system.h"
#include "engine/core/component.h"
#include "kit/script.h"

namespace game {

class MinigameMatching : public eng::Component {
 public:
  // This controller while its scene runs (empty once it has ended).
  static inline MinigameMatching* instance = nullptr;
  static void resetStatics() { instance = nullptr; }

  // The sorting orders of an object's canvas: in the bar (and on its way there), and laid out.
  static constexpr int kBarOrder = 8;
  static constexpr int kPanelOrder = 5;
  // Matches that end the game, whatever the number of types chosen.
  static constexpr int kMatchesToWin = 6;

  // --- filled by the scene
  std::vector<std::string> objectCollection;  // template names, one per object type
  std::vector<eng::ObjectRef> spawnPoints;    // the places objects are laid out at
  int objectsToSelect = 6;
  int objectsToSpawnPerType = 4;
  eng::ObjectRef mainParentPanel;  // parent of every laid-out object, and of nothing else
  // --- game state
  int counter = 0;  // objects tapped into the bar in this group (0 to 4)
  std::array<eng::ObjectRef, 4> lowerBarObjects{};
  int correctCounter = 0;            // matches scored
  bool correctCounterCheck = false;  // the match of this group has been counted
  // --- panels, effects and sounds
  eng::ObjectRef mainPanel, lowerPanel, levelCompletePanel, instructionPanel;
  eng::Ref<eng::ParticleSystem> fireworks;
  eng::Ref<eng::AudioSource> fireworkSound, correctMatch, wrongMatch, levelCompleteSound, normalButtonSound,
      bgRemoveSound, bgSound;

  // --- called by ObjectClick on a tap of a laid-out object
  void objectTapped(eng::SceneObject& x);
  // --- called when the fourth object of a group has arrived; scheduled by name; bound to buttons
  void CheckLowerBarObjects();
  void LevelComplete();
  void InstructionOff();
  void OnTap();

  void start() override;
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "MinigameMatching"; }

 private:
  template <class T>
  void ShuffleArray(std::vector<T>& list);
  void layOut();
  void matchStep();
  void reset();
  // Every laid-out object can be tapped again, back at its panel order, and a new group begins.
  void reopenPanel();
  kit::Motion flyHome(eng::ObjectRef bar);
  void switchButtons(bool on);

  bool leaving_ = false;
};

}  // namespace game
