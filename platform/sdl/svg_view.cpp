/*
 * Edits an SVG as text, touching only the root start tag: readSvgRoot locates the tag and its
 * attributes, then one function reads the viewBox corner and the other swaps the view attributes.
 */
#include "platform/sdl/svg_view.h"

#include <cstdio>

#include "engine/render/svg_root.h"

namespace plat {

eng::Vec2 svgViewOrigin(std::string_view svg) {
  eng::SvgRoot root;
  if (!eng::readSvgRoot(svg, root)) return {0, 0};
  const eng::SvgAttribute* viewBox = root.find("viewBox");
  float n[2];
  if (!viewBox || eng::svgNumbers(viewBox->value, n, 2) != 2) return {0, 0};
  return {n[0], n[1]};
}

std::string svgWithView(std::string_view svg, float x, float y, float w, float h, int pixelW, int pixelH) {
  eng::SvgRoot root;
  if (!eng::readSvgRoot(svg, root)) return {};
  std::string_view tag = svg.substr(root.begin, root.end - root.begin);
  // The start tag without its own view attributes, then ours.
  std::string kept;
  // Offsets here count from the start of the tag, not of the file; attributes must come in source
  // order, or a.from - at would wrap around.
  size_t at = 0;
  for (const eng::SvgAttribute& a : root.attributes)
    if (a.name == "width" || a.name == "height" || a.name == "viewBox" || a.name == "preserveAspectRatio") {
      kept.append(tag.substr(at, a.from - at));
      at = a.to;
    }
  kept.append(tag.substr(at));
  char attrs[224];
  // Nine significant digits carry a float through text unchanged.
  std::snprintf(attrs, sizeof attrs,
                " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\" preserveAspectRatio=\"none\"", pixelW,
                pixelH, x, y, w, h);
  std::string out;
  out.reserve(svg.size() + 96);
  // Inserting at root.end works only while it lies before the tag's closing bracket.
  out.append(svg.substr(0, root.begin)).append(kept).append(attrs).append(svg.substr(root.end));
  return out;
}

}  // namespace plat
