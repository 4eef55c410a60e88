/*
 * Runs the intro, stopwatch and decoration steps for controllers that keep the objects and the
 * layer counter themselves, by handing them to the shared scripts.
 */
#include "kit/first_edition.h"

#include "kit/frame.h"
#include "kit/script.h"

namespace kit {

void startInstructionIntro(eng::Component& owner, eng::ObjectRef mainBoard, eng::ObjectRef title) {
  introScript(owner, mainBoard, title);
}

void removeInstructionBoard(eng::Component& owner, eng::ObjectRef mainBoard, std::function<void()> then) {
  script(owner).moveY(mainBoard, -2000, 0.5f).call(std::move(then));
}

void startStopwatchRun(eng::Component& owner, const StopwatchRun& run) {
  // The callback keeps its own copy of run, as the caller's may be gone when the stopwatch has
  // left.
  stopwatchScript(owner, run.stopWatch, run.innerImage, run.runLength, run.onRunning, run.onFilled).call([run] {
    if (run.onAway) run.onAway();
  });
}

void nextDecorationLayer(eng::Component& owner, int& counter, const DecorationLayer (&layers)[3],
                         std::function<void()> showcase) {
  switch (counter) {
    case 0:
    case 1:
      swapDecorationLayers(owner, layers[counter].scroller, layers[counter + 1].scroller,
                           layers[counter + 1].animationOff);
      // Moves on as the slide starts, so a call during it already acts on the following pair.
      ++counter;
      break;
    case 2:
      script(owner).moveY(layers[2].scroller, kScrollerAwayY, 0.5f).call([showcase] {
        if (showcase) showcase();
      });
      break;
    default:
      break;
  }
}

}  // namespace kit
