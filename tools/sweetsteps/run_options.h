#pragma once
// The executable's own switches (the platform's are in platform/sdl/platform_options.h) and what a run
// does around the frame loop: screenshots, a frame limit, the autoplayer, a closing summary.
#include <string>
#include <vector>

namespace eng {
class Engine;
}
namespace plat {
class SdlApp;
}

namespace tools {

struct RunOptions {
  int startScene = 0;
  unsigned long long seed = 1;
  bool seeded = false;     // --seed was given
  int frames = -1;         // stop after this many frames (-1: until closed / the autoplayer ends)
  double seconds = -1;     // stop after this many seconds on the frame clock
  std::string screenshot;  // PNG written after the last frame
  std::string shotsDir;    // with shotEvery: a PNG every S seconds of the frame clock, named by frame
  double shotEvery = 0;
  bool shotAtActions = false;  // with shotsDir and the autoplayer: a PNG as each of its gestures begins
  bool oneScene = false;       // stop once the start scene has been left
  bool autoplay = false;
  bool clumsy = false;
  bool taps = false;         // --autoplay=taps
  std::string ads = "fill";  // fill | nofill | slow | flaky
  std::string contentDir;
  std::string trace;         // JSON-lines trace file
  bool traceFrames = false;  // --trace-frames: every frame's work in the trace too
  bool help = false;
};

// A whole number from lo to hi written in full ("12", not "12x" or "abc").
bool wholeNumber(const std::string& s, long long lo, long long hi, long long& out);

bool parseRunOptions(std::vector<std::string>& args, RunOptions& out, std::string* error);
const char* runOptionsHelp();

class Session {
 public:
  Session(eng::Engine& engine, plat::SdlApp& app, const RunOptions& options);
  ~Session();
  // After each frame; false ends the run.
  bool afterFrame();
  void onRendered();
  // With --screenshot-actions: the next frame drawn is saved too, its name ending in `label`.
  void shootNext(const std::string& label);
  // Final screenshot and summary; the process exit code.
  int finish();

 private:
  eng::Engine& engine_;
  plat::SdlApp& app_;
  RunOptions options_;
  long long frame_ = 0;
  double clock_ = 0;  // the frame clock: real deltas windowed, 1/60 s per frame headless
  double nextShot_ = 0;
  std::string shotLabel_;  // set by shootNext until the next frame is drawn
  int errors_ = 0;
  int failedShots_ = 0;
  int logSink_ = -1;
  int lastScene_ = -1;
};

}  // namespace tools
