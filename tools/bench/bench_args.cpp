/*
 * Reads `--name=value` switches out of an argument list and checks the numeric ones against their
 * ranges.
 */
#include "tools/bench/bench_args.h"

#include <cstdio>

#include "tools/sweetsteps/run_options.h"

namespace bench {

std::string option(const std::vector<std::string>& args, const std::string& name, const std::string& fallback) {
  // The "=" belongs to the prefix, so "--scene=3" gives "3" while "--scenes=3" and a bare
  // "--scene" are passed over.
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

bool wholeNumbersGiven(const char* program, const std::vector<std::string>& args,
                       const std::vector<NumberSwitch>& switches) {
  // Repeated values are checked too, although option() reads just the first; a switch that was not
  // given has no values and passes.
  for (const NumberSwitch& n : switches)
    for (const std::string& v : options(args, n.name)) {
      long long x;
      if (!tools::wholeNumber(v, n.lo, n.hi, x)) {
        std::fprintf(stderr, "%s: %s takes a whole number from %lld to %lld\n", program, n.name, n.lo, n.hi);
        return false;
      }
    }
  return true;
}

}  // namespace bench
