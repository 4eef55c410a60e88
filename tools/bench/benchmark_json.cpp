/*
 * Loads benchmark result files and looks up entries in them by name. readBenchJson turns
 * non-finite numbers into null before parsing, and the two lookups skip files without
 * "benchmarks". Both lookups also pass over aggregate rows such as means, so they return measured
 * runs.
 */
#include "tools/bench/benchmark_json.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

namespace bench {

using nlohmann::json;

std::vector<double> benchRuns(const std::vector<json>& files, const std::string& name) {
  std::vector<std::pair<long long, double>> runs;
  for (auto& f : files)
    if (f.contains("benchmarks"))
      for (auto& b : f["benchmarks"])
        if (b.value("name", "") == name && b.value("run_type", "iteration") == "iteration") {
          double t = b.value("real_time", 0.0);
          std::string unit = b.value("time_unit", "ns");
          // An entry without a repetition index takes the number of runs collected so far, which
          // keeps it in file order.
          long long rep = b.value("repetition_index", static_cast<long long>(runs.size()));
          runs.push_back({rep, unit == "us" ? t * 1e3 : unit == "ms" ? t * 1e6 : unit == "s" ? t * 1e9 : t});
        }
  std::stable_sort(runs.begin(), runs.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<double> out;
  for (auto& r : runs) out.push_back(r.second);
  return out;
}

json readBenchJson(const std::string& path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string clean;
  clean.reserve(text.size());
  bool quoted = false;
  // Quoted strings are copied untouched, escapes included, so a name containing "inf" survives.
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
    // The signed forms are listed so that the minus goes with the word: "-nan" becomes "null", not
    // the invalid "-null".
    for (std::string_view word : {"-Infinity", "Infinity", "NaN", "-nan", "nan", "-inf", "inf"})
      if (text.compare(i, word.size(), word) == 0) {
        clean += "null";
        i += word.size() - 1;
        replaced = true;
        break;
      }
    if (!replaced) clean += c;
  }
  // With exceptions off, malformed or empty text gives a discarded value, on which contains() is
  // false.
  return json::parse(clean, nullptr, false);
}

json benchEntry(const std::vector<json>& files, const std::string& name) {
  for (auto& f : files)
    if (f.contains("benchmarks"))
      for (auto& b : f["benchmarks"]) {
        std::string n = b.value("name", "");
        // The "/" lets "a" match "a/iterations:5" but not "ab".
        if ((n == name || n.rfind(name + "/", 0) == 0) && b.value("run_type", "iteration") == "iteration") return b;
      }
  return nullptr;
}

}  // namespace bench
