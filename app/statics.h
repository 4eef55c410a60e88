#pragma once
// Game-wide statics (transition state, sound flags, final choices) live for the process. Tests that
// run many games in one process put them back to their start values through here.
#include <functional>

namespace game {

// Each owner of statics registers how to put them back (once, at registration of its components).
void onResetStatics(std::function<void()> reset);
void resetStatics();

}  // namespace game
