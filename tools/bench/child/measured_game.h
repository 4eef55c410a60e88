#pragma once
// What a child run of the bench measures with: the game made and played one frame at a time as the
// executable runs it, the samples of a figure, the process's memory and its allocations at malloc.
#include <dlfcn.h>
#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_services.h"
#include "app/game.h"
#include "base/scene_index.h"
#include "base/story.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/adsim/ad_simulation.h"
#include "platform/adsim/screen_presenter.h"
#include "platform/sdl/platform_options.h"
#include "platform/sdl/sdl_app.h"
#include "tools/autoplay/autoplayer.h"
#include "tools/bench/bench_args.h"

namespace bench {

using nlohmann::json;

struct Samples {
  std::vector<double> ms;
  void add(double v) { ms.push_back(v); }
  double at(double q) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))];
  }
  json summary() { return {{"frames", ms.size()}, {"median", at(0.5)}, {"p99", at(0.99)}, {"max", at(1)}}; }
};

// Timing runs stay on one core (the parent picks the idlest one), so that the figures are one core's and
// the scheduler does not move them.
inline void pinToCore(int core) {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return;
  if (core < 0 || core >= CPU_SETSIZE || !CPU_ISSET(core, &set)) {
    for (core = 0; core < CPU_SETSIZE && !CPU_ISSET(core, &set); ++core) {
    }
    if (core == CPU_SETSIZE) return;
  }
  CPU_ZERO(&set);
  CPU_SET(core, &set);
  sched_setaffinity(0, sizeof set, &set);
}

// Allocations counted at malloc by the preloaded counter (bench/alloc_counter.cpp); -1 without it.
inline long long allocationsSoFar() {
  using Fn = long long (*)();
  static Fn fn = reinterpret_cast<Fn>(::dlsym(RTLD_DEFAULT, "sweet_allocations"));
  return fn ? fn() : -1;
}

// With SWEET_ALLOC_STACKS=1 in the environment and the counter preloaded, every allocation made while
// `on` writes its call stack to stderr (finding where a waiting scene's frames allocate).
inline void allocationStacks(bool on) {
  using Fn = void (*)(int);
  static Fn fn = std::getenv("SWEET_ALLOC_STACKS")
                     ? reinterpret_cast<Fn>(::dlsym(RTLD_DEFAULT, "sweet_allocation_stacks"))
                     : nullptr;
  if (fn) fn(on ? 1 : 0);
}

