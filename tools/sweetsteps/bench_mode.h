#pragma once
// `sweetsteps --bench`: whole-game figures printed as one table, next to the Google Benchmark results it
// is given (scripts/bench runs everything).
//
// The game is measured as a player meets it: each figure comes from a fresh child process of this
// executable (`--bench-child=...`) with a window and the sound device (SDL's dummy drivers stand in for
// them). The story is played paced, as the game runs (wall-clock deltas, each frame waiting for the
// display after its work), at 1280x720 and at 1920x1080, with a run that leaves every scene waiting for
// the child; these run side by side, each pinned alone to one of the cores idlest when the bench began.
// Every frame's work is timed (events, the engine frame with its scene preparation, drawing, presenting)
// and every frame of a switch counts; allocations are counted at malloc by a preloaded counter. Two
// headless runs check that a run on the frame clock repeats.
//
//   sweetsteps --bench [--bench-json=FILE ...] [--binary=FILE] [--alloc-preload=FILE] [--repeat=N] [--cold-runs=N]
//     --bench-json     Google Benchmark JSON output to take the tween and allocation figures from
//     --binary         the file whose size counts as the game binary (a stripped copy; default: this one)
//     --alloc-preload  the allocation counter library (libsweet_alloc_count.so) preloaded into the runs
//     --repeat         paced runs of the story at each size (default 1: each takes about ten minutes)
#include <string>
#include <vector>

namespace tools {

// True when the arguments ask for the benchmark mode or one of its child runs.
bool wantsBenchMode(const std::vector<std::string>& args);
// Runs it and returns the process exit code.
int runBenchMode(const std::vector<std::string>& args, const std::string& contentRoot);

}  // namespace tools
