#pragma once
// What the bench and its measured child runs share: their switches (`--name=value`), checked before any
// is used, and the clock their times are read on.
#include <chrono>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

inline double mbOfKb(double kb) { return kb * 1024 / 1e6; }

// The value of the first `name=value` among the arguments, or `fallback`.
std::string option(const std::vector<std::string>& args, const std::string& name, const std::string& fallback = "");
// Every value given to `name`, in order.
std::vector<std::string> options(const std::vector<std::string>& args, const std::string& name);

struct NumberSwitch {
  const char* name;
  long long lo, hi;
};
// True when every value given to each switch is a whole number in its range; otherwise prints which one
// is not (`program: --x takes a whole number from lo to hi`) and returns false.
bool wholeNumbersGiven(const char* program, const std::vector<std::string>& args,
                       const std::vector<NumberSwitch>& switches);

}  // namespace bench
