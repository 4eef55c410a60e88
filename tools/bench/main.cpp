// `sweetsteps-bench`: the whole game's figures printed as one table, next to the Google Benchmark results it
// is given, each row with its budget (tools/bench/budgets.h) and a verdict (scripts/bench runs everything).
//
// The game is measured as a player meets it: each figure comes from a fresh child process
// (`sweetsteps-bench-child`, next to this one) with a window and the sound device (SDL's dummy drivers
// stand in for them). The story is played paced, as the game runs (wall-clock deltas, each frame waiting
// for the display after its work), at 1280x720 and at 1920x1080, with a run that leaves every scene
// waiting for the child; these run side by side, each pinned alone to one of the cores idlest when the
// bench began. Every frame's work is timed (events, the engine frame with its scene preparation, drawing,
// presenting) and every frame of a switch counts; allocations are counted at malloc by a preloaded
// counter. Two headless runs check that a run on the frame clock repeats.
//
//   sweetsteps-bench [--bench-json=FILE ...] [--binary=FILE] [--alloc-preload=FILE] [--repeat=N]
//                    [--cold-runs=N] [--content=DIR] [--stop-after-scene=N]
//     --bench-json     Google Benchmark JSON output to take the tween and allocation figures from
//     --binary         the file whose size counts as the game binary (a stripped copy; default: the
//                      sweetsteps next to this program)
//     --alloc-preload  the allocation counter library (libsweet_alloc_count.so) preloaded into the runs
//     --repeat         paced runs of the story at each size (default 1: each takes about ten minutes)
//     --content        the content folder the children play (default: the source tree's)
//     --stop-after-scene  a short run: every story stops once it has left scene N (to see the table come out)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "base/story.h"
#include "tools/bench/bench_args.h"
#include "tools/bench/benchmark_json.h"
#include "tools/bench/budgets.h"
#include "tools/bench/child_process.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

ChildSetup g_setup;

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

struct Row {
  std::string figure, value, budget, verdict;
};

std::string verdict(bool met) { return met ? "ok" : "MISSED"; }

