#pragma once
// The <svg ...> start tag of a picture and its attributes, read in one pass without recursion (a hostile
// file may hold an attribute tens of thousands of characters long). A start tag longer than
// kMaxSvgRootTag characters is refused: no picture of the game's needs more than a few hundred.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

constexpr size_t kMaxSvgRootTag = 4096;

struct SvgAttribute {
  std::string_view name, value;
  size_t from = 0, to = 0;  // the attribute with the space before it, as offsets into the start tag
};

struct SvgRoot {
  size_t begin = 0, end = 0;  // the start tag in the file: [begin, end), without its closing '>' (or "/>")
  std::vector<SvgAttribute> attributes;
  // The value of an attribute, or nullptr.
  const SvgAttribute* find(std::string_view name) const;
};

// False with *problem set ("no <svg> start tag", "the <svg> start tag is longer than ...") when there is
// no usable start tag. Text between attributes that is not name="value" is skipped.
bool readSvgRoot(std::string_view svg, SvgRoot& out, std::string* problem = nullptr);

// Up to `max` numbers of a list such as a viewBox ("0 0 200 100", commas allowed); how many were read.
int svgNumbers(std::string_view text, float* out, int max);

}  // namespace eng
