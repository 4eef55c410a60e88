#pragma once
// Command-line switches of the platform layer. The executable parses its own switches and hands the rest
// here (or the other way round): parsePlatformOptions takes out only what it knows.
#include <string>
#include <vector>

namespace plat {

struct PlatformOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool headless = false;   // no window, no audio device; a software renderer on a memory surface
  bool openLinks = false;  // hand links to the desktop's handler (otherwise only logged)
  bool offline = false;    // the network counts as unreachable
  std::string prefsDir;    // empty: the per-user folder SDL_GetPrefPath gives
};

// Removes the switches it knows (--size WxH, --fullscreen, --headless, --open-links, --prefs-dir DIR,
// --offline; "--size=WxH" and "--prefs-dir=DIR" too) from `args` and sets them in `out`. Others stay in
// `args` in order. A bad or missing value: returns false with one line in *error naming the switch.
bool parsePlatformOptions(std::vector<std::string>& args, PlatformOptions& out, std::string* error);

// Lines for --help, one per switch.
const char* platformOptionsHelp();

}  // namespace plat
