#include "tools/sweetsteps/bench_mode.h"

#include <dlfcn.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ads/ad_services.h"
#include "app/game.h"
#include "base/scene_index.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/adsim/ad_simulation.h"
#include "platform/adsim/screen_presenter.h"
#include "platform/sdl/platform_options.h"
#include "platform/sdl/sdl_app.h"
#include "tools/autoplay/autoplayer.h"
#include "tools/sweetsteps/run_options.h"

extern char** environ;

namespace tools {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// The first match wins. The "=" is part of the prefix, so asking for "--bench" does not match
// "--bench-child=story", and an option given without a value yields the fallback.
std::string option(const std::vector<std::string>& args, const std::string& name, const std::string& fallback = "") {
  for (const std::string& a : args)
    if (a.rfind(name + "=", 0) == 0) return a.substr(name.size() + 1);
  return fallback;
}

std::vector<std::string> options(const std::vector<std::string>& args, const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& a : args)
    if (a.rfind(name + "=", 0) == 0) out.push_back(a.substr(name.size() + 1));
  return out;
}

// Quantiles are picked by rank without interpolation, and at() sorts the samples in place, so
// their arrival order is lost. With 200 samples, at(0.5) reads index 100 and at(0.99) index 198,
// while at(1) would read 200 and is held to 199, the maximum. No samples give 0.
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
void pinToCore(int core) {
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

// Idle time of every core, from /proc/stat.
std::map<int, long long> idleTicks() {
  std::map<int, long long> out;
  std::ifstream in("/proc/stat");
  for (std::string line; std::getline(in, line);) {
    int cpu = -1;
    long long v[8] = {};
    if (std::sscanf(line.c_str(), "cpu%d %lld %lld %lld %lld %lld %lld %lld %lld", &cpu, &v[0], &v[1], &v[2], &v[3],
                    &v[4], &v[5], &v[6], &v[7]) == 9)
      out[cpu] = v[3] + v[4];  // idle + waiting for input or output
  }
  return out;
}

// The allowed cores, idlest first over half a second, with the share of it each was idle.
std::vector<std::pair<int, double>> idlestCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof set, &set);
  auto a = idleTicks();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  auto b = idleTicks();
  long hz = ::sysconf(_SC_CLK_TCK);
  std::vector<std::pair<int, double>> out;
  for (auto& [cpu, ticks] : b)
    if (cpu < CPU_SETSIZE && CPU_ISSET(cpu, &set) && a.count(cpu))
      out.push_back({cpu, hz > 0 ? std::min(1.0, static_cast<double>(ticks - a[cpu]) / (0.5 * hz)) : 0});
  std::stable_sort(out.begin(), out.end(), [](auto& x, auto& y) { return x.second > y.second; });
  return out;
}

// Allocations counted at malloc by the preloaded counter (bench/alloc_counter.cpp); -1 without it.
long long allocationsSoFar() {
  using Fn = long long (*)();
  static Fn fn = reinterpret_cast<Fn>(::dlsym(RTLD_DEFAULT, "sweet_allocations"));
  return fn ? fn() : -1;
}

long long residentKb() {
  long long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    // The second number in statm is the resident size in pages. With 4096-byte pages each counts
    // as 4 KiB, so 2560 pages give 10240. An unreadable file gives 0.
    if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// --------------------------------------------------------------------------- child runs

// The game as `sweetsteps --headless --autoplay` makes it, with or without the SDL platform (engine only:
// no drawing at all). Each part is timed as it is made.
// How a run is drawn: not at all (engine only), headless (software renderer in memory, frame clock, no
// sound), or as played (a window and the sound device, SDL's dummy drivers standing in for them).
enum class Mode { Engine, Headless, Played };

Mode modeOf(const std::string& name) {
  return name == "engine" ? Mode::Engine : name == "headless" ? Mode::Headless : Mode::Played;
}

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
    player_ = std::make_unique<Autoplayer>(engine_, screen_.get(), Autoplayer::Options{false, 1, 20});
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
    fs::remove_all(prefsDir_, ec);
  }
  const std::string& error() const { return error_; }

  struct Step {
    double updateMs = 0, renderMs = 0;  // the engine frame (scene preparation included); drawing and presenting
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
      s.updateMs = t.updateMs;
      s.renderMs = t.drawMs + t.presentMs;
    } else {
      auto t0 = Clock::now();
      if (app_) app_->pumpEvents();
      engine_.frame(1.0 / 60);
      auto t1 = Clock::now();
      if (app_) {
        app_->render();
        app_->present();
      }
      auto t2 = Clock::now();
      long long a1 = allocationsSoFar();
      s.allocations = a0 < 0 ? -1 : a1 - a0;
      s.updateMs = msBetween(t0, t1);
      s.renderMs = msBetween(t1, t2);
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
  std::unique_ptr<Autoplayer> player_;
  int errorSink_ = -1;
};

