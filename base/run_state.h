#pragma once
// The record of one run of the game: what the child made and chose, where the story is, and the
// switches of this process. The scenes keep their own names for these values (a recipe's
// `finalCakeNumber`, the loading screen's `count`, ...) as references into this record, so the whole
// run is started afresh by one assignment (resetRun) and the party reads every dessert from one place.
namespace game {

// Each dessert as decorated: the index of the option chosen in each layer, 0 for a dessert not made.
struct CakeChoices {
  int shape = 0, cream = 0, sprinkle = 0;
};
struct CupcakeChoices {
  int sheet = 0, cream = 0, sprinkle = 0;
};
struct DonutChoices {
  int cream = 0, nut = 0, sprinkle = 0;
};
struct MilkshakeChoices {
  int shake = 0, straw = 0, cream = 0, sticker = 0;
};
struct Desserts {
  CakeChoices cake;
  CupcakeChoices cupcake;
  DonutChoices donut;
  MilkshakeChoices milkshake;
};

struct RunState {
  Desserts desserts;
  // The story between scenes.
  int loadingTarget = 0;         // the scene the loading screen goes to next
  bool interstitialDue = false;  // the loading screen asks for an interstitial (set by the first recipe)
  int interstitialPasses = 0;    // loading screens that asked for one (every third: secondary network)
  int differenceRound = 0;       // the difference game: 0 on its first visit, 1 on its second
  // The switches of this process, as the settings panel last set them.
  bool soundOn = true, musicOn = true, vibrateOn = true;
  bool soundSwitchedOff = false, musicSwitchedOff = false;  // the settings panel's view of the same
  bool musicStarted = false;                                // the background music has been started in this process
};

inline constinit RunState theRun{};

// Every value of the run back to its start (tests that play many games in one process).
inline void resetRun() { theRun = RunState{}; }

}  // namespace game
