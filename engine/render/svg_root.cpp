/*
 * Finds the root start tag of an SVG text, splits it into quoted attributes and reads number lists
 * out of their values. readSvgRoot fills an SvgRoot whose names and values are views into the
 * caller's text, so that text must outlive it; find then searches those attributes, and svgNumbers
 * parses a value such as a viewBox.
 */
#include "engine/render/svg_root.h"

#include <cstdlib>

namespace eng {

namespace {
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
}  // namespace

// With duplicate names the first wins. The pointer goes into `attributes`, so it is good only
// until that vector changes.
const SvgAttribute* SvgRoot::find(std::string_view name) const {
  for (const SvgAttribute& a : attributes)
    if (a.name == name) return &a;
  return nullptr;
}

bool readSvgRoot(std::string_view svg, SvgRoot& out, std::string* problem) {
  auto fail = [&](const char* why) {
    if (problem) *problem = why;
    return false;
  };
  out = {};
  size_t begin = svg.find("<svg");
  while (begin != std::string_view::npos && begin + 4 < svg.size() && !isSpace(svg[begin + 4]) &&
         svg[begin + 4] != '>' && svg[begin + 4] != '/')
    begin = svg.find("<svg", begin + 4);  // "<svgfoo": not the root
  if (begin == std::string_view::npos) return fail("no <svg> start tag");
  // The tag ends at the first '>' outside quotes.
  size_t end = std::string_view::npos;
  char quote = 0;
  for (size_t i = begin + 4; i < svg.size(); ++i) {
    // Checked inside quotes too, so an unclosed quote cannot make the scan run through a large
    // file.
    if (i - begin > kMaxSvgRootTag) {
      if (problem) *problem = "the <svg> start tag is longer than " + std::to_string(kMaxSvgRootTag) + " characters";
      return false;
    }
    char c = svg[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      end = i;
      break;
    }
  }
  if (end == std::string_view::npos) return fail("the <svg> start tag is not closed");
  if (svg[end - 1] == '/') --end;
  out.begin = begin;
  out.end = end;
  std::string_view tag = svg.substr(begin, end - begin);
  size_t i = 4;
  while (i < tag.size()) {
    size_t from = i;
    while (i < tag.size() && isSpace(tag[i])) ++i;
    size_t nameAt = i;
    while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '=') ++i;
    std::string_view name = tag.substr(nameAt, i - nameAt);
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') {
      if (i == nameAt) ++i;  // a stray character: step over it
      continue;
    }
    ++i;
    while (i < tag.size() && isSpace(tag[i])) ++i;
    // An unquoted value is not stored: i stays on it, and it is read as a name next. From x=5
    // y="2" only y is kept.
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    size_t close = tag.find(tag[i], i + 1);
    if (close == std::string_view::npos) break;
    if (!name.empty()) out.attributes.push_back({name, tag.substr(i + 1, close - i - 1), from, close + 1});
    i = close + 1;
  }
  return true;
}

int svgNumbers(std::string_view text, float* out, int max) {
  // strtof needs a terminated string, which a view does not promise.
  std::string s(text.substr(0, kMaxSvgRootTag));
  for (char& c : s)
    if (c == ',') c = ' ';
  const char* p = s.c_str();
  int got = 0;
  for (; got < max; ++got) {
    char* q = nullptr;
    out[got] = std::strtof(p, &q);
    // Stops at the first text that is no number: "200px 100" gives 1. The slot at out[got] has
    // been overwritten with 0 by then.
    if (q == p) break;
    p = q;
  }
  return got;
}

}  // namespace eng
