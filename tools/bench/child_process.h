#pragma once
// The bench's child runs: each a fresh process of `sweetsteps-bench-child`, with SDL's dummy drivers for a
// run as played and the allocation counter preloaded when there is one, pinned to a core of its own.
#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tools/bench/bench_args.h"

namespace bench {

// How the children start: the executable, the content folder they play, the allocation counter
// (libsweet_alloc_count.so) preloaded into them, and the core of the runs that go one at a time.
struct ChildSetup {
  std::string exe;
  std::string content;
  std::string preload;
  int core = -1;
};

struct ChildResult {
  bool ok = false;
  double msToDrawn = -1;  // from the start of the process to its "DRAWN" line
  nlohmann::json data;    // what it printed after "BENCH "
};

// A child run started; collect() waits for it and reads what it printed.
struct RunningChild {
  pid_t pid = -1;
  int fd = -1;
  Clock::time_point started;
};

RunningChild startChild(const ChildSetup& setup, std::vector<std::string> childArgs, int core);
ChildResult collect(RunningChild& c);
// Starts a child on the setup's core and waits for it.
ChildResult runChild(const ChildSetup& setup, std::vector<std::string> childArgs);

// The allowed cores, idlest first over half a second, with the share of it each was idle.
std::vector<std::pair<int, double>> idlestCores();
// The file called `name` in the folder of this executable.
std::string besideThisProgram(const std::string& name);

}  // namespace bench
