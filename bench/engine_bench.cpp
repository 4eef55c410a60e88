// Engine costs that a player feels as smooth frames: tweens, transforms and draw sorting, a whole frame.
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>

#include "engine/components/sprite_renderer.h"
#include "engine/core/engine.h"
#include "engine/render/draw_list.h"
#include "engine/tween/tween_manager.h"

using namespace eng;

namespace {

constexpr int kTweens = 10000;

// Our tweens: 10 000 float tweens (one axis each) on their own objects, restarted as they end.
void BM_Tweens10k(benchmark::State& state) {
  Engine e;
  std::vector<SceneObject*> objs;
  for (int i = 0; i < kTweens; ++i) objs.push_back(&e.create("t"));
  auto& tw = e.tweens();
  for (auto* o : objs) tw.moveLocalX(*o, 100, 1e9f);
  for (auto _ : state) tw.update(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * kTweens);
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kTweens), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Tweens10k)->Unit(benchmark::kMicrosecond);

// The same 10 000 float tweens with the peer library, same ease, stepped the same way.
void BM_Tweeny10k(benchmark::State& state) {
  std::vector<tweeny::tween<float>> tweens;
  std::vector<float> values(kTweens);
  tweens.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i)
    tweens.push_back(tweeny::from(0.f).to(100.f).during(1000000000).via(tweeny::easing::quadraticOut));
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) values[i] = tweens[i].step(16);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kTweens), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Tweeny10k)->Unit(benchmark::kMicrosecond);

// 2 000 sprites in a shallow tree: world transforms recomputed and sorted into a draw list.
void BM_DrawList2000(benchmark::State& state) {
  Engine e;
  for (int g = 0; g < 40; ++g) {
    SceneObject& group = e.create("g");
    group.setLocalPosition({static_cast<float>(g % 8) - 4, static_cast<float>(g / 8) - 2, 0});
    for (int i = 0; i < 50; ++i) {
      SceneObject& o = e.create("s", &group);
      o.setLocalPosition({i * 0.02f, 0, 0});
      o.setLocalEuler({0, 0, i * 7.f});
      o.add<SpriteRenderer>().sortingOrder = i % 7;
    }
  }
  DrawList list;
  list.cmds.reserve(4096);
  for (auto _ : state) {
    e.buildDrawList(list);
    benchmark::DoNotOptimize(list.cmds.data());
  }
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations() * 2000), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawList2000)->Unit(benchmark::kMicrosecond);

// A frame of a scene about the size of the busiest recipe: 300 objects, 40 live tweens.
void BM_Frame300Objects40Tweens(benchmark::State& state) {
  Engine e;
  std::vector<SceneObject*> objs;
  for (int i = 0; i < 300; ++i) {
    SceneObject& o = e.create("o", i % 10 ? objs[static_cast<size_t>(i / 10) * 10] : nullptr);
    o.add<SpriteRenderer>();
    objs.push_back(&o);
  }
  auto& tw = e.tweens();
  for (int i = 0; i < 40; ++i) tw.moveLocalX(*objs[static_cast<size_t>(i) * 7], 5, 1e9f);
  DrawList list;
  list.cmds.reserve(1024);
  for (auto _ : state) {
    e.frame(1.0 / 60);
    e.buildDrawList(list);
  }
}
BENCHMARK(BM_Frame300Objects40Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
