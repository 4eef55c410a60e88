// Heap allocations in a steady-state frame: every allocation (at malloc) is counted while frames run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/alloc_counter.h"
#include "engine/components/particle_system.h"
#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/core/engine.h"
#include "engine/render/draw_list.h"
#include "engine/tween/tween_manager.h"

namespace {

using namespace eng;

// A scene-like frame: sprites in a tree, running tweens, a looping particle effect, two user-interface
// canvases (every scene has one, the ad overlay another), the draw list.
void BM_SteadyFrameAllocations(benchmark::State& state) {
  Engine e;
  std::vector<SceneObject*> objs;
  for (int i = 0; i < 300; ++i) {
    SceneObject& o = e.create("o", i % 10 ? objs[static_cast<size_t>(i / 10) * 10] : nullptr);
    o.add<SpriteRenderer>();
    objs.push_back(&o);
  }
  for (int c = 0; c < 2; ++c) {
    SceneObject& canvas = e.create("canvas");
    canvas.add<Canvas>().sortingOrder = c;
    for (int i = 0; i < 10; ++i) e.create("image", &canvas).add<Image>();
  }
  auto preset = std::make_shared<ParticlePreset>();
  preset->rate = 60;
  preset->loop = true;
  auto& fx = objs[0]->add<ParticleSystem>();
  fx.preset = preset;
  for (int i = 0; i < 40; ++i) e.tweens().moveLocalX(*objs[static_cast<size_t>(i) * 7], 5, 1e9f);
  DrawList list;
  e.frame(1.0 / 60);
  fx.play();
  for (int i = 0; i < 120; ++i) {  // warm up: buffers reach their working size
    e.frame(1.0 / 60);
    e.buildDrawList(list);
  }
  long long before = bench::allocations();
  long long frames = 0;
  for (auto _ : state) {
    e.frame(1.0 / 60);
    e.buildDrawList(list);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
