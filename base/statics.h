#pragma once
// A fresh game in the same process (tests play many): the run's record (base/run_state.h) back to its
// start in one assignment, and each scene's pointer to its live controller forgotten.
#include <functional>

namespace game {

// Each owner of a controller pointer registers how to forget it (once, at registration of its components).
void onResetStatics(std::function<void()> reset);
void resetStatics();

}  // namespace game
