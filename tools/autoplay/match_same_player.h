#pragma once
// The autoplayer's hand in the match-the-same game: it reads the tags of the laid-out objects and taps
// four of one kind into the bar, finishing the kind already in the bar. Clumsy, it now and then taps a
// different kind as the fourth (never twice running), so the bar sends them back.
#include <functional>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace eng {
class SceneObject;
}  // namespace eng

namespace tools {

// Where a press would land on an object, and whether the press would really reach it.
using Reach = std::function<bool(const eng::SceneObject&, eng::Vec2& px)>;

class MatchSamePlayer {
 public:
  // The object to tap next and its screen point, or nullptr when there is no game on screen or nothing
  // can be tapped now (a group is being judged, the instruction card covers the objects).
  eng::SceneObject* nextTap(const Reach& reach, eng::Random& random, bool clumsy, eng::Vec2& px);

 private:
  bool mixedLast_ = false;  // the last group was mixed on purpose: the next one is not
};

}  // namespace tools
