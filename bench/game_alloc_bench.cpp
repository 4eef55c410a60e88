// Heap allocations in a steady-state frame of the real game: the cake scene, reached through the splash,
// the consent form and the menu as a child would reach it, then left waiting for its first drag (hint
// bobbing, banner up, the simulated ad networks ticking). Every allocation is counted at malloc.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "ads/ad_services.h"
#include "app/game.h"
#include "base/scene_index.h"
#include "bench/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "platform/adsim/ad_simulation.h"
#include "platform/adsim/screen_presenter.h"
#include "tools/autoplay/autoplayer.h"

namespace {

void BM_CakeIdleFrameAllocations(benchmark::State& state) {
  eng::Log::setConsole(false);
  char dir[] = "/tmp/sweetsteps-alloc-XXXXXX";
  std::string prefs = ::mkdtemp(dir) ? dir : "/tmp/sweetsteps-alloc";
  {
    eng::Engine e;
    e.setScreenSize(1280, 720);
    game::installGame(e, {std::string(SWEET_SOURCE_DIR) + "/content", prefs, game::scene::Splash});
    adsim::SimConfig config;
    config.preferenceDir = prefs;
    adsim::AdSimulation sim(config);
    adsim::ScreenPresenter screen(e, sim);
    game::ScopedAdNetworks networks(sim.primary(), sim.secondary());
    e.onFrameStart = [&](double s) {
      sim.tick(s);
      screen.frame(s);
    };
    tools::Autoplayer player(e, &screen, {false, 1, 20});
    for (int f = 0; f < 60 * 60 && (e.activeSceneIndex() != game::scene::CakeBaking || e.loadPending()); ++f) {
      player.beforeFrame();
      e.frame(1.0 / 60);
    }
    eng::DrawList list;
    for (int f = 0; f < 60 * 6; ++f) {  // the board slides in, the first hint shows; buffers reach their size
      e.frame(1.0 / 60);
      e.buildDrawList(list);
    }
    long long before = bench::allocations(), frames = 0, framesAllocating = 0;
    for (auto _ : state) {
      long long at = bench::allocations();
      e.frame(1.0 / 60);
      e.buildDrawList(list);
      framesAllocating += bench::allocations() != at;
      ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    state.counters["in_cake"] = e.activeSceneIndex() == game::scene::CakeBaking;
    e.onFrameStart = nullptr;
  }
  std::error_code ec;
  std::filesystem::remove_all(prefs, ec);
}
// A minute of a child looking at the screen.
BENCHMARK(BM_CakeIdleFrameAllocations)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace
