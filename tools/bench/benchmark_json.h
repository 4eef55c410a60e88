#pragma once
// Reading the Google Benchmark programs' JSON output (bench_engine, bench_game).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bench {

// Every repetition's time per iteration (ns) of the entry named `name`, in the order of the repetitions
// (run interleaved, the repetitions of different benchmarks come in random order: the i-th of one ran
// alongside the i-th of another).
std::vector<double> benchRuns(const std::vector<nlohmann::json>& files, const std::string& name);
// A file's results; not an object with "benchmarks" when it cannot be read. Google Benchmark writes NaN
// for a spread of zeros (a coefficient of variation of 0 / 0), which is not JSON: such numbers read as null.
nlohmann::json readBenchJson(const std::string& path);
// An entry by name (one run with a fixed count is named "name/iterations:N"); null when there is none.
nlohmann::json benchEntry(const std::vector<nlohmann::json>& files, const std::string& name);

}  // namespace bench
