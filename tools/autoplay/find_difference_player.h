#pragma once
// The autoplayer's way through the find-the-difference minigame (scene 10). It reads where the spots of
// the puzzle on show are (a child sees the differences; the autoplayer cannot), taps three of them on one
// picture or the other, then waits for the level-complete panel and taps it, so both puzzles are played
// and the next button is never needed. Clumsy, it also taps the pictures where nothing differs and taps
// a spot it has already found.
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace eng {
class Engine;
class Random;
}  // namespace eng

namespace tools {

using TapAt = std::function<void(eng::Vec2 px, const std::string& what)>;

// One decision while the minigame is on screen: true when it tapped or is waiting on the scene (so no
// other rule of the autoplayer acts), false in any other scene.
bool playFindDifference(eng::Engine& engine, eng::Random& random, bool clumsy, const TapAt& tap);

}  // namespace tools