// dump() without an indent escapes line breaks inside strings, so the object stays on one line and
// the parent can cut it at the newline.
void emit(const json& j) {
  std::printf("BENCH %s\n", j.dump().c_str());
  std::fflush(stdout);
}

double mbOfKb(double kb) { return kb * 1024 / 1e6; }

struct SceneFigures {
  Samples update, render, total;
  Samples updateUnprepared;  // the frames that prepared nothing
  long long preparingFrames = 0;
  long long drawnFrames = 0, allocatingFrames = 0, allocations = 0;
  size_t maxObjects = 0;
  long long maxRssKb = 0;
};

// Frames after a switch that count as the switch: what a player sees while the new scene comes in.
constexpr int kSwitchFrames = 30;
// One refresh of a 60 Hz display: a frame whose work takes longer is shown late.
constexpr double kRefreshMs = 1000.0 / 60;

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
  bool seenParty = false;
  for (long long f = 0; f < 60LL * 60 * 15; ++f) {
    int now = e.activeSceneIndex();
    seenParty = seenParty || now == game::scene::Party;
    if (seenParty && now != game::scene::Party && !e.loadPending()) break;  // round the story once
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
    for (int k = 0; k < measured && !left; ++k) {
      BenchGame::Step st = g.step(false, true);
      if (st.after != now) left = true;
      if (st.paused || st.allocations < 0 || st.before != st.after) continue;
      ++frames;
      allocating += st.allocations > 0;
      count += st.allocations;
      render.add(st.renderMs);
    }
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

// --------------------------------------------------------------------------- the parent

struct ChildResult {
  // ok needs a normal exit with status 0 and a JSON object in data. msToDrawn stays at -1 if the
  // child never printed its marker, as in story runs.
  bool ok = false;
  double msToDrawn = -1;
  json data;
};

std::string selfPath() {
  std::error_code ec;
  // If the link cannot be read, its own path still works for spawning, because in the new process
  // it leads to the same executable until the exec.
  auto p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("/proc/self/exe") : p.string();
}

// The child's environment: ours, with SDL's dummy drivers for a run as played and the allocation
// counter preloaded when there is one.
struct ChildSetup {
  int core = -1;
  std::string preload;
};
ChildSetup g_setup;

// A child run started; collect() waits for it and reads what it printed.
struct RunningChild {
  pid_t pid = -1;
  int fd = -1;
  Clock::time_point started;
};

RunningChild startChild(const std::string& content, std::vector<std::string> childArgs, int core) {
  RunningChild c;
  std::string exe = selfPath();
  childArgs.insert(childArgs.begin(), exe);
  childArgs.push_back("--bench-content=" + content);
  childArgs.push_back("--bench-core=" + std::to_string(core));
  std::vector<char*> argv;
  for (auto& a : childArgs) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (v.rfind("SDL_VIDEODRIVER=", 0) != 0 && v.rfind("SDL_AUDIODRIVER=", 0) != 0 && v.rfind("LD_PRELOAD=", 0) != 0)
      env.push_back(v);
  }
  env.push_back("SDL_VIDEODRIVER=dummy");
  env.push_back("SDL_AUDIODRIVER=dummy");
  if (!g_setup.preload.empty()) env.push_back("LD_PRELOAD=" + g_setup.preload);
  std::vector<char*> envp;
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  int fds[2];
  if (::pipe(fds) != 0) return c;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  c.started = Clock::now();
  int rc = posix_spawn(&c.pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    c.pid = -1;
    return c;
  }
  c.fd = fds[0];
  return c;
}

