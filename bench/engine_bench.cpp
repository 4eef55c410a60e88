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

void perTween(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kTweens);
  state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations() * kTweens),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Durations as the game's own tweens have them: 0.3 to 0.8 s, the same for both libraries.
float durationOf(int i) { return 0.3f + 0.5f * static_cast<float>((i * 7919) % 1000) / 1000.0f; }

// Our tweens, long-running: 10 000 float tweens (one axis each, out-quad) on their own objects that never
// end during the run.
void BM_Tweens10k(benchmark::State& state) {
  Engine e;
  std::vector<SceneObject*> objs;
  for (int i = 0; i < kTweens; ++i) objs.push_back(&e.create("t"));
  auto& tw = e.tweens();
  for (auto* o : objs) tw.moveLocalX(*o, 100, 1e9f);
  for (auto _ : state) tw.update(1.0f / 60);
  perTween(state);
}
BENCHMARK(BM_Tweens10k)->Unit(benchmark::kMicrosecond);

// Our tweens as the game uses them: 0.3 to 0.8 s long, each made again as it ends by the completion of
// the one before (the way a scene's step sequence goes on), so nobody polls a handle.
struct Restarter : Component {
  std::vector<SceneObject*>* objs = nullptr;
  const char* typeName() const override { return "Restarter"; }
  void restart(int i) {
    SceneObject& o = *(*objs)[static_cast<size_t>(i)];
    o.setLocalPosition({0, 0, 0});
    engine().tweens().moveLocalX(o, 100, durationOf(i)).onComplete(*this, [this, i] { restart(i); });
  }
};
void BM_Tweens10kRestarted(benchmark::State& state) {
  Engine e;
  std::vector<SceneObject*> objs;
  for (int i = 0; i < kTweens; ++i) objs.push_back(&e.create("t"));
  auto& restarter = e.create("restarter").add<Restarter>();
  restarter.objs = &objs;
  for (int i = 0; i < kTweens; ++i) restarter.restart(i);
  for (auto _ : state) e.tweens().update(1.0f / 60);
  perTween(state);
}
BENCHMARK(BM_Tweens10kRestarted)->Unit(benchmark::kMicrosecond);

// The same, but the caller polls every handle after each update and makes a new tween for each that
// has ended: for comparison, the cost of checking 10 000 handles a frame comes on top.
void BM_Tweens10kRestartedPolled(benchmark::State& state) {
  Engine e;
  std::vector<SceneObject*> objs;
  std::vector<TweenHandle> handles;
  for (int i = 0; i < kTweens; ++i) objs.push_back(&e.create("t"));
  auto& tw = e.tweens();
  for (int i = 0; i < kTweens; ++i) handles.push_back(tw.moveLocalX(*objs[i], 100, durationOf(i)));
  for (auto _ : state) {
    tw.update(1.0f / 60);
    for (int i = 0; i < kTweens; ++i)
      if (!handles[i].alive()) {
        objs[i]->setLocalPosition({0, 0, 0});
        handles[i] = tw.moveLocalX(*objs[i], 100, durationOf(i));
      }
  }
  perTween(state);
}
BENCHMARK(BM_Tweens10kRestartedPolled)->Unit(benchmark::kMicrosecond);

// The same 10 000 float tweens with the peer library, same ease, stepped the same way, never ending.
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
  perTween(state);
}
BENCHMARK(BM_Tweeny10k)->Unit(benchmark::kMicrosecond);

// The peer library's tweens 0.3 to 0.8 s long, restarted as they end: each tween object rewound and
// reused (its cheapest way), or made again (as ours are).
void tweenyRestarted(benchmark::State& state, bool recreate) {
  std::vector<tweeny::tween<float>> tweens;
  std::vector<float> values(kTweens);
  tweens.reserve(kTweens);
  auto make = [](int i) {
    return tweeny::from(0.f).to(100.f).during(static_cast<int>(durationOf(i) * 1000)).via(tweeny::easing::quadraticOut);
  };
  for (int i = 0; i < kTweens; ++i) tweens.push_back(make(i));
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      values[i] = tweens[i].step(16);
      if (tweens[i].progress() >= 1.0f) {
        if (recreate)
          tweens[i] = make(i);
        else
          tweens[i].seek(0);
      }
    }
    benchmark::DoNotOptimize(values.data());
  }
  perTween(state);
}
void BM_Tweeny10kRestartedReused(benchmark::State& state) { tweenyRestarted(state, false); }
void BM_Tweeny10kRestartedRecreated(benchmark::State& state) { tweenyRestarted(state, true); }
BENCHMARK(BM_Tweeny10kRestartedReused)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tweeny10kRestartedRecreated)->Unit(benchmark::kMicrosecond);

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
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations() * 2000),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
