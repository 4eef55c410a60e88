#include "tools/sweetsteps/bench_mode.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ad_services.h"
#include "app/game.h"
#include "app/scene_index.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/adsim/ad_simulation.h"
#include "platform/adsim/screen_presenter.h"
#include "platform/sdl/platform_options.h"
#include "platform/sdl/sdl_app.h"
#include "tools/autoplay/autoplayer.h"

extern char** environ;

namespace tools {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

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

// Timing runs stay on one core, so that the figures are one core's and the scheduler does not move them.
void pinToOneCore() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) {
      CPU_ZERO(&set);
      CPU_SET(c, &set);
      sched_setaffinity(0, sizeof set, &set);
      return;
    }
}

long long residentKb() {
  long long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// --------------------------------------------------------------------------- child runs

// The game as `sweetsteps --headless --autoplay` makes it, with or without the SDL platform (engine only:
// no drawing at all). Each part is timed as it is made.
class BenchGame {
 public:
  BenchGame(const std::string& contentRoot, int width, int height, bool draw, int startScene) {
    char dir[] = "/tmp/sweetsteps-bench-XXXXXX";
    prefsDir_ = ::mkdtemp(dir) ? dir : "/tmp/sweetsteps-bench";
    engine_.random().reseed(1);
    auto t0 = Clock::now();
    if (draw) {
      plat::PlatformOptions platform;
      platform.headless = true;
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
    eng::SceneLoader::parsed(contentRoot, game::sceneEntry(startScene).file, &why);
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
    double updateMs = 0, renderMs = 0;
    int before = -1, after = -1;
    bool paused = false;
  };
  // One frame as the executable runs it: the autoplayer's move, SDL's events, the engine frame, drawing.
  Step step(bool play = true) {
    if (play) player_->beforeFrame();
    if (app_) app_->pumpEvents();
    Step s;
    s.before = engine_.activeSceneIndex();
    s.paused = engine_.paused();
    auto t0 = Clock::now();
    engine_.frame(1.0 / 60);
    auto t1 = Clock::now();
    if (app_) app_->render();
    auto t2 = Clock::now();
    s.after = engine_.activeSceneIndex();
    s.updateMs = msBetween(t0, t1);
    s.renderMs = msBetween(t1, t2);
    return s;
  }
  eng::Engine& engine() { return engine_; }
  plat::SdlApp* app() { return app_.get(); }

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

void emit(const json& j) {
  std::printf("BENCH %s\n", j.dump().c_str());
  std::fflush(stdout);
}

struct SceneFigures {
  Samples update, render;
  size_t maxObjects = 0;
  long long maxRssKb = 0;
};


// Plays from the splash through the story (the party leads back to the cake) and stops in the scene
// after the party, or once `stopAfter` has been left. Frames under a full-screen advertisement (the game
// paused) and frames that change scene are kept apart from the scene's own frames.
int childStory(const std::string& content, const std::vector<std::string>& args, bool draw) {
  int width = 1280, height = 720;
  std::sscanf(option(args, "--size", "1280x720").c_str(), "%dx%d", &width, &height);
  int stopAfter = std::stoi(option(args, "--stop-after-scene", "-1"));
  BenchGame g(content, width, height, draw, 0);
  if (!g.error().empty()) {
    std::fprintf(stderr, "bench: %s\n", g.error().c_str());
    return 1;
  }
  std::map<int, SceneFigures> scenes;
  json switches = json::array();
  bool seenParty = false, seenStop = false, complete = false;
  const long long maxFrames = 60LL * 60 * 15;  // 15 minutes of play: a story that takes longer is stuck
  long long frames = 0;
  for (; frames < maxFrames && !complete; ++frames) {
    BenchGame::Step s = g.step();
    eng::Engine& e = g.engine();
    if (s.before != s.after) {
      switches.push_back({{"from", s.before}, {"to", s.after}, {"build", s.updateMs}, {"draw", s.renderMs}});
      continue;
    }
    SceneFigures& f = scenes[s.after];
    f.maxObjects = std::max(f.maxObjects, e.liveObjects());
    if (!s.paused) f.update.add(s.updateMs);
    if (frames % 30 == 0) f.maxRssKb = std::max(f.maxRssKb, residentKb());
    if (draw) f.render.add(s.renderMs);
    int now = e.activeSceneIndex();
    bool settled = !e.loadPending() && now != game::scene::Loading;
    seenParty = seenParty || now == game::scene::Party;
    seenStop = seenStop || now == stopAfter;
    complete = stopAfter >= 0 ? seenStop && now != stopAfter && settled : seenParty && now != game::scene::Party && settled;
  }
  json out = {{"complete", complete}, {"frames", frames}, {"errors", g.errors}, {"switches", switches},
              {"stuck_scene", g.engine().activeSceneIndex()}, {"width", width}, {"height", height}};
  for (auto& [index, f] : scenes)
    out["scenes"].push_back({{"index", index}, {"name", game::sceneEntry(index).name},
                             {"objects", f.maxObjects}, {"rss_kb", f.maxRssKb}, {"update", f.update.summary()}, {"render", f.render.summary()}});
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  out["peak_rss_kb"] = usage.ru_maxrss;
  if (g.app()) {
    auto st = g.app()->renderer().stats();
    out["textures"] = {{"sprites", st.spriteTextures}, {"sprite_bytes", st.spriteBytes}, {"texts", st.textTextures},
                       {"rasterizations", st.rasterizations}};
  }
  emit(out);
  return 0;
}

// Cold start: a fresh process up to its first drawn frame. "DRAWN" goes out the moment it is drawn (the
// parent times the whole process up to it); the phases follow.
int childFirstFrame(const std::string& content, const std::vector<std::string>& args) {
  int scene = std::stoi(option(args, "--scene", "0"));
  auto t0 = Clock::now();
  BenchGame g(content, 1280, 720, true, scene);
  if (!g.error().empty()) return 1;
  BenchGame::Step s = g.step(false);
  auto t1 = Clock::now();
  std::printf("DRAWN\n");
  std::fflush(stdout);
  g.rssKb["drawn"] = residentKb();
  json out = {{"phases", g.phases}, {"rss_kb", g.rssKb}, {"build", s.updateMs}, {"draw", s.renderMs}, {"in_process", msBetween(t0, t1)},
              {"scene", g.engine().activeSceneIndex()}, {"errors", g.errors}};
  emit(out);
  return 0;
}

// --------------------------------------------------------------------------- the parent

struct ChildResult {
  bool ok = false;
  double msToDrawn = -1;
  json data;
};

std::string selfPath() {
  std::error_code ec;
  auto p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("/proc/self/exe") : p.string();
}

ChildResult runChild(const std::string& content, std::vector<std::string> childArgs) {
  ChildResult r;
  std::string exe = selfPath();
  childArgs.insert(childArgs.begin(), exe);
  childArgs.push_back("--bench-content=" + content);
  std::vector<char*> argv;
  for (auto& a : childArgs) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (::pipe(fds) != 0) return r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  auto t0 = Clock::now();
  int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    return r;
  }
  std::string buf;
  char chunk[4096];
  for (;;) {
    ssize_t n = ::read(fds[0], chunk, sizeof chunk);
    if (n <= 0) break;
    buf.append(chunk, static_cast<size_t>(n));
    if (r.msToDrawn < 0 && buf.find("DRAWN\n") != std::string::npos) r.msToDrawn = msBetween(t0, Clock::now());
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  size_t at = buf.find("BENCH ");
  if (at != std::string::npos) r.data = json::parse(buf.substr(at + 6, buf.find('\n', at) - at - 6), nullptr, false);
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && r.data.is_object();
  return r;
}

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
  return "unknown CPU";
}

std::string fmt(const char* f, double a) {
  char b[128];
  std::snprintf(b, sizeof b, f, a);
  return b;
}
std::string fmt(const char* f, double a, double b2) {
  char b[160];
  std::snprintf(b, sizeof b, f, a, b2);
  return b;
}

struct Row {
  std::string figure, value, budget, verdict;
};

std::string verdict(bool met) { return met ? "ok" : "MISSED"; }

// The Google Benchmark entry named `name` in any of the JSON files given.
json benchEntry(const std::vector<json>& files, const std::string& name) {
  for (auto& f : files)
    if (f.contains("benchmarks"))
      for (auto& b : f["benchmarks"])
        if (std::string n = b.value("name", ""); n == name || n.rfind(name + "/", 0) == 0) return b;
  return nullptr;
}

double nsPerIteration(const json& b) {
  double t = b.value("real_time", 0.0);
  std::string unit = b.value("time_unit", "ns");
  return unit == "us" ? t * 1e3 : unit == "ms" ? t * 1e6 : unit == "s" ? t * 1e9 : t;
}

void printTable(const std::vector<Row>& rows) {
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

int runParent(const std::vector<std::string>& args, const std::string& content) {
  std::vector<Row> rows;
  std::vector<std::string> notes;
  std::fprintf(stderr, "bench: engine update, every scene of the story (headless, no drawing)...\n");
  ChildResult update = runChild(content, {"--bench-child=update"});
  int busiest = 3;
  if (update.ok) {
    size_t most = 0;
    for (auto& s : update.data["scenes"]) {
      if (s["objects"].get<size_t>() > most) {
        most = s["objects"].get<size_t>();
        busiest = s["index"].get<int>();
      }
      double med = s["update"]["median"], p99 = s["update"]["p99"], worst = s["update"]["max"];
      rows.push_back({"Engine update, scene " + std::to_string(s["index"].get<int>()) + " " + s["name"].get<std::string>() +
                          " (" + std::to_string(s["objects"].get<size_t>()) + " objects)",
                      fmt("median %.3f ms, p99 %.3f ms", med, p99) + fmt(", worst %.2f ms", worst), "0.1 / 0.3 ms",
                      verdict(med <= 0.1 && p99 <= 0.3)});
    }
    if (!update.data["complete"].get<bool>())
      notes.push_back("the autoplayer did not get round the story: stuck in scene " +
                      std::to_string(update.data["stuck_scene"].get<int>()) + "; figures are for what was played");
    if (update.data["errors"].get<int>() > 0)
      notes.push_back(std::to_string(update.data["errors"].get<int>()) + " error line(s) logged during the headless run");
  } else {
    notes.push_back("the headless run failed");
  }
  std::string busyName = game::sceneEntry(busiest).name;

  std::fprintf(stderr, "bench: the story drawn in software at 1280x720 (peak memory)...\n");
  ChildResult story = runChild(content, {"--bench-child=story", "--size=1280x720"});
  std::fprintf(stderr, "bench: %s drawn at 1920x1080...\n", busyName.c_str());
  ChildResult big = runChild(content, {"--bench-child=story", "--size=1920x1080", "--stop-after-scene=" + std::to_string(busiest)});
  for (ChildResult* r : {&story, &big}) {
    if (!r->ok) {
      notes.push_back("a drawn run failed");
      continue;
    }
    for (auto& s : r->data["scenes"])
      if (s["index"].get<int>() == busiest) {
        double med = s["render"]["median"], p99 = s["render"]["p99"];
        bool small = r->data["width"].get<int>() == 1280;
        rows.push_back({"Software-rendered frame " + std::to_string(r->data["width"].get<int>()) + "x" +
                            std::to_string(r->data["height"].get<int>()) + ", " + busyName,
                        fmt("median %.2f ms, p99 %.2f ms", med, p99), small ? "4 ms" : "", small ? verdict(med <= 4) : ""});
      }
  }

  int coldRuns = std::stoi(option(args, "--cold-runs", "5"));
  std::fprintf(stderr, "bench: cold starts (%d) and cold scene loads...\n", coldRuns);
  std::vector<double> cold, inProcess, firstDraw, parse, build, draw;
  for (int i = 0; i < coldRuns; ++i) {
    ChildResult c = runChild(content, {"--bench-child=first-frame", "--scene=0"});
    if (c.ok && c.msToDrawn >= 0) {
      cold.push_back(c.msToDrawn);
      inProcess.push_back(c.data["in_process"]);
      firstDraw.push_back(c.data["draw"]);
    }
    ChildResult s = runChild(content, {"--bench-child=first-frame", "--scene=" + std::to_string(busiest)});
    if (s.ok) {
      parse.push_back(s.data["phases"]["parse"]);
      build.push_back(s.data["build"]);
      draw.push_back(s.data["draw"]);
    }
  }
  if (!cold.empty())
    rows.push_back({"Cold start to first drawn frame (median of " + std::to_string(cold.size()) + ")",
                    fmt("%.1f ms (%.1f ms in the game, ", median(cold), median(inProcess)) +
                        fmt("%.1f ms of it the first draw)", median(firstDraw)),
                    "150 ms",
                    verdict(median(cold) <= 150)});
  if (!parse.empty()) {
    double total = median(parse) + median(build) + median(draw);
    rows.push_back({"Scene load, " + busyName + " cold: parse + build + rasterize/draw",
                    fmt("%.1f ms", total) + " (" + fmt("%.1f + ", median(parse)) + fmt("%.1f + ", median(build)) +
                        fmt("%.1f)", median(draw)),
                    "100 ms", verdict(total <= 100)});
  }
  if (story.ok) {
    // The worst switch into each scene.
    std::map<int, std::pair<double, double>> worst;  // scene -> (build, draw) of its slowest switch
    for (auto& sw : story.data["switches"]) {
      int to = sw["to"];
      double b = sw["build"], d = sw["draw"];
      // (The switch from nothing into the splash is the cold start, above.)
      if (sw["from"].get<int>() >= 0 && b + d > worst[to].first + worst[to].second) worst[to] = {b, d};
    }
    for (auto& [to, bd] : worst)
      rows.push_back({std::string("Scene switch into ") + game::sceneEntry(to).name + " as played: build + first draw",
                      fmt("%.1f ms", bd.first + bd.second) + fmt(" (%.1f + ", bd.first) + fmt("%.1f)", bd.second), "100 ms",
                      verdict(bd.first + bd.second <= 100)});
    double mb = story.data["peak_rss_kb"].get<double>() / 1024.0;
    rows.push_back({std::string("Peak resident memory, ") + (story.data["complete"].get<bool>() ? "whole" : "partial") +
                        " autoplay story at 1280x720",
                    fmt("%.1f MiB", mb) +
                        (story.data.contains("textures")
                             ? fmt(" (sprite textures %.1f MiB at the end)", story.data["textures"]["sprite_bytes"].get<double>() / 1048576)
                             : std::string()),
                    "80 MB", verdict(mb * 1.048576 <= 80)});
  }

  std::string binary = option(args, "--binary", selfPath());
  std::error_code ec;
  long long bin = static_cast<long long>(fs::file_size(binary, ec));
  long long cont = folderBytes(content);
  long long font = static_cast<long long>(fs::file_size(SWEET_FONT_FILE, ec));
  double total = static_cast<double>(bin + cont + font) / 1e6;
  rows.push_back({"Game binary + content (+ font)",
                  fmt("%.2f MB", total) + " (" + fmt("%.2f + ", bin / 1e6) + fmt("%.2f + ", cont / 1e6) + fmt("%.2f)", font / 1e6),
                  "5 MB", verdict(total <= 5)});

  std::vector<json> benchFiles;
  for (const std::string& f : options(args, "--bench-json")) {
    std::ifstream in(f);
    benchFiles.push_back(json::parse(in, nullptr, false));
  }
  json ours = benchEntry(benchFiles, "BM_Tweens10k"), peer = benchEntry(benchFiles, "BM_Tweeny10k");
  if (ours.is_object() && peer.is_object()) {
    double a = nsPerIteration(ours) / 10000, b = nsPerIteration(peer) / 10000;
    rows.push_back({"Tweens: ours vs tweeny, 10 000 float tweens, out-quad",
                    fmt("%.2f vs %.2f ns per tween", a, b) + fmt(": %.1fx faster", b / a), "2x", verdict(b / a >= 2)});
  }
  for (auto [name, label] : {std::pair{"BM_SteadyFrameAllocations", "engine frame: 300 sprites, 40 tweens, particles, 2 canvases"},
                             std::pair{"BM_CakeIdleFrameAllocations", "the cake scene waiting for a drag"}}) {
    json b = benchEntry(benchFiles, name);
    if (!b.is_object()) continue;
    double n = b.value("allocs_per_frame", -1.0);
    rows.push_back({std::string("Heap allocations per steady frame, ") + label, fmt("%.3f", n), "0", verdict(n == 0)});
  }

  unsigned cores = std::thread::hardware_concurrency();
  std::printf("Sweet Steps benchmarks on %s, %u cores (each timing run pinned to one core)\n\n", cpuModel().c_str(), cores);
  printTable(rows);
  for (auto& n : notes) std::printf("\nnote: %s", n.c_str());
  std::printf("\n");
  return update.ok && story.ok ? 0 : 1;
}

}  // namespace

bool wantsBenchMode(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--bench" || a.rfind("--bench-child=", 0) == 0) return true;
  return false;
}

int runBenchMode(const std::vector<std::string>& args, const std::string& contentRoot) {
  std::string child = option(args, "--bench-child");
  if (child.empty()) return runParent(args, contentRoot);
  pinToOneCore();
  eng::Log::setConsole(false);
  std::string content = option(args, "--bench-content", contentRoot);
  if (child == "update") return childStory(content, args, false);
  if (child == "story") return childStory(content, args, true);
  if (child == "first-frame") return childFirstFrame(content, args);
  std::fprintf(stderr, "sweetsteps: unknown --bench-child=%s\n", child.c_str());
  return 2;
}

}  // namespace tools