ChildResult collect(RunningChild& c) {
  ChildResult r;
  if (c.pid < 0) return r;
  std::string buf;
  char chunk[4096];
  for (;;) {
    ssize_t n = ::read(c.fd, chunk, sizeof chunk);
    if (n <= 0) break;
    buf.append(chunk, static_cast<size_t>(n));
    if (r.msToDrawn < 0 && buf.find("DRAWN\n") != std::string::npos) r.msToDrawn = msBetween(c.started, Clock::now());
  }
  ::close(c.fd);
  int status = 0;
  ::waitpid(c.pid, &status, 0);
  size_t at = buf.find("BENCH ");
  if (at != std::string::npos) r.data = json::parse(buf.substr(at + 6, buf.find('\n', at) - at - 6), nullptr, false);
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && r.data.is_object();
  return r;
}

ChildResult runChild(const std::string& content, std::vector<std::string> childArgs) {
  RunningChild c = startChild(content, std::move(childArgs), g_setup.core);
  return collect(c);
}

// Takes a copy, so the caller's order is kept. For an even count it returns the upper of the two
// middle values: of 4 values, the third smallest. An empty list gives 0.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

long long folderBytes(const fs::path& p) {
  long long n = 0;
  std::error_code ec;
  for (auto& e : fs::recursive_directory_iterator(p, ec))
    if (e.is_regular_file(ec)) n += static_cast<long long>(e.file_size(ec));
  return n;
}

std::string cpuModel() {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  // Reached where no line starts with "model name", as on some processor types.
  return "unknown CPU";
}

std::string fmt(const char* f, double a) {
  char b[128];
  std::snprintf(b, sizeof b, f, a);
  return b;
}

// Rows that only inform leave budget and verdict empty.
struct Row {
  std::string figure, value, budget, verdict;
};

std::string verdict(bool met) { return met ? "ok" : "MISSED"; }

// Every repetition's time per iteration (ns) of the Google Benchmark entry named `name`, in the order of
// the repetitions (run interleaved, the repetitions of different benchmarks come in random order: the i-th
// of one ran alongside the i-th of another).
std::vector<double> benchRuns(const std::vector<json>& files, const std::string& name) {
  std::vector<std::pair<long long, double>> runs;
  for (auto& f : files)
    if (f.contains("benchmarks"))
      for (auto& b : f["benchmarks"])
        if (b.value("name", "") == name && b.value("run_type", "iteration") == "iteration") {
          double t = b.value("real_time", 0.0);
          std::string unit = b.value("time_unit", "ns");
          long long rep = b.value("repetition_index", static_cast<long long>(runs.size()));
          runs.push_back({rep, unit == "us" ? t * 1e3 : unit == "ms" ? t * 1e6 : unit == "s" ? t * 1e9 : t});
        }
  std::stable_sort(runs.begin(), runs.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<double> out;
  for (auto& r : runs) out.push_back(r.second);
  return out;
}

// Google Benchmark writes NaN for a spread of zeros (a coefficient of variation of 0 / 0), which is not
// JSON: such numbers are read as null.
json readBenchJson(const std::string& path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string clean;
  clean.reserve(text.size());
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      clean += c;
      if (c == '\\' && i + 1 < text.size())
        clean += text[++i];
      else if (c == '"')
        quoted = false;
      continue;
    }
    if (c == '"') quoted = true;
    bool replaced = false;
    for (std::string_view word : {"-Infinity", "Infinity", "NaN", "-nan", "nan", "-inf", "inf"})
      if (text.compare(i, word.size(), word) == 0) {
        clean += "null";
        i += word.size() - 1;
        replaced = true;
        break;
      }
    if (!replaced) clean += c;
  }
  return json::parse(clean, nullptr, false);
}

// A benchmark by name; one run with a fixed count is named "name/iterations:N".
json benchEntry(const std::vector<json>& files, const std::string& name) {
  for (auto& f : files)
    if (f.contains("benchmarks"))
      for (auto& b : f["benchmarks"]) {
        std::string n = b.value("name", "");
        if ((n == name || n.rfind(name + "/", 0) == 0) && b.value("run_type", "iteration") == "iteration") return b;
      }
  return nullptr;
}

double lowest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double highest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// "m (lo–hi over n)" for figures taken in several runs.
std::string spread(const char* f, const std::vector<double>& v) {
  if (v.size() < 2) return fmt(f, median(v));
  std::string lo = fmt(f, lowest(v)), hi = fmt(f, highest(v));
  return fmt(f, median(v)) + " (" + lo + "–" + hi + " over " + std::to_string(v.size()) + ")";
}

