#pragma once
// Every budget the bench holds the game to, written once: the printed table shows each limit from here
// and each verdict compares the figure with the same number.
#include <cstdio>
#include <string>

namespace bench {

// One refresh of a 60 Hz display: a frame whose work takes longer is shown late.
inline constexpr double kRefreshMs = 1000.0 / 60;
// Frames after a switch that count as the switch: what a player sees while the new scene comes in.
inline constexpr int kSwitchFrames = 30;

struct Budget {
  const char* figure;  // what is measured
  double limit;
  const char* unit;        // written after the limit: " ms", " MB", "x", or nothing
  int decimals = 0;        // how the limit is printed
  bool floor = false;      // the figure must reach the limit (a speed-up) rather than stay within it
  const char* words = "";  // the table's words for the budget, where the number alone would not say it

  bool met(double value) const { return floor ? value >= limit : value <= limit; }
  std::string number() const {
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", decimals, limit);
    return b;
  }
  std::string text() const { return *words ? std::string(words) : number() + unit; }
};

namespace budget {
inline constexpr Budget kFramesOverRefresh{"frames of the story whose work is over a refresh", 0, ""};
inline constexpr Budget kWorstFrame{"worst frame of the story, after the first", kRefreshMs, " ms", 1};
inline constexpr Budget kSwitch{"worst of the first frames of a switch", kRefreshMs, " ms", 1};
inline constexpr Budget kUpdateMedian{"engine update with preparation, median", 0.1, " ms", 1};
inline constexpr Budget kUpdateP99{"engine update with preparation, 99th percentile", 0.3, " ms", 1};
inline constexpr Budget kDraw720{"software-rendered frame at 1280x720, median", 2.5, " ms", 1};
inline constexpr Budget kDraw1080{"software-rendered frame at 1920x1080, median", 4, " ms", 1};
inline constexpr Budget kDrawP99{"software-rendered frame, 99th percentile", 8, " ms"};
inline constexpr Budget kWaitingAllocations{"allocations per drawn frame of a scene waiting for the child", 0, ""};
inline constexpr Budget kColdStart{"cold start to the first drawn frame, median", 100, " ms"};
inline constexpr Budget kPeakMemory{"peak resident memory of the story as played", 60, " MB"};
inline constexpr Budget kHeadlessRepeat{
    "peak memory apart in two headless stories of the same frames", 1, " MB", 1, false, "repeats"};
inline constexpr Budget kDownload{"stripped game binary + content + font", 3, " MB"};
inline constexpr Budget kTweenSpeedUp{"our tweens against tweeny, the slowest repetition", 2, "x", 0, true};
inline constexpr Budget kSteadyAllocations{"allocations per steady frame", 0, ""};
}  // namespace budget

}  // namespace bench
