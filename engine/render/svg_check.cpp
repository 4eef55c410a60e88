#include "engine/render/svg_check.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {

std::string lineOf(std::string_view text, size_t at) {
  size_t line = 1;
  for (size_t i = 0; i < at && i < text.size(); ++i) line += text[i] == '\n';
  return "line " + std::to_string(line) + ": ";
}

// The value of a dash pattern, in the attribute form (stroke-dasharray="...") or inside a style.
bool dashPatternTooFine(std::string_view value, float extent, size_t& count) {
  std::string v(value);
  const char* p = v.c_str();
  double total = 0;
  count = 0;
  for (;;) {
    while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n') ++p;
    if (!*p) break;
    char* end = nullptr;
    double x = std::strtod(p, &end);
    if (end == p) break;  // "none" and the like
    total += x < 0 ? -x : x;
    ++count;
    p = end;
  }
  return count > 0 && (total < extent / 1000.0 || count > 64);
}

// Numbers in a gradient's start tag beyond this are clamped to it: the rasterizer works in floats, and a
// coordinate, radius or transform near the float limit (or a difference of two) turns its colour lookup
// into an index far outside the gradient's table. No gradient of a picture needs a millionth of that.
constexpr double kMaxGradientNumber = 1e6;
// Each mend copies the text: past this many the picture is refused instead (a hostile file could ask
// for hundreds of thousands).
constexpr int kMaxMends = 256;

// Clamps the numbers in t[from, to) (a gradient's start tag, attribute values or not: the rasterizer reads
// a number wherever one starts); how many it changed. `to` moves with the text. A word ("userSpaceOnUse",
// "#1e3939", "url(#g1e39)") is stepped over whole, digits and all.
int clampNumbers(std::string& t, size_t from, size_t& to) {
  auto separates = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == '(' || c == ')' || c == ';' ||
           c == ':' || c == '"' || c == '\'' || c == '=';
  };
  int changed = 0;
  for (size_t i = from; i < to; ++i) {
    char c = t[i];
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '#' || c == '_') {
      while (i + 1 < to && !separates(t[i + 1])) ++i;
      continue;
    }
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+')) continue;
    const char* p = t.c_str() + i;
    char* end = nullptr;
    double v = std::strtod(p, &end);
    size_t len = static_cast<size_t>(end - p);
    if (len == 0 || i + len > to) continue;
    if (std::fabs(v) > kMaxGradientNumber || !std::isfinite(v)) {
      // Written with its exponent and as it began (a sign, a point), so neither what follows nor what went
      // before is read as part of it.
      std::string with = c == '.' ? ".1e7" : "1e6";
      if (c == '-' || c == '+') with = (v < 0 ? "-" : "+") + with;
      t.replace(i, len, with);
      to = to - len + with.size();
      len = with.size();
      ++changed;
    }
    i += len - 1;
  }
  return changed;
}

}  // namespace

SvgCheck checkSvg(std::string_view text, float extent) {
  SvgCheck out;
  int mends = 0;
  auto tooMany = [&] {
    if (++mends <= kMaxMends) return false;
    out.problems = {"more than " + std::to_string(kMaxMends) + " things to mend; drawn as a placeholder"};
    out.refused = true;
    out.mended.clear();
    return true;
  };
  std::string t(text);
  bool changed = false;

  // Dash patterns: stroke-dasharray="a b ..." (attribute) or stroke-dasharray: a b ...; (style).
  for (size_t at = t.find("stroke-dasharray"); at != std::string::npos; at = t.find("stroke-dasharray", at + 1)) {
    size_t start = at + 16;
    while (start < t.size() && (t[start] == ' ' || t[start] == '=' || t[start] == ':')) ++start;
    bool quoted = start < t.size() && (t[start] == '"' || t[start] == '\'');
    char close = quoted ? t[start] : ';';
    size_t from = quoted ? start + 1 : start;
    size_t end = t.find_first_of(quoted ? std::string(1, close) : std::string(";\"'>"), from);
    if (end == std::string::npos) break;
    size_t count = 0;
    if (dashPatternTooFine(std::string_view(t).substr(from, end - from), extent, count)) {
      if (tooMany()) return out;
      out.problems.push_back(lineOf(text, at) +
                             (count > 64 ? "more than 64 dashes" : "a dash pattern too fine to draw") +
                             "; drawn as a plain line");
      t.replace(from, end - from, "none");
      changed = true;
    }
  }

  // Gradients with a single stop get a second, equal one.
  for (const char* kind : {"linearGradient", "radialGradient"}) {
    std::string open = std::string("<") + kind, closeTag = std::string("</") + kind;
    for (size_t at = t.find(open); at != std::string::npos; at = t.find(open, at + 1)) {
      size_t end = t.find(closeTag, at);
      if (end == std::string::npos) continue;
      size_t first = t.find("<stop", at);
      if (first == std::string::npos || first > end) continue;
      size_t second = t.find("<stop", first + 5);
      if (second != std::string::npos && second < end) continue;
      size_t stopEnd = t.find('>', first);
      if (stopEnd == std::string::npos || stopEnd > end) continue;
      std::string stop = t.substr(first, stopEnd - first + 1);
      if (stop.size() >= 2 && stop[stop.size() - 2] != '/') continue;  // <stop ...></stop>: leave it
      if (stop.find('<', 1) != std::string::npos) continue;            // not a stop of its own
      if (tooMany()) return out;
      out.problems.push_back(lineOf(text, at) + "a gradient with a single stop; its colour is used throughout");
      t.insert(stopEnd + 1, stop);
      changed = true;
    }
  }
  // Gradient coordinates, radii and transforms near the float limit.
  for (const char* kind : {"<linearGradient", "<radialGradient"})
    for (size_t at = t.find(kind); at != std::string::npos; at = t.find(kind, at + 1)) {
      size_t end = t.find('>', at);
      if (end == std::string::npos) break;
      if (int n = clampNumbers(t, at, end)) {
        if (tooMany()) return out;
        out.problems.push_back(lineOf(t, at) +
                               (n == 1 ? "a gradient number" : std::to_string(n) + " gradient numbers") +
                               " beyond +-1000000; clamped to it");
        changed = true;
      }
    }
  if (changed) out.mended = std::move(t);
  return out;
}

}  // namespace eng