void printTable(const std::vector<Row>& rows) {
  // The first three widths start at the lengths of their headings and grow with the rows. The last
  // column is fixed at 6, the length of "MISSED". The rule under the headings adds 2 for the
  // spaces around each cell.
  size_t w[4] = {6, 5, 6, 2};
  for (auto& r : rows) {
    w[0] = std::max(w[0], r.figure.size());
    w[1] = std::max(w[1], r.value.size());
    w[2] = std::max(w[2], r.budget.size());
  }
  auto line = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    std::printf("| %-*s | %-*s | %-*s | %-6s |\n", static_cast<int>(w[0]), a.c_str(), static_cast<int>(w[1]), b.c_str(),
                static_cast<int>(w[2]), c.c_str(), d.c_str());
  };
  line("Figure", "Value", "Budget", "");
  std::printf("|%s|%s|%s|--------|\n", std::string(w[0] + 2, '-').c_str(), std::string(w[1] + 2, '-').c_str(),
              std::string(w[2] + 2, '-').c_str());
  for (auto& r : rows) line(r.figure, r.value, r.budget, r.verdict);
}

const json* sceneOf(const json& run, int index) {
  if (!run.contains("scenes")) return nullptr;
  for (auto& s : run["scenes"])
    if (s["index"].get<int>() == index) return &s;
  return nullptr;
}

