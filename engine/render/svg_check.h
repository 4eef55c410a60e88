#pragma once
// Checks an SVG sprite before the rasterizer sees it, for what would hang or crash it: a dash pattern so
// fine that stroking it never ends, too many dashes, a gradient with a single stop (the rasterizer
// reads past it) and gradient numbers near the float limit (it indexes its colour table with them). Each
// is mended in a copy of the text (the dashes dropped, the stop doubled, the number clamped) and reported
// as "line N: problem".
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct SvgCheck {
  std::string mended;                 // the text to rasterize; empty when the original is fine
  std::vector<std::string> problems;  // one line each
  bool refused = false;               // too much to mend: not to be drawn at all
};

// `extent` is the larger side of the viewBox: a dash pattern shorter than a thousandth of it is refused.
SvgCheck checkSvg(std::string_view text, float extent);

}  // namespace eng
