#pragma once
// Sprites by name. A sprite "cake/mixing_bowl" is the SVG file <content>/sprites/cake/mixing_bowl.svg; its
// size is its viewBox (world sprites: hundredths of a world unit; UI sprites: canvas units). A missing or
// unreadable file gets a placeholder size, is logged once, and draws as a visible placeholder.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct SpriteInfo {
  std::string name;
  std::string path;     // full path of the SVG file
  Vec2 size{100, 100};  // viewBox width and height
  bool ok = false;      // the file was found and has a usable viewBox
  std::string mended;   // when not empty: the file's text with what would hang or crash the rasterizer mended
  // The whole picture is one flat-coloured rectangle over the viewBox (a dim, a frame's backing): drawn as
  // a filled rectangle of this colour instead of a texture.
  bool solid = false;
  Color solidColor;
};

class SpriteCatalog {
 public:
  void setContentRoot(std::string root) { root_ = std::move(root); }
  const std::string& contentRoot() const { return root_; }
  // The id of the sprite, registering (and reading the file's size) on first use. Empty name: -1.
  int id(std::string_view name);
  // nullptr for -1 or an unknown id.
  const SpriteInfo* info(int id) const;
  size_t count() const { return sprites_.size(); }
  // Reads width and height of the viewBox from SVG text; false if there is none usable.
  static bool parseViewBox(std::string_view svg, Vec2& size);
  // True when the SVG text draws nothing but one rectangle covering its whole viewBox in one colour
  // (attributes x, y, width, height, fill as #rrggbb, fill-opacity and opacity only).
  static bool parseSolid(std::string_view svg, Vec2 size, Color& color);

 private:
  std::string root_ = "content";
  std::vector<SpriteInfo> sprites_;
  std::unordered_map<std::string, int> byName_;
};

}  // namespace eng