int runParent(const std::vector<std::string>& args, const std::string& content) {
  std::vector<Row> rows;
  std::vector<std::string> notes;
  int repeats = std::max(1, std::stoi(option(args, "--repeat", "1")));
  g_setup.preload = option(args, "--alloc-preload");
  double load[3] = {0, 0, 0};
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
    std::fclose(f);
  }
  // The paced runs take as long as a child takes to play (about ten minutes a story), so they run side by
  // side, each alone on one of the cores idlest when the bench began: the story at both sizes and every
  // scene waiting. The other runs follow one at a time on the idlest core.
  std::vector<std::pair<int, double>> cores = idlestCores();
  auto coreAt = [&](size_t i) { return cores.empty() ? -1 : cores[std::min(i, cores.size() - 1)].first; };
  g_setup.core = coreAt(0);
  const std::vector<std::string> sizes = {"1280x720", "1920x1080"};
  struct Paced {
    std::string what, size;
    RunningChild child;
  };
  std::vector<Paced> started;
  size_t next = 0;
  for (int i = 0; i < repeats; ++i)
    for (const std::string& size : sizes)
      started.push_back(
          {"story", size,
           startChild(content, {"--bench-child=story", "--mode=played", "--size=" + size}, coreAt(next++))});
  started.push_back({"waiting", "1280x720", startChild(content, {"--bench-child=waiting"}, coreAt(next++))});
  std::string coreList;
  for (size_t i = 0; i < next && i < cores.size(); ++i)
    coreList += (i ? ", " : "") + std::to_string(cores[i].first) + fmt(" (%.0f %% idle)", 100 * cores[i].second);
  std::fprintf(stderr, "bench: %zu paced runs side by side on cores %s (about ten minutes)...\n", started.size(),
               coreList.c_str());
  std::map<std::string, std::vector<json>> played;  // size -> stories
  json waiting;
  for (Paced& p : started) {
    ChildResult r = collect(p.child);
    if (!r.ok) {
      notes.push_back("a paced run (" + p.what + " at " + p.size + ") failed");
      continue;
    }
    if (p.what == "story")
      played[p.size].push_back(r.data);
    else
      waiting = r.data;
  }
  if (played["1280x720"].empty()) {
    std::printf("bench: the story could not be played\n");
    return 1;
  }
  const json& first = played["1280x720"].front();
  for (auto& [size, runs] : played)
    for (const json& r : runs) {
      if (!r["complete"].get<bool>())
        notes.push_back("at " + size + " the autoplayer did not get round the story: stuck in scene " +
                        std::to_string(r["stuck_scene"].get<int>()) + "; figures are for what was played");
      if (r["errors"].get<int>() > 0)
        notes.push_back(std::to_string(r["errors"].get<int>()) + " error line(s) logged during a run at " + size);
    }

  // No dropped frame: the frames of each whole story whose work is over a 60 Hz refresh, and its worst.
  for (const std::string& size : sizes) {
    std::vector<double> worst, over;
    std::string where;
    for (const json& r : played[size]) {
      worst.push_back(r["worst_frame"]["ms"].get<double>());
      over.push_back(r["over_refresh"].get<double>());
      if (worst.back() >= highest(worst))
        where = std::string(game::storyRow(r["worst_frame"]["scene"].get<int>()).name) + ", frame " +
                std::to_string(r["worst_frame"]["frame"].get<long long>());
      for (const json& o : r["over_refresh_frames"])
        if (notes.size() < 60)
          notes.push_back(size + ": a frame over 16.7 ms in " + game::storyRow(o["scene"].get<int>()).name +
                          fmt(", %.1f ms", o["ms"].get<double>()) +
                          fmt(" (update %.1f, ", o["update_ms"].get<double>()) +
                          fmt("draw %.1f)", o["draw_ms"].get<double>()) +
                          (o["after_switch"].get<long long>() >= 0 && o["after_switch"].get<long long>() < kSwitchFrames
                               ? ", frame " + std::to_string(o["after_switch"].get<long long>()) + " after a switch"
                               : ""));
    }
    if (played[size].empty()) continue;
    rows.push_back({"Frames over 16.7 ms of work, whole story as played (paced), " + size, spread("%.0f", over), "0",
                    verdict(highest(over) == 0)});
    rows.push_back({"Worst frame of the whole story as played (paced), " + size + " (after the first)",
                    spread("%.1f ms", worst) + "; the worst in " + where, "16.7 ms",
                    verdict(highest(worst) <= kRefreshMs)});
  }
  // Every frame of a switch: the worst of its first frames, per scene entered.
  {
    std::map<int, std::vector<double>> worst, firstFrame;  // scene -> per run
    for (const json& r : played["1280x720"]) {
      std::map<int, double> w, f1;
      for (auto& sw : r["switches"]) {
        int to = sw["to"];
        if (sw["from"].get<int>() < 0) continue;  // the cold start
        w[to] = std::max(w[to], sw["worst"].get<double>());
        f1[to] = std::max(f1[to], sw["first"].get<double>());
      }
      for (auto& [to, v] : w) {
        worst[to].push_back(v);
        firstFrame[to].push_back(f1[to]);
      }
    }
    for (auto& [to, v] : worst) {
      rows.push_back({std::string("Switch into ") + game::storyRow(to).name + ": worst of its first " +
                          std::to_string(kSwitchFrames) + " frames, 1280x720",
                      spread("%.1f ms", v) + fmt(", first frame %.1f ms", median(firstFrame[to])), "16.7 ms",
                      verdict(highest(v) <= kRefreshMs)});
    }
  }
  // Engine update, scene preparation included, every built scene. The splash and the loading screen
  // prepare the scene to come in their own frames, a few milliseconds a frame by design (their frames
  // answer to the frame budget above): the update budget holds for their frames that prepare nothing.
  for (auto& sc : first["scenes"]) {
    int index = sc["index"];
    bool preparer = index == game::scene::Splash || index == game::scene::Loading;
    std::vector<double> med, p99, worst, bareMed, bareP99;
    long long preparing = 0;
    for (const json& r : played["1280x720"])
      if (const json* x = sceneOf(r, index)) {
        if ((*x)["update"]["frames"].get<long long>() == 0) continue;
        med.push_back((*x)["update"]["median"]);
        p99.push_back((*x)["update"]["p99"]);
        worst.push_back((*x)["update"]["max"]);
        bareMed.push_back((*x)["update_unprepared"]["median"]);
        bareP99.push_back((*x)["update_unprepared"]["p99"]);
        preparing = std::max(preparing, (*x)["preparing_frames"].get<long long>());
      }
    if (med.empty()) continue;
    std::string value = "median " + spread("%.3f ms", med) + ", p99 " + fmt("%.3f ms", median(p99)) +
                        fmt(", worst %.2f ms", highest(worst));
    if (preparer)
      value += "; " + std::to_string(preparing) + " frames prepare the next scene, the others: median " +
               fmt("%.3f ms", median(bareMed)) + fmt(", p99 %.3f ms", median(bareP99));
    rows.push_back({"Engine update with preparation, scene " + std::to_string(index) + " " +
                        sc["name"].get<std::string>() + " (" + std::to_string(sc["objects"].get<size_t>()) +
                        " objects)",
                    value, preparer ? "0.1 / 0.3 ms, frames not preparing" : "0.1 / 0.3 ms",
                    preparer ? verdict(highest(bareMed) <= 0.1 && highest(bareP99) <= 0.3)
                             : verdict(highest(med) <= 0.1 && highest(p99) <= 0.3)});
  }
  // Drawing (the frame's draw and present, software renderer), every scene at both sizes; the costliest
  // scene is the one whose drawing costs most at 1920x1080 as measured, whatever its object count.
  auto drawing = [&](const std::string& size, int index, std::vector<double>& med, std::vector<double>& p99) {
    for (const json& r : played[size])
      if (const json* x = sceneOf(r, index); x && (*x)["render"]["frames"].get<long long>() > 0) {
        med.push_back((*x)["render"]["median"]);
        p99.push_back((*x)["render"]["p99"]);
      }
  };
  int costliest = -1;
  double most = -1;
  for (auto& sc : first["scenes"]) {
    std::vector<double> med, p99;
    drawing(played["1920x1080"].empty() ? "1280x720" : "1920x1080", sc["index"].get<int>(), med, p99);
    if (!med.empty() && median(med) > most) most = median(med), costliest = sc["index"];
  }
  auto drawRow = [&](const std::string& label, const std::string& size, int index) {
    std::vector<double> med, p99;
    drawing(size, index, med, p99);
    if (med.empty()) return;
    double budget = size == "1920x1080" ? 4 : 2.5;
    rows.push_back({label, "median " + spread("%.2f ms", med) + fmt(", p99 %.2f ms", highest(p99)),
                    fmt("%.1f ms, p99 8 ms", budget), verdict(highest(med) <= budget && highest(p99) < 8)});
  };
  if (costliest >= 0)
    for (const std::string& size : sizes)
      drawRow("Software-rendered frame of the costliest scene (" + std::string(game::storyRow(costliest).name) +
                  "), as played, " + size,
              size, costliest);
  for (auto& sc : first["scenes"])
    for (const std::string& size : sizes)
      if (sc["index"].get<int>() != costliest)
        drawRow("Software-rendered frame, scene " + std::to_string(sc["index"].get<int>()) + " " +
                    sc["name"].get<std::string>() + ", " + size,
                size, sc["index"]);
  // Allocations over drawn frames, at malloc: while playing the costliest scene, and every scene waiting.
  if (g_setup.preload.empty()) {
    notes.push_back("no allocation counter given (--alloc-preload): drawn frames' allocations not counted");
  } else {
    if (const json* x = sceneOf(first, costliest)) {
      const json& a = (*x)["allocations"];
      double frames = std::max(1.0, a["frames"].get<double>());
      rows.push_back({"Heap allocations while playing " + std::string(game::storyRow(costliest).name) +
                          " (drawn frames, at malloc, paced)",
                      fmt("%.1f %% of frames allocate", 100.0 * a["allocating"].get<double>() / frames) +
                          fmt(", %.2f per frame", a["count"].get<double>() / frames),
                      "", ""});
    }
    if (waiting.is_object() && waiting["counted"].get<bool>())
      for (const json& w : waiting["scenes"]) {
        double n = w["frames"].get<double>(), c = w["count"];
        rows.push_back({"Heap allocations per drawn frame, scene " + std::to_string(w["scene"].get<int>()) + " " +
                            w["name"].get<std::string>() + " waiting for the child (paced, renderer included)",
                        fmt("%.3f", c / std::max(1.0, n)) + fmt(" (%.0f of ", w["allocating"].get<double>()) +
                            fmt("%.0f frames allocate)", n) + (w["left"].get<bool>() ? "; it moved on by itself" : ""),
                        "0", verdict(c == 0)});
      }
  }

  int coldRuns = std::stoi(option(args, "--cold-runs", "5"));
  std::fprintf(stderr, "bench: cold starts (%d)...\n", coldRuns);
  std::vector<double> cold, inProcess, firstDraw;
  for (int i = 0; i < coldRuns; ++i) {
    ChildResult c = runChild(content, {"--bench-child=first-frame", "--scene=0"});
    if (c.ok && c.msToDrawn >= 0) {
      cold.push_back(c.msToDrawn);
      inProcess.push_back(c.data["in_process"]);
      firstDraw.push_back(c.data["draw"]);
    }
  }
  if (!cold.empty())
    rows.push_back({"Cold start to first drawn frame, as played",
                    spread("%.1f ms", cold) + fmt("; %.1f ms in the game, ", median(inProcess)) +
                        fmt("%.1f ms of it the first draw", median(firstDraw)),
                    "100 ms", verdict(median(cold) <= 100)});

  for (const std::string& size : sizes) {
    if (played[size].empty()) continue;
    std::vector<double> peaks;
    double sprites = 0;
    for (const json& r : played[size]) {
      peaks.push_back(mbOfKb(r["peak_rss_kb"].get<double>()));
      if (r.contains("textures")) sprites = r["textures"]["sprite_bytes"].get<double>() / 1e6;
    }
    const json& run = played[size].front();
    const json& at = run["at_peak"];
    std::string held;
    if (at.contains("sprite_mb"))
      held = "; at its highest (" + std::string(game::storyRow(at["scene"].get<int>()).name) + ") " +
             fmt("sprite textures %.1f MB, ", at["sprite_mb"].get<double>()) +
             fmt("texts %.1f MB, ", at["text_mb"].get<double>()) + fmt("sounds %.1f MB", at["sound_mb"].get<double>());
    rows.push_back({std::string("Peak resident memory, ") + (run["complete"].get<bool>() ? "whole" : "partial") +
                        " story as played (window and sound), " + size,
                    spread("%.1f MB", peaks) + held + fmt("; sprite textures %.1f MB at the end", sprites), "60 MB",
                    verdict(highest(peaks) <= 60)});
  }
  {
    std::fprintf(stderr, "bench: the story headless, twice...\n");
    std::vector<json> headless;
    for (int i = 0; i < 2; ++i) {
      ChildResult r = runChild(content, {"--bench-child=story", "--mode=headless", "--size=1280x720"});
      if (r.ok) headless.push_back(r.data);
    }
    if (headless.size() == 2) {
      const json &a = headless[0], &b = headless[1];
      bool same = a["frames"] == b["frames"] && a["textures"]["rasterizations"] == b["textures"]["rasterizations"] &&
                  a["switches"].size() == b["switches"].size();
      double pa = mbOfKb(a["peak_rss_kb"].get<double>()), pb = mbOfKb(b["peak_rss_kb"].get<double>());
      rows.push_back(
          {"Headless story twice (no window or sound): frames, rasterizations, peak memory",
           std::to_string(a["frames"].get<long long>()) + " / " + std::to_string(b["frames"].get<long long>()) + ", " +
               std::to_string(a["textures"]["rasterizations"].get<int>()) + " / " +
               std::to_string(b["textures"]["rasterizations"].get<int>()) + fmt(", %.1f", pa) + fmt(" / %.1f MB", pb),
           "repeats", verdict(same && std::fabs(pa - pb) <= 1.0)});
    } else {
      notes.push_back("a headless run of the story failed");
    }
  }

  std::string binary = option(args, "--binary", selfPath());
  std::error_code ec;
  long long bin = static_cast<long long>(fs::file_size(binary, ec));
  long long cont = folderBytes(content);
  long long font = static_cast<long long>(fs::file_size(SWEET_FONT_FILE, ec));
  double total = static_cast<double>(bin + cont + font) / 1e6;
  rows.push_back(
      {"Game binary + content (+ font)",
       fmt("%.2f MB", total) + " (" + fmt("%.2f + ", bin / 1e6) + fmt("%.2f + ", cont / 1e6) + fmt("%.2f)", font / 1e6),
       "3 MB", verdict(total <= 3)});

  std::vector<json> benchFiles;
  for (const std::string& f : options(args, "--bench-json")) {
    benchFiles.push_back(readBenchJson(f));
    if (!benchFiles.back().contains("benchmarks"))
      notes.push_back("cannot read the benchmark results " + f + ": their rows are left out");
  }
  auto perTween = [&](const std::string& name) {
    std::vector<double> v = benchRuns(benchFiles, name);
    for (double& x : v) x /= 10000;
    return v;
  };
  struct Pair {
    const char *ours, *peer, *label;
  };
  for (Pair p : {Pair{"BM_Tweens10k", "BM_Tweeny10k", "long-running"},
                 Pair{"BM_Tweens10kRestarted", "BM_Tweeny10kRestartedReused",
                      "0.3-0.8 s, restarted as they end, ours from the completion (tweeny's reused)"},
                 Pair{"BM_Tweens10kRestarted", "BM_Tweeny10kRestartedRecreated",
                      "0.3-0.8 s, restarted as they end, ours from the completion (tweeny's made again)"}}) {
    std::vector<double> a = perTween(p.ours), b = perTween(p.peer);
    if (a.empty() || b.empty()) continue;
    // The ratio is taken repetition by repetition (the two run side by side in each).
    std::vector<double> ratio;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) ratio.push_back(b[i] / a[i]);
    rows.push_back({std::string("Tweens, 10 000 float out-quad, ") + p.label,
                    spread("%.2f", a) + " vs " + spread("%.2f ns", b) + ": " + spread("%.1fx faster", ratio), "2x",
                    verdict(lowest(ratio) >= 2)});
  }
  // For comparison, without a budget: ours restarted by a caller that polls every handle each frame.
  if (std::vector<double> polled = perTween("BM_Tweens10kRestartedPolled"); !polled.empty())
    rows.push_back({"Tweens, 10 000 float out-quad, 0.3-0.8 s, restarted by polling every handle (for comparison)",
                    spread("%.2f ns", polled), "", ""});
  for (auto [name, label] :
       {std::pair{"BM_SteadyFrameAllocations", "engine frame: 300 sprites, 40 tweens, particles, 2 canvases"},
        std::pair{"BM_CakeIdleFrameAllocations", "the cake scene waiting for a drag (engine, no drawing)"}}) {
    json b = benchEntry(benchFiles, name);
    if (!b.is_object()) continue;
    double n = b.value("allocs_per_frame", -1.0);
    rows.push_back({std::string("Heap allocations per steady frame, ") + label, fmt("%.3f", n), "0", verdict(n == 0)});
  }

  std::printf(
      "Sweet Steps benchmarks on %s, %u cores; the paced runs side by side on cores %s when chosen, the "
      "others on core %d; load average %.2f %.2f %.2f at the start; %d paced run(s) of the story at each size\n\n",
      cpuModel().c_str(), std::thread::hardware_concurrency(), coreList.c_str(), g_setup.core, load[0], load[1],
      load[2], repeats);
  printTable(rows);
  for (auto& n : notes) std::printf("\nnote: %s", n.c_str());
  std::printf("\n");
  return 0;
}

}  // namespace

