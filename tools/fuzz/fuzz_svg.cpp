// Fuzzes what reads a sprite's SVG before the rasterizer sees it: the root's start tag and its view
// (sprite sizes, the view rewritten for bands and stretched copies), the solid-fill test and the checks
// that mend what would crash or hang the rasterizer (dash patterns, single-stop gradients, gradient
// numbers near the float limit). Any bytes must pass without a crash, a hang or a sanitizer report, and
// what the checks mend must need no mending again. The rasterizer itself is not run.
//
// Not part of the CMake build: scripts/fuzz builds it with clang (with platform/sdl/svg_view.cpp, which
// needs no SDL) and runs it beside the others; corpora are kept in build-fuzz/.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/render/sprite_catalog.h"
#include "engine/render/svg_check.h"
#include "engine/render/svg_root.h"
#include "platform/sdl/svg_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  eng::SvgRoot root;
  bool hasRoot = eng::readSvgRoot(text, root);
  if (hasRoot && (root.end > text.size() || root.end - root.begin > eng::kMaxSvgRootTag + 1)) std::abort();
  eng::Vec2 box{0, 0};
  bool sized = eng::SpriteCatalog::parseViewBox(text, box);
  if (sized && !(box.x > 0 && box.y > 0 && box.x < 1e6f && box.y < 1e6f)) std::abort();
  eng::Color color;
  eng::SpriteCatalog::parseSolid(text, box, color);

  eng::SvgCheck check = eng::checkSvg(text, sized ? std::max(box.x, box.y) : 100);
  if (!check.mended.empty()) {
    // Numbers once clamped read as within the bound again (the rasterizer reads the mended text as this
    // check does); the other mends are not asked again of a mended text.
    eng::SvgCheck again = eng::checkSvg(check.mended, sized ? std::max(box.x, box.y) : 100);
    for (const std::string& p : again.problems)
      if (p.find("gradient number") != std::string::npos) std::abort();
  }
  const std::string drawn = check.mended.empty() ? std::string(text) : check.mended;
  eng::Vec2 origin = plat::svgViewOrigin(drawn);
  std::string view = plat::svgWithView(drawn, origin.x, origin.y, 10, 20, 30, 40);
  // A view for every picture with a start tag, and none without.
  eng::SvgRoot drawnRoot;
  if (eng::readSvgRoot(drawn, drawnRoot) != !view.empty()) std::abort();
  return 0;
}
