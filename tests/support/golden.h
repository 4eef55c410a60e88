#pragma once
// Recorded traces to compare a run against: a golden file holds every step of a run, one line each
// ("frame event path field=value ..."), so that a step added, doubled, dropped or moved to another
// frame shows as a diff, where a step table (a subsequence of the run) lets extra steps pass.
//
// A changed run fails with the lines that differ; to accept the change, make the files again and review
// them as a diff:
//   scripts/golden            (or SWEET_GOLDEN=update on the test command)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace test {

// Numbers to 4 decimals, so that a float printed on another compiler reads the same.
inline nlohmann::json rounded(const nlohmann::json& v) {
  if (v.is_number_float()) {
    double r = std::round(v.get<double>() * 1e4) / 1e4;
    if (r == 0) r = 0;  // no "-0"
    if (r == std::floor(r) && std::fabs(r) < 1e9) return static_cast<long long>(r);
    return r;
  }
  if (v.is_array() || v.is_object()) {
    nlohmann::json out = v;
    for (auto& [k, x] : out.items()) x = rounded(x);
    return out;
  }
  return v;
}

// One line of a trace event: its frame, kind and object, then its other fields by name.
inline std::string goldenLine(const nlohmann::json& e) {
  std::ostringstream line;
  line << e.value("frame", 0LL) << ' ' << e.value("event", "?");
  if (!e.value("path", "").empty()) line << ' ' << e.value("path", "");
  for (const auto& [key, value] : e.items()) {
    if (key == "t" || key == "frame" || key == "event" || key == "path") continue;
    const nlohmann::json v = rounded(value);
    line << ' ' << key << '=' << (v.is_string() ? v.get<std::string>() : v.dump());
  }
  return line.str();
}

// The lines of `a` and `b` that differ, as a unified diff would show them (with a few lines around).
inline std::string lineDiff(const std::vector<std::string>& a, const std::vector<std::string>& b, size_t most = 60) {
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  const size_t n = a.size() - head - tail, m = b.size() - head - tail;
  std::ostringstream out;
  out << "@@ line " << head + 1 << " @@\n";
  for (size_t k = head >= 3 ? head - 3 : 0; k < head; ++k) out << "  " << a[k] << '\n';
  std::vector<std::string> lines;
  if (n * m <= 4'000'000) {
    // The longest common subsequence of the middle parts, then the edits around it.
    std::vector<std::vector<uint16_t>> l(n + 1, std::vector<uint16_t>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
      for (size_t j = m; j-- > 0;)
        l[i][j] = a[head + i] == b[head + j] ? static_cast<uint16_t>(l[i + 1][j + 1] + 1)
                                             : std::max(l[i + 1][j], l[i][j + 1]);
    size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && a[head + i] == b[head + j]) {
        lines.push_back("  " + a[head + i]);
        ++i, ++j;
      } else if (j < m && (i == n || l[i][j + 1] >= l[i + 1][j])) {
        lines.push_back("+ " + b[head + j++]);
      } else {
        lines.push_back("- " + a[head + i++]);
      }
    }
  } else {
    for (size_t i = 0; i < n; ++i) lines.push_back("- " + a[head + i]);
    for (size_t j = 0; j < m; ++j) lines.push_back("+ " + b[head + j]);
  }
  for (size_t k = 0; k < lines.size() && k < most; ++k) out << lines[k] << '\n';
  if (lines.size() > most) out << "... " << lines.size() - most << " more lines\n";
  return out.str();
}

// Compares the lines with the golden file (SWEET_SOURCE_DIR/<file>), or writes them there when the
// environment says SWEET_GOLDEN=update.
inline ::testing::AssertionResult matchesGolden(const std::vector<std::string>& lines, const std::string& file) {
  const std::string path = std::string(SWEET_SOURCE_DIR) + "/" + file;
  const char* mode = std::getenv("SWEET_GOLDEN");
  if (mode && std::string(mode) == "update") {
    std::ofstream out(path);
    for (const auto& l : lines) out << l << '\n';
    return out ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "cannot write " << path;
  }
  std::ifstream in(path);
  if (!in) return ::testing::AssertionFailure() << "no golden trace " << file << ": make it with scripts/golden";
  std::vector<std::string> golden;
  for (std::string l; std::getline(in, l);) golden.push_back(l);
  if (golden == lines) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the run differs from " << file
                                       << " (- golden, + this run; if the change is meant, run scripts/golden and "
                                          "review the diff):\n"
                                       << lineDiff(golden, lines);
}

}  // namespace test
