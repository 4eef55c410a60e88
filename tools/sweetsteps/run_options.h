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
  int frames = -1;               // stop after this many frames (-1: until closed / the autoplayer ends)
  std::string screenshot;        // PNG written after the last frame
  std::string shotsDir;          // with shotEvery: a PNG every N frames
  int shotEvery = 0;
  bool autoplay = false;
  bool clumsy = false;
  std::string ads = "fill";      // fill | nofill | slow | flaky
  std::string contentDir;
  std::string trace;             // JSON-lines trace file
  bool help = false;
};

bool parseRunOptions(std::vector<std::string>& args, RunOptions& out, std::string* error);
const char* runOptionsHelp();

class Session {
 public:
  Session(eng::Engine& engine, plat::SdlApp& app, const RunOptions& options);
  ~Session();
  // After each frame; false ends the run.
  bool afterFrame();
  void onRendered();
  // Final screenshot and summary; the process exit code.
  int finish();

 private:
  eng::Engine& engine_;
  plat::SdlApp& app_;
  RunOptions options_;
  long long frame_ = 0;
  int errors_ = 0;
  int logSink_ = -1;
  int lastScene_ = -1;
};

}  // namespace tools
