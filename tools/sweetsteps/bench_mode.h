#pragma once
// `sweetsteps --bench`: whole-game figures printed as one table, next to the Google Benchmark results it
// is given (scripts/bench runs everything).
//
// Each figure is taken in a fresh child process of this executable (`--bench-child=...`), pinned to one
// core, so that a cold start is really cold, peak memory is one run's own, and the runs cannot disturb
// each other. The autoplayer plays, the ad networks are the simulation drawn on screen, as in a
// `--headless --autoplay` run.
//
//   sweetsteps --bench [--bench-json=FILE ...] [--binary=FILE] [--cold-runs=N]
//     --bench-json  Google Benchmark JSON output to take the tween and allocation figures from
//     --binary      the file whose size counts as the game binary (a stripped copy; default: this one)
#include <string>
#include <vector>

namespace tools {

// True when the arguments ask for the benchmark mode or one of its child runs.
bool wantsBenchMode(const std::vector<std::string>& args);
// Runs it and returns the process exit code.
int runBenchMode(const std::vector<std::string>& args, const std::string& contentRoot);

}  // namespace tools