double lowest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double highest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// "m (lo–hi over n)" for figures taken in several runs.
std::string spread(const char* f, const std::vector<double>& v) {
  if (v.size() < 2) return fmt(f, median(v));
  std::string lo = fmt(f, lowest(v)), hi = fmt(f, highest(v));
  return fmt(f, median(v)) + " (" + lo + "–" + hi + " over " + std::to_string(v.size()) + ")";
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

const json* sceneOf(const json& run, int index) {
  if (!run.contains("scenes")) return nullptr;
  for (auto& s : run["scenes"])
    if (s["index"].get<int>() == index) return &s;
  return nullptr;
}

int runParent(const std::vector<std::string>& args, const std::string& content) {
  const std::string refresh = fmt("%.1f ms", kRefreshMs);
  const std::string updateBudget = budget::kUpdateMedian.number() + " / " + budget::kUpdateP99.text();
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
  // A short run, to see the table come out: every story stops once it has left the scene given.
  const std::string stopAfter = option(args, "--stop-after-scene", "-1");
  auto withShortRun = [&](std::vector<std::string> childArgs) {
    if (stopAfter != "-1") childArgs.push_back("--stop-after-scene=" + stopAfter);
    return childArgs;
  };
  if (stopAfter != "-1")
    notes.push_back("a short run: every story stopped once it left scene " + stopAfter + ", " +
                    game::storyRow(std::stoi(stopAfter)).name + "; its rows are not the whole story's");
  struct Paced {
    std::string what, size;
    RunningChild child;
  };
  std::vector<Paced> started;
  size_t next = 0;
  for (int i = 0; i < repeats; ++i)
    for (const std::string& size : sizes)
      started.push_back({"story", size,
                         startChild(g_setup, withShortRun({"--bench-child=story", "--mode=played", "--size=" + size}),
                                    coreAt(next++))});
  started.push_back(
      {"waiting", "1280x720", startChild(g_setup, withShortRun({"--bench-child=waiting"}), coreAt(next++))});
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
          notes.push_back(size + ": a frame over " + refresh + " in " + game::storyRow(o["scene"].get<int>()).name +
                          fmt(", %.1f ms", o["ms"].get<double>()) +
                          fmt(" (update %.1f, ", o["update_ms"].get<double>()) +
                          fmt("draw %.1f)", o["draw_ms"].get<double>()) +
                          (o["after_switch"].get<long long>() >= 0 && o["after_switch"].get<long long>() < kSwitchFrames
                               ? ", frame " + std::to_string(o["after_switch"].get<long long>()) + " after a switch"
                               : ""));
    }
    if (played[size].empty()) continue;
    rows.push_back({"Frames over " + refresh + " of work, whole story as played (paced), " + size, spread("%.0f", over),
                    budget::kFramesOverRefresh.text(), verdict(budget::kFramesOverRefresh.met(highest(over)))});
    rows.push_back({"Worst frame of the whole story as played (paced), " + size + " (after the first)",
                    spread("%.1f ms", worst) + "; the worst in " + where, budget::kWorstFrame.text(),
                    verdict(budget::kWorstFrame.met(highest(worst)))});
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
                      spread("%.1f ms", v) + fmt(", first frame %.1f ms", median(firstFrame[to])),
                      budget::kSwitch.text(), verdict(budget::kSwitch.met(highest(v)))});
    }
  }
  // Engine update, scene preparation included, every built scene. The splash and the loading screen
  // prepare the scene to come in their own frames, and every scene its pictures not drawn as it starts in
  // its first second, a few milliseconds a frame by design (those frames answer to the frame budget
  // above): the update budget holds for the frames that prepare nothing.
  for (auto& sc : first["scenes"]) {
    int index = sc["index"];
    bool preparer = false;
    for (const json& r : played["1280x720"])
      if (const json* x = sceneOf(r, index)) preparer = preparer || (*x)["preparing_frames"].get<long long>() > 0;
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
      value += "; " + std::to_string(preparing) + " frames prepare pictures or sounds, the others: median " +
               fmt("%.3f ms", median(bareMed)) + fmt(", p99 %.3f ms", median(bareP99));
    rows.push_back(
        {"Engine update with preparation, scene " + std::to_string(index) + " " + sc["name"].get<std::string>() + " (" +
             std::to_string(sc["objects"].get<size_t>()) + " objects)",
         value, preparer ? updateBudget + ", frames not preparing" : updateBudget,
         preparer ? verdict(budget::kUpdateMedian.met(highest(bareMed)) && budget::kUpdateP99.met(highest(bareP99)))
                  : verdict(budget::kUpdateMedian.met(highest(med)) && budget::kUpdateP99.met(highest(p99)))});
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
    const Budget& median = size == "1920x1080" ? budget::kDraw1080 : budget::kDraw720;
    rows.push_back({label, "median " + spread("%.2f ms", med) + fmt(", p99 %.2f ms", highest(p99)),
                    median.text() + ", p99 " + budget::kDrawP99.text(),
                    verdict(median.met(highest(med)) && budget::kDrawP99.met(highest(p99)))});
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
                        budget::kWaitingAllocations.text(), verdict(budget::kWaitingAllocations.met(c))});
      }
  }

  int coldRuns = std::stoi(option(args, "--cold-runs", "5"));
  std::fprintf(stderr, "bench: cold starts (%d)...\n", coldRuns);
  std::vector<double> cold, inProcess, firstDraw;
  for (int i = 0; i < coldRuns; ++i) {
    ChildResult c = runChild(g_setup, {"--bench-child=first-frame", "--scene=0"});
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
                    budget::kColdStart.text(), verdict(budget::kColdStart.met(median(cold)))});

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
                    spread("%.1f MB", peaks) + held + fmt("; sprite textures %.1f MB at the end", sprites),
                    budget::kPeakMemory.text(), verdict(budget::kPeakMemory.met(highest(peaks)))});
  }
  {
    std::fprintf(stderr, "bench: the story headless, twice...\n");
    std::vector<json> headless;
    for (int i = 0; i < 2; ++i) {
      ChildResult r = runChild(g_setup, withShortRun({"--bench-child=story", "--mode=headless", "--size=1280x720"}));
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
           budget::kHeadlessRepeat.text(), verdict(same && budget::kHeadlessRepeat.met(std::fabs(pa - pb)))});
    } else {
      notes.push_back("a headless run of the story failed");
    }
  }

  std::string binary = option(args, "--binary", besideThisProgram("sweetsteps"));
  std::error_code ec;
  long long bin = static_cast<long long>(fs::file_size(binary, ec));
  long long cont = folderBytes(content);
  long long font = static_cast<long long>(fs::file_size(SWEET_FONT_FILE, ec));
  double total = static_cast<double>(bin + cont + font) / 1e6;
  rows.push_back(
      {"Game binary + content (+ font)",
       fmt("%.2f MB", total) + " (" + fmt("%.2f + ", bin / 1e6) + fmt("%.2f + ", cont / 1e6) + fmt("%.2f)", font / 1e6),
       budget::kDownload.text(), verdict(budget::kDownload.met(total))});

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
                    spread("%.2f", a) + " vs " + spread("%.2f ns", b) + ": " + spread("%.1fx faster", ratio),
                    budget::kTweenSpeedUp.text(), verdict(budget::kTweenSpeedUp.met(lowest(ratio)))});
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
    rows.push_back({std::string("Heap allocations per steady frame, ") + label, fmt("%.3f", n),
                    budget::kSteadyAllocations.text(), verdict(budget::kSteadyAllocations.met(n))});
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
}  // namespace bench

int main(int argc, char** argv) {
  using namespace bench;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!wholeNumbersGiven(
          "sweetsteps-bench", args,
          {{"--repeat", 1, 1000}, {"--cold-runs", 1, 1000}, {"--stop-after-scene", -1, game::kSceneCount - 1}}))
    return 2;
  g_setup.exe = besideThisProgram("sweetsteps-bench-child");
  g_setup.content = option(args, "--content", std::string(SWEET_SOURCE_DIR) + "/content");
  return runParent(args, g_setup.content);
}
