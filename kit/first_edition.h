#pragma once
// The first edition of the recipe frame's helpers, kept while scenes written on them move to the parts
// of kit/frame.h (the same steps, built on the same scripts). New scenes use kit/frame.h.
#include <functional>
#include <vector>

#include "engine/components/ui_elements.h"
#include "engine/core/component.h"

namespace kit {

// The instruction board drops in (0.5 s), its title grows (0.5 s), InstructionRemove 2.5 s later.
void startInstructionIntro(eng::Component& owner, eng::ObjectRef mainBoard, eng::ObjectRef title);
// The body of InstructionRemove: the board leaves downwards (0.5 s); `then` runs when it has left.
void removeInstructionBoard(eng::Component& owner, eng::ObjectRef mainBoard, std::function<void()> then);

struct StopwatchRun {
  eng::ObjectRef stopWatch;
  eng::Ref<eng::Image> innerImage;
  float runLength = 15;             // seconds of the fill running down
  std::function<void()> onRunning;  // the stopwatch has arrived
  std::function<void()> onFilled;   // the fill is out
  std::function<void()> onAway;     // the stopwatch has left: the scene goes on
};
void startStopwatchRun(eng::Component& owner, const StopwatchRun& run);

struct DecorationLayer {
  eng::ObjectRef scroller;
  std::vector<eng::Ref<eng::Button>>* buttons = nullptr;
  const char* animationOff = nullptr;
};
constexpr float kScrollerShownY = -51;
constexpr float kScrollerAwayY = -1300;
void nextDecorationLayer(eng::Component& owner, int& counter, const DecorationLayer (&layers)[3],
                         std::function<void()> showcase);

}  // namespace kit
