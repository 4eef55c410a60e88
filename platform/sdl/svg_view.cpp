#include "platform/sdl/svg_view.h"

#include <cstdio>
#include <regex>

namespace plat {

namespace {
// The <svg ...> start tag: [begin, end) without the closing '>'.
bool rootTag(std::string_view svg, size_t& begin, size_t& end) {
  begin = svg.find("<svg");
  if (begin == std::string_view::npos) return false;
  end = svg.find('>', begin);
  if (end == std::string_view::npos) return false;
  if (end > begin && svg[end - 1] == '/') --end;
  return true;
}
}  // namespace

eng::Vec2 svgViewOrigin(std::string_view svg) {
  size_t begin = 0, end = 0;
  if (!rootTag(svg, begin, end)) return {0, 0};
  std::string tag(svg.substr(begin, end - begin));
  static const std::regex viewBox(R"re(\sviewBox\s*=\s*["']\s*([-+0-9.eE]+)[\s,]+([-+0-9.eE]+))re");
  std::smatch m;
  if (!std::regex_search(tag, m, viewBox)) return {0, 0};
  return {std::strtof(m[1].str().c_str(), nullptr), std::strtof(m[2].str().c_str(), nullptr)};
}

std::string svgWithView(std::string_view svg, float x, float y, float w, float h, int pixelW, int pixelH) {
  size_t begin = 0, end = 0;
  if (!rootTag(svg, begin, end)) return {};
  std::string tag(svg.substr(begin, end - begin));
  static const std::regex view(R"re(\s(width|height|viewBox|preserveAspectRatio)\s*=\s*("[^"]*"|'[^']*'))re");
  tag = std::regex_replace(tag, view, "");
  char attrs[224];
  std::snprintf(attrs, sizeof attrs,
                " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\" preserveAspectRatio=\"none\"", pixelW,
                pixelH, x, y, w, h);
  std::string out;
  out.reserve(svg.size() + 96);
  out.append(svg.substr(0, begin)).append(tag).append(attrs).append(svg.substr(end));
  return out;
}

}  // namespace plat
