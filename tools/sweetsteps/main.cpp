// The game executable: a window (or --headless), the game installed into the engine, a frame loop.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/sdl/platform_options.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_device.h"
#include "tools/sweetsteps/run_options.h"

namespace {

std::string findContent(const char* argv0) {
  // Next to the executable first (an installed copy), then the source tree it was built from.
  std::error_code ec;
  auto exe = std::filesystem::weakly_canonical(argv0, ec).parent_path();
  for (auto candidate : {exe / "content", exe.parent_path() / "content", std::filesystem::path(SWEET_SOURCE_DIR) / "content"})
    if (std::filesystem::exists(candidate / "scenes", ec)) return candidate.string();
  return std::string(SWEET_SOURCE_DIR) + "/content";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  plat::PlatformOptions platform;
  tools::RunOptions run;
  std::string error;
  if (!plat::parsePlatformOptions(args, platform, &error) || !tools::parseRunOptions(args, run, &error)) {
    std::fprintf(stderr, "sweetsteps: %s\n%s%s", error.c_str(), plat::platformOptionsHelp(), tools::runOptionsHelp());
    return 2;
  }
  if (run.help) {
    std::printf("usage: sweetsteps [options]\n%s%s", plat::platformOptionsHelp(), tools::runOptionsHelp());
    return 0;
  }
  if (run.frames < 0 && platform.headless) run.frames = run.autoplay ? -1 : 600;

  eng::Engine engine;
  engine.random().reseed(run.seed);
  plat::SdlApp app(platform, engine);
  if (!app.ok()) {
    std::fprintf(stderr, "sweetsteps: %s\n", app.error().c_str());
    return 1;
  }
  game::GameConfig config;
  config.contentRoot = run.contentDir.empty() ? findContent(argv[0]) : run.contentDir;
  config.prefsDir = app.device().prefsDir();
  config.startScene = run.startScene;
  game::installGame(engine, config);

  tools::Session session(engine, app, run);
  while (app.runFrame()) {
    if (!session.afterFrame()) break;
  }
  return session.finish();
}
