#pragma once
// Rewriting an SVG's view, so the rasterizer draws one part of a picture: a band of rows of a large
// background is rasterized on its own by giving the file a viewBox of just that band.
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace plat {

// The top-left corner of the viewBox ({0, 0} when there is none).
eng::Vec2 svgViewOrigin(std::string_view svg);

// The same picture with its root element's viewBox set to x y w h and its width and height to w and h
// (any preserveAspectRatio dropped). Empty when there is no <svg> start tag.
std::string svgWithView(std::string_view svg, float x, float y, float w, float h);

}  // namespace plat
