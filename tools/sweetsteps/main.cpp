// The game executable: a window (or --headless), the game installed into the engine, a frame loop.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ads/ad_services.h"
#include "app/game.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/trace.h"
#include "kit/drag_controller.h"
#include "platform/adsim/ad_simulation.h"
#include "platform/adsim/screen_presenter.h"
#include "platform/sdl/platform_options.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_device.h"
#include "tools/autoplay/autoplayer.h"
#include "tools/sweetsteps/ad_trace.h"
#include "tools/sweetsteps/run_options.h"

namespace {

std::string findContent(const char* argv0) {
  // Next to the executable first (an installed copy), then the source tree it was built from.
  std::error_code ec;
  auto exe = std::filesystem::weakly_canonical(argv0, ec).parent_path();
  for (auto candidate :
       {exe / "content", exe.parent_path() / "content", std::filesystem::path(SWEET_SOURCE_DIR) / "content"})
    if (std::filesystem::exists(candidate / "scenes", ec)) return candidate.string();
  return std::string(SWEET_SOURCE_DIR) + "/content";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  plat::PlatformOptions platform;
  tools::RunOptions run;
  std::string error;
  adsim::SimConfig ads;
  bool adSeeded = false;
  if (!adsim::takeCommandLineOptions(args, ads, adSeeded, &error) ||
      !plat::parsePlatformOptions(args, platform, &error) || !tools::parseRunOptions(args, run, &error)) {
    std::fprintf(stderr, "sweetsteps: %s (see --help)\n", error.c_str());
    return 2;
  }
  if (run.help) {
    std::printf("usage: sweetsteps [options]\n%s%s%s", plat::platformOptionsHelp(), tools::runOptionsHelp(),
                "  --consent=MODE       simulated consent: required, not-required, stored\n"
                "  --ad-seed=N          seed of the simulated ad networks (default: --seed)\n");
    return 0;
  }
  if (run.frames < 0 && run.seconds < 0 && platform.headless && !run.autoplay) run.frames = 600;

  // A person's launches differ (the gate's questions, the match-the-same layout); --seed, headless runs
  // and tests repeat exactly. The seed is logged and traced so that a reported run can be replayed.
  if (!run.seeded && !platform.headless) run.seed = eng::freshSeed();
  eng::Engine engine;
  engine.random().reseed(run.seed);
  plat::SdlApp app(platform, engine);
  if (!app.ok()) {
    std::fprintf(stderr, "sweetsteps: %s\n", app.error().c_str());
    return 1;
  }
  // The session counts and traces errors from here on, so a damaged preference file read while the game
  // is installed is in the run's summary and its trace.
  tools::Session session(engine, app, run);
  game::GameConfig config;
  config.contentRoot = run.contentDir.empty() ? findContent(argv[0]) : run.contentDir;
  config.prefsDir = app.device().prefsDir();
  config.startScene = run.startScene;
  game::installGame(engine, config);

  // The simulated ad networks, drawn on screen. They run at the start of every frame, also while the game
  // is paused under a full-screen ad; headless runs close ads and answer consent by themselves. Made after
  // installGame (their sprites need the content folder), before the first frame builds scene 0.
  ads.profile = adsim::parseProfile(run.ads).value_or(adsim::Profile::Fill);
  ads.offline = platform.offline;
  if (!adSeeded) ads.seed = run.seed;
  ads.preferenceDir = app.device().prefsDir();
  eng::Trace::global().event("seed", {{"seed", run.seed}, {"adSeed", ads.seed}});
  eng::Log::info("random seed " + std::to_string(run.seed) + " (replay with --seed " + std::to_string(run.seed) + ")");
  adsim::AdSimulation adSim(ads);
  adsim::ScreenPresenter adScreen(engine, adSim);
  adScreen.setAutoClose(platform.headless);
  if (platform.headless) adScreen.setAutoConsent(adsim::ConsentAnswer::Agree, 3);
  game::ScopedAdNetworks adNetworks(adSim.primary(), adSim.secondary());
  tools::AdTraceMapper adTrace;
  adSim.setTrace([&adTrace](const adsim::TraceEvent& e) { eng::Trace::global().event("ad", adTrace.fields(e)); });
  app.device().onVibrate = [] { eng::Trace::global().event("vibrate"); };
  app.device().onLink = [](const std::string& url) { eng::Trace::global().event("link", {{"url", url}}); };
  engine.onFrameStart = [&](double seconds) {
    adSim.tick(seconds);
    adScreen.frame(seconds);
  };

  // The autoplayer answers consent and closes advertisements itself, as a child's parent would.
  std::unique_ptr<tools::Autoplayer> autoplayer;
  if (run.autoplay) {
    adScreen.setAutoClose(false);
    adScreen.setAutoConsent(std::nullopt);
    tools::Autoplayer::Options o{run.clumsy, run.seed};
    o.taps = run.taps;
    if (run.taps) kit::DragController::playByTaps = true;  // as a grown-up would have set it
    autoplayer = std::make_unique<tools::Autoplayer>(engine, &adScreen, o);
  }
  bool sawParty = false, sawStart = false;
  for (;;) {
    if (autoplayer) {
      int before = autoplayer->taps() + autoplayer->drags();
      autoplayer->beforeFrame();
      if (autoplayer->taps() + autoplayer->drags() != before) session.shootNext(autoplayer->lastAction());
    }
    if (!app.runFrame() || !session.afterFrame()) break;
    sawStart = sawStart || engine.activeSceneIndex() == run.startScene;
    if (run.oneScene && sawStart && engine.activeSceneIndex() != run.startScene) break;
    // An unattended autoplay run ends once the story has come round to the start again, or when the
    // autoplayer has found nothing to do for a minute.
    if (autoplayer && platform.headless && run.frames < 0 && run.seconds < 0) {
      sawParty = sawParty || game::sceneKind(engine.activeSceneIndex()) == game::SceneKind::Party;
      bool backAtStart =
          engine.activeSceneIndex() == game::scene::MainMenu || engine.activeSceneIndex() == game::kStoryStart;
      if ((sawParty && backAtStart) || autoplayer->idleFrames() > 3600) break;
    }
  }
  int code = session.finish();
  engine.onFrameStart = nullptr;
  return code;
}