// Child processes must be recognized too, as they are started without a plain "--bench".
bool wantsBenchMode(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--bench" || a.rfind("--bench-child=", 0) == 0) return true;
  return false;
}

int runBenchMode(const std::vector<std::string>& args, const std::string& contentRoot) {
  // Every number the bench reads, checked as the game's own switches are before any is used.
  static const struct {
    const char* name;
    long long lo, hi;
  } kNumbers[] = {{"--stop-after-scene", -1, 13},
                  {"--scene", 0, 13},
                  {"--repeat", 1, 1000},
                  {"--cold-runs", 1, 1000},
                  {"--bench-core", -1, 4095}};
  for (const auto& n : kNumbers)
    for (const std::string& v : options(args, n.name)) {
      long long x;
      if (!wholeNumber(v, n.lo, n.hi, x)) {
        std::fprintf(stderr, "sweetsteps: %s takes a whole number from %lld to %lld\n", n.name, n.lo, n.hi);
        return 2;
      }
    }
  for (const std::string& v : options(args, "--size")) {
    std::vector<std::string> size{"--size=" + v};
    plat::PlatformOptions unused;
    std::string why;
    if (!plat::parsePlatformOptions(size, unused, &why)) {
      std::fprintf(stderr, "sweetsteps: %s\n", why.c_str());
      return 2;
    }
  }
  std::string child = option(args, "--bench-child");
  if (child.empty()) return runParent(args, contentRoot);
  pinToCore(std::stoi(option(args, "--bench-core", "-1")));
  eng::Log::setConsole(false);
  std::string content = option(args, "--bench-content", contentRoot);
  if (child == "story") return childStory(content, args, modeOf(option(args, "--mode", "played")));
  if (child == "waiting") return childWaiting(content, args);
  if (child == "first-frame") return childFirstFrame(content, args);
  std::fprintf(stderr, "sweetsteps: unknown --bench-child=%s\n", child.c_str());
  return 2;
}

}  // namespace tools