inline long long residentKb() {
  long long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// How a run is drawn: not at all (engine only), headless (software renderer in memory, frame clock, no
// sound), or as played (a window and the sound device, SDL's dummy drivers standing in for them).
enum class Mode { Engine, Headless, Played };

inline Mode modeOf(const std::string& name) {
  return name == "engine" ? Mode::Engine : name == "headless" ? Mode::Headless : Mode::Played;
}

// The game as `sweetsteps --headless --autoplay` makes it, with or without the SDL platform (engine only:
// no drawing at all). Each part is timed as it is made.
class BenchGame {
 public:
  BenchGame(const std::string& contentRoot, int width, int height, Mode mode, int startScene) {
    char dir[] = "/tmp/sweetsteps-bench-XXXXXX";
    prefsDir_ = ::mkdtemp(dir) ? dir : "/tmp/sweetsteps-bench";
    engine_.random().reseed(1);
    auto t0 = Clock::now();
    if (mode != Mode::Engine) {
      plat::PlatformOptions platform;
      platform.headless = mode == Mode::Headless;
      platform.width = width;
      platform.height = height;
      platform.prefsDir = prefsDir_;
      app_ = std::make_unique<plat::SdlApp>(platform, engine_);
      if (!app_->ok()) {
        error_ = app_->error();
        return;
      }
    } else {
      engine_.setScreenSize(static_cast<float>(width), static_cast<float>(height));
    }
    auto t1 = Clock::now();
    rssKb["platform"] = residentKb();
    game::GameConfig config;
    config.contentRoot = contentRoot;
    config.prefsDir = prefsDir_;
    config.startScene = startScene;
    game::installGame(engine_, config);
    adsim::SimConfig ads;
    ads.preferenceDir = prefsDir_;
    sim_ = std::make_unique<adsim::AdSimulation>(ads);
    screen_ = std::make_unique<adsim::ScreenPresenter>(engine_, *sim_);
    networks_ = std::make_unique<game::ScopedAdNetworks>(sim_->primary(), sim_->secondary());
    engine_.onFrameStart = [this](double s) {
      sim_->tick(s);
      screen_->frame(s);
    };
    player_ = std::make_unique<tools::Autoplayer>(engine_, screen_.get(), tools::Autoplayer::Options{false, 1, 20});
    auto t2 = Clock::now();
    // The start scene's file is read and parsed here, so that the first frame's build can be told apart.
    std::string why;
    eng::SceneLoader::parsed(contentRoot, game::storyRow(startScene).file, &why);
    auto t3 = Clock::now();
    phases = {{"platform", msBetween(t0, t1)}, {"install", msBetween(t1, t2)}, {"parse", msBetween(t2, t3)}};
    rssKb["installed"] = residentKb();
    errorSink_ = eng::Log::addSink([this](eng::LogLevel l, std::string_view) { errors += l == eng::LogLevel::Error; });
  }
  ~BenchGame() {
    eng::Log::removeSink(errorSink_);
    engine_.onFrameStart = nullptr;
    player_.reset();
    networks_.reset();
    screen_.reset();
    sim_.reset();
    app_.reset();
    std::error_code ec;
    std::filesystem::remove_all(prefsDir_, ec);
  }
  const std::string& error() const { return error_; }

  struct Step {
    double updateMs = 0, renderMs = 0;  // the engine frame and scene preparation; drawing, presenting, upgrades
    long long allocations = 0;          // at malloc, during the game's frame (-1: not counted)
    int before = -1, after = -1;
    bool paused = false;
    bool preparing = false;  // the engine frame prepared pictures or sounds of a scene to come
  };
  // One frame as the executable runs it: the autoplayer's move (the child's finger, not counted), SDL's
  // events, the engine frame, drawing, presenting. Paced (a window as played): the game's own frame, on
  // the wall clock's deltas and waiting for the display after its work, as the game runs. Unpaced: frames
  // back to back on a fixed 1/60 s (headless runs, and getting to a scene quickly).
  Step step(bool play = true, bool paced = false) {
    if (play) player_->beforeFrame();
    Step s;
    s.before = engine_.activeSceneIndex();
    s.paused = engine_.paused();
    s.preparing = engine_.preparationsPending() > 0;
    long long a0 = allocationsSoFar();
    if (paced && app_) {
      app_->runFrame();
      long long a1 = allocationsSoFar();
      s.allocations = a0 < 0 ? -1 : a1 - a0;
      const plat::SdlApp::FrameTiming& t = app_->lastTiming();
      // Preparing a scene to come is the engine's; the bands of pictures drawn from a stand-in, drawing's.
      s.updateMs = t.updateMs + t.prepareMs;
      s.renderMs = t.drawMs + t.presentMs + t.upgradeMs;
    } else {
      auto t0 = Clock::now();
      if (app_) app_->pumpEvents();
      engine_.frame(1.0 / 60);
      auto t1 = Clock::now();
      double prepareMs = 0;
      if (app_) {
        app_->render();
        app_->present();
        app_->workAhead();
        prepareMs = app_->lastTiming().prepareMs;
      }
      auto t2 = Clock::now();
      long long a1 = allocationsSoFar();
      s.allocations = a0 < 0 ? -1 : a1 - a0;
      s.updateMs = msBetween(t0, t1) + prepareMs;
      s.renderMs = msBetween(t1, t2) - prepareMs;
    }
    s.preparing = s.preparing || engine_.preparationsPending() > 0;
    s.after = engine_.activeSceneIndex();
    return s;
  }
  eng::Engine& engine() { return engine_; }
  plat::SdlApp* app() { return app_.get(); }
  // Advertisements close themselves after their countdown (nobody is at the controls).
  void closeAdsByThemselves() { screen_->setAutoClose(true); }

  json phases, rssKb;
  int errors = 0;

 private:
  eng::Engine engine_;
  std::string prefsDir_;
  std::string error_;
  std::unique_ptr<plat::SdlApp> app_;
  std::unique_ptr<adsim::AdSimulation> sim_;
  std::unique_ptr<adsim::ScreenPresenter> screen_;
  std::unique_ptr<game::ScopedAdNetworks> networks_;
  std::unique_ptr<tools::Autoplayer> player_;
  int errorSink_ = -1;
};

}  // namespace bench
