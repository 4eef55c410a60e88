// `sweetsteps-bench-child`: one measured run of the game for the bench (tools/bench/main.cpp starts it,
// one process per figure, and reads the line "BENCH {json}" it prints at the end).
//
//   sweetsteps-bench-child --bench-child=story [--mode=played|headless|engine] [--size=WxH]
//                          [--stop-after-scene=N] [--pace=on|off]
//   sweetsteps-bench-child --bench-child=waiting [--size=WxH] [--seconds=N] [--stop-after-scene=N]
//   sweetsteps-bench-child --bench-child=first-frame [--scene=N]
//   every run: [--bench-content=DIR] [--bench-core=N] (the core it pins itself to)
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <map>
#include <string>
#include <vector>

#include "base/scene_index.h"
#include "base/story.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/sdl/platform_options.h"
#include "tools/bench/bench_args.h"
#include "tools/bench/budgets.h"
#include "tools/bench/child/measured_game.h"

namespace bench {
namespace {

void emit(const json& j) {
  std::printf("BENCH %s\n", j.dump().c_str());
  std::fflush(stdout);
}

struct SceneFigures {
  Samples update, render, total;
  Samples updateUnprepared;  // the frames that prepared nothing
  long long preparingFrames = 0;
  long long drawnFrames = 0, allocatingFrames = 0, allocations = 0;
  size_t maxObjects = 0;
  long long maxRssKb = 0;
};

// Plays from the splash through the story (the party leads back to the cake) and stops in the scene
// after the party, or once `stopAfter` has been left. Every frame is timed whole (events, engine frame with
// its preparation, drawing, presenting) and its allocations counted. The frames of a switch (the switch
// frame and the kSwitchFrames - 1 after it) are the switch's; the others, not under a full-screen
// advertisement, are the scene's own.
int childStory(const std::string& content, const std::vector<std::string>& args, Mode mode) {
  int width = 1280, height = 720;
  std::sscanf(option(args, "--size", "1280x720").c_str(), "%dx%d", &width, &height);
  int stopAfter = std::stoi(option(args, "--stop-after-scene", "-1"));
  const bool paced = mode == Mode::Played && option(args, "--pace", "on") == "on";
  BenchGame g(content, width, height, mode, 0);
  if (!g.error().empty()) {
    std::fprintf(stderr, "bench: %s\n", g.error().c_str());
    return 1;
  }
  std::map<int, SceneFigures> scenes;
  json switches = json::array();
  bool seenParty = false, seenStop = false, complete = false;
  const long long maxFrames = 60LL * 60 * 15;  // 15 minutes of play: a story that takes longer is stuck
  long long frames = 0, switchFrame = -1, peakSeenKb = 0;
  json peakAt = json::object();
  double worst = 0;
  long long worstFrame = -1;
  int worstScene = -1;
  // Every frame whose work takes longer than a refresh at 60 Hz: a frame the child sees dropped.
  long long overRefresh = 0;
  json over = json::array();
  for (; frames < maxFrames && !complete; ++frames) {
    BenchGame::Step s = g.step(true, paced);
    eng::Engine& e = g.engine();
    {  // every frame (outside the timing)
      long long kb = residentKb();
      scenes[s.after].maxRssKb = std::max(scenes[s.after].maxRssKb, kb);
      // What the memory held at the highest point seen.
      if (g.app() && kb > peakSeenKb) {
        peakSeenKb = kb;
        auto st = g.app()->renderer().stats();
        peakAt = {{"rss_mb", mbOfKb(static_cast<double>(kb))},
                  {"scene", s.after},
                  {"sprite_mb", st.spriteBytes / 1e6},
                  {"text_mb", st.textBytes / 1e6},
                  {"sprites", st.spriteTextures},
                  {"texts", st.textTextures},
                  {"sound_mb", g.app()->audio() ? g.app()->audio()->clipBytes() / 1e6 : 0.0}};
#if defined(__GLIBC__)
        struct mallinfo2 mi = mallinfo2();
        peakAt["heap_in_use_mb"] = static_cast<double>(mi.uordblks) / 1e6;
        peakAt["heap_free_mb"] = static_cast<double>(mi.fordblks) / 1e6;
        peakAt["mapped_mb"] = static_cast<double>(mi.hblkhd) / 1e6;
#endif
      }
    }
    double ms = s.updateMs + s.renderMs;
    // The very first frame is the cold start, a figure of its own.
    if (frames > 0 && ms > worst) worst = ms, worstFrame = frames, worstScene = s.after;
    if (frames > 0 && ms > kRefreshMs) {
      ++overRefresh;
      long long sinceSwitch = switchFrame >= 0 ? frames - switchFrame : -1;
      if (over.size() < 40)
        over.push_back({{"scene", s.after},
                        {"ms", ms},
                        {"frame", frames},
                        {"after_switch", sinceSwitch},
                        {"update_ms", s.updateMs},
                        {"draw_ms", s.renderMs}});
    }
    if (s.before != s.after) {
      switches.push_back({{"from", s.before}, {"to", s.after}, {"first", ms}, {"worst", ms}, {"worst_at", 0}});
      switchFrame = frames;
      continue;
    }
    if (switchFrame >= 0 && frames - switchFrame < kSwitchFrames) {
      json& sw = switches.back();
      if (ms > sw["worst"].get<double>()) {
        sw["worst"] = ms;
        sw["worst_at"] = frames - switchFrame;
      }
      continue;
    }
    SceneFigures& f = scenes[s.after];
    f.maxObjects = std::max(f.maxObjects, e.liveObjects());
    if (s.paused) continue;
    f.update.add(s.updateMs);
    if (s.preparing)
      ++f.preparingFrames;
    else
      f.updateUnprepared.add(s.updateMs);
    if (mode != Mode::Engine) {
      f.render.add(s.renderMs);
      f.total.add(ms);
      if (s.allocations >= 0) {
        ++f.drawnFrames;
        f.allocatingFrames += s.allocations > 0;
        f.allocations += s.allocations;
      }
    }
    int now = e.activeSceneIndex();
    bool settled = !e.loadPending() && now != game::scene::Loading;
    seenParty = seenParty || now == game::scene::Party;
    seenStop = seenStop || now == stopAfter;
    complete =
        stopAfter >= 0 ? seenStop && now != stopAfter && settled : seenParty && now != game::scene::Party && settled;
  }
  json out = {{"complete", complete},
              {"frames", frames},
              {"errors", g.errors},
              {"switches", switches},
              {"stuck_scene", g.engine().activeSceneIndex()},
              {"width", width},
              {"height", height},
              {"worst_frame", {{"ms", worst}, {"frame", worstFrame}, {"scene", worstScene}}},
              {"paced", paced},
              {"over_refresh", overRefresh},
              {"over_refresh_frames", over},
              {"at_peak", peakAt}};
  for (auto& [index, f] : scenes)
    out["scenes"].push_back(
        {{"index", index},
         {"name", game::storyRow(index).name},
         {"objects", f.maxObjects},
         {"rss_kb", f.maxRssKb},
         {"update", f.update.summary()},
         {"update_unprepared", f.updateUnprepared.summary()},
         {"preparing_frames", f.preparingFrames},
         {"render", f.render.summary()},
         {"total", f.total.summary()},
         {"allocations", {{"frames", f.drawnFrames}, {"allocating", f.allocatingFrames}, {"count", f.allocations}}}});
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  out["peak_rss_kb"] = usage.ru_maxrss;
  if (g.app()) {
    auto st = g.app()->renderer().stats();
    out["textures"] = {{"sprites", st.spriteTextures},
                       {"sprite_bytes", st.spriteBytes},
                       {"texts", st.textTextures},
                       {"rasterizations", st.rasterizations}};
  }
  emit(out);
  return 0;
}

// Every scene waiting for the child: the story played quickly (unpaced) by the autoplayer, and each scene
// it enters that waits for a hand (not the splash or the loading screen, which go on by themselves) left
// alone, paced as the game runs: first until it has played out what it does by itself (an instruction
// board leaving, the first things sliding in), then `--seconds` more with every allocation of every drawn
// frame counted.
int childWaiting(const std::string& content, const std::vector<std::string>& args) {
  int width = 1280, height = 720;
  std::sscanf(option(args, "--size", "1280x720").c_str(), "%dx%d", &width, &height);
  const int measured = 60 * std::stoi(option(args, "--seconds", "20"));
  BenchGame g(content, width, height, Mode::Played, 0);
  if (!g.error().empty()) return 1;
  eng::Engine& e = g.engine();
  g.closeAdsByThemselves();
  auto busy = [&] { return e.paused() || e.scheduler().liveSequences() > 0 || e.scheduler().pendingInvokes() > 0; };
  std::map<int, bool> visited;
  json out = json::array();
  const int stopAfter = std::stoi(option(args, "--stop-after-scene", "-1"));
  bool seenParty = false, seenStop = false;
  for (long long f = 0; f < 60LL * 60 * 15; ++f) {
    int now = e.activeSceneIndex();
    seenParty = seenParty || now == game::scene::Party;
    if (seenParty && now != game::scene::Party && !e.loadPending()) break;  // round the story once
    seenStop = seenStop || (stopAfter >= 0 && now == stopAfter);            // -1 (no stop) is also "no scene yet"
    if (seenStop && now != stopAfter && !e.loadPending()) break;
    bool waits = now != game::scene::Splash && now != game::scene::Loading && now >= 0;
    if (!waits || visited[now] || e.loadPending()) {
      g.step(true, false);
      continue;
    }
    visited[now] = true;
    // Settled: six seconds in, nothing scheduled or paused, and two seconds since (what a last call set
    // going, a panel growing in, has played out).
    bool left = false;
    int quiet = 0;
    for (int k = 0; (k < 60 * 6 || quiet < 120) && k < 60 * 60; ++k) {
      g.step(false, true);
      quiet = busy() ? 0 : quiet + 1;
      if (e.activeSceneIndex() != now) left = true;
    }
    long long frames = 0, allocating = 0, count = 0;
    Samples render;
    if (std::getenv("SWEET_ALLOC_STACKS")) std::fprintf(stderr, "SCENE %d %s\n", now, game::storyRow(now).name);
    for (int k = 0; k < measured && !left; ++k) {
      allocationStacks(true);
      BenchGame::Step st = g.step(false, true);
      allocationStacks(false);
      if (st.after != now) left = true;
      if (st.paused || st.allocations < 0 || st.before != st.after) continue;
      ++frames;
      allocating += st.allocations > 0;
      count += st.allocations;
      render.add(st.renderMs);
    }
    if (std::getenv("SWEET_ALLOC_STACKS")) std::fprintf(stderr, "SCENE %d measured\n", now);
    out.push_back({{"scene", now},
                   {"name", game::storyRow(now).name},
                   {"frames", frames},
                   {"allocating", allocating},
                   {"count", count},
                   {"left", left},
                   {"render", render.summary()}});
  }
  emit({{"scenes", out}, {"counted", allocationsSoFar() >= 0}});
  return 0;
}

// Cold start: a fresh process, as played, up to its first drawn frame. "DRAWN" goes out the moment it is
// drawn (the parent times the whole process up to it); the phases follow.
int childFirstFrame(const std::string& content, const std::vector<std::string>& args) {
  int scene = std::stoi(option(args, "--scene", "0"));
  auto t0 = Clock::now();
  BenchGame g(content, 1280, 720, Mode::Played, scene);
  if (!g.error().empty()) return 1;
  BenchGame::Step s = g.step(false);
  auto t1 = Clock::now();
  std::printf("DRAWN\n");
  std::fflush(stdout);
  g.rssKb["drawn"] = residentKb();
  json out = {{"phases", g.phases},
              {"rss_kb", g.rssKb},
              {"build", s.updateMs},
              {"draw", s.renderMs},
              {"in_process", msBetween(t0, t1)},
              {"scene", g.engine().activeSceneIndex()},
              {"errors", g.errors}};
  emit(out);
  return 0;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  using namespace bench;
  std::vector<std::string> args(argv + 1, argv + argc);
  // Every number a child reads, checked as the game's own switches are before any is used.
  if (!wholeNumbersGiven("sweetsteps-bench-child", args,
                         {{"--stop-after-scene", -1, game::kSceneCount - 1},
                          {"--scene", 0, game::kSceneCount - 1},
                          {"--seconds", 1, 3600},
                          {"--bench-core", -1, 4095}}))
    return 2;
  for (const std::string& v : options(args, "--size")) {
    std::vector<std::string> size{"--size=" + v};
    plat::PlatformOptions unused;
    std::string why;
    if (!plat::parsePlatformOptions(size, unused, &why)) {
      std::fprintf(stderr, "sweetsteps-bench-child: %s\n", why.c_str());
      return 2;
    }
  }
  std::string child = option(args, "--bench-child");
  pinToCore(std::stoi(option(args, "--bench-core", "-1")));
  eng::Log::setConsole(false);
  std::string content = option(args, "--bench-content", std::string(SWEET_SOURCE_DIR) + "/content");
  if (child == "story") return childStory(content, args, modeOf(option(args, "--mode", "played")));
  if (child == "waiting") return childWaiting(content, args);
  if (child == "first-frame") return childFirstFrame(content, args);
  std::fprintf(stderr, "sweetsteps-bench-child: want --bench-child=story, waiting or first-frame, not \"%s\"\n",
               child.c_str());
  return 2;
}
