#pragma once
// `sweetsteps --bench`: whole-game figures printed as one table, next to the Google Benchmark results it
// is given (scripts/bench runs everything).
//
// The game is measured as a player meets it: each figure comes from a fresh child process of this
// executable (`--bench-child=...`) with a window and the sound device (SDL's dummy drivers stand in for
// them), pinned to the core that was idlest when the run began. The autoplayer plays through the story;
// every frame is timed whole (events, the engine frame with its scene preparation, drawing, presenting),
// every frame of a switch counts, and allocations are counted at malloc by a preloaded counter. The story
// is played several times and figures give their spread; two headless runs check that a run on the frame
// clock repeats.
//
//   sweetsteps --bench [--bench-json=FILE ...] [--binary=FILE] [--alloc-preload=FILE] [--repeat=N] [--cold-runs=N]
//     --bench-json     Google Benchmark JSON output to take the tween and allocation figures from
//     --binary         the file whose size counts as the game binary (a stripped copy; default: this one)
//     --alloc-preload  the allocation counter library (libsweet_alloc_count.so) preloaded into the runs
//     --repeat         runs of the story as played (default 3)
#include <string>
#include <vector>

namespace tools {

// True when the arguments ask for the benchmark mode or one of its child runs.
bool wantsBenchMode(const std::vector<std::string>& args);
// Runs it and returns the process exit code.
int runBenchMode(const std::vector<std::string>& args, const std::string& contentRoot);

}  // namespace tools
