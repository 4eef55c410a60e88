/*
 * Turns sprite names into integer ids, loading and checking each SVG the first time its name is
 * asked for. An id is an index into sprites_, and byName_ maps the name to the same number, so
 * entries must keep their positions. A sprite that cannot be used still gets an entry with `ok`
 * unset, so its problems are logged once and the file is not read again. parseViewBox has to run
 * before parseSolid, which compares the rectangle with the size it found.
 */
#include "engine/render/sprite_catalog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/content/files.h"
#include "engine/core/log.h"
#include "engine/render/svg_check.h"
#include "engine/render/svg_root.h"

namespace eng {

int SpriteCatalog::id(std::string_view name) {
  // An empty name means no sprite: it gets -1 without a log line or an entry.
  if (name.empty()) return -1;
  auto it = byName_.find(std::string(name));
  if (it != byName_.end()) return it->second;
  SpriteInfo info;
  info.name = std::string(name);
  info.path = root_ + "/sprites/" + info.name + ".svg";
  std::string error;
  SvgRoot root;
  if (auto text = readTextFile(info.path, &error, 4u << 20)) {
    if (!readSvgRoot(*text, root, &error)) {
      Log::error("sprite '" + info.name + "': " + info.path + ": " + error + "; drawn as a placeholder");
    } else if (parseViewBox(*text, info.size)) {
      // The check is given the longer side, 300 for a 300 by 120 sprite.
      SvgCheck check = checkSvg(*text, std::max(info.size.x, info.size.y));
      info.ok = !check.refused;
      // Problems are logged even when the sprite is accepted, since a mended one may have some
      // too.
      for (const std::string& p : check.problems) Log::error("sprite '" + info.name + "': " + info.path + ": " + p);
      info.mended = std::move(check.mended);
      info.solid = parseSolid(*text, info.size, info.solidColor);
    } else
      Log::error("sprite '" + info.name + "': " + info.path + ": no usable viewBox or size; drawn as a placeholder");
  } else {
    Log::error("sprite '" + info.name + "': " + error + "; drawn as a placeholder");
  }
  int id = static_cast<int>(sprites_.size());
  sprites_.push_back(std::move(info));
  // `info` has been moved from by now, so the name is read from the stored entry.
  byName_.emplace(sprites_.back().name, id);
  return id;
}

const SpriteInfo* SpriteCatalog::info(int id) const {
  if (id < 0 || id >= static_cast<int>(sprites_.size())) return nullptr;
  return &sprites_[id];
}

// Prefers the viewBox, so "0 0 64 32" gives 64 by 32, and falls back to width and height when it
// is absent or unusable. `size` is left untouched on failure.
bool SpriteCatalog::parseViewBox(std::string_view svg, Vec2& size) {
  SvgRoot root;
  if (!readSvgRoot(svg, root)) return false;
  float n[4];
  // Written as comparisons that must hold, so a NaN fails them as well as zero, negative and huge
  // sizes.
  if (const SvgAttribute* v = root.find("viewBox");
      v && svgNumbers(v->value, n, 4) == 4 && n[2] > 0 && n[3] > 0 && n[2] < 1e6f && n[3] < 1e6f) {
    size = {n[2], n[3]};
    return true;
  }
  const SvgAttribute *w = root.find("width"), *h = root.find("height");
  float fw, fh;
  if (w && h && svgNumbers(w->value, &fw, 1) == 1 && svgNumbers(h->value, &fh, 1) == 1 && fw > 0 && fh > 0 &&
      fw < 1e6f && fh < 1e6f) {
    size = {fw, fh};
    return true;
  }
  return false;
}

namespace {
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Every name="value" pair of a start tag's attribute text; false on anything else.
template <class F>
bool eachAttribute(std::string_view text, F&& f) {
  size_t i = 0;
  for (;;) {
    while (i < text.size() && isSpace(text[i])) ++i;
    if (i == text.size()) return true;
    size_t eq = text.find('=', i);
    if (eq == std::string_view::npos) return false;
    std::string_view name = trimmed(text.substr(i, eq - i));
    size_t q = eq + 1;
    while (q < text.size() && isSpace(text[q])) ++q;
    if (q >= text.size() || (text[q] != '"' && text[q] != '\'')) return false;
    // The value ends at the same kind of quote that opened it, so the other kind may appear
    // inside.
    size_t end = text.find(text[q], q + 1);
    if (end == std::string_view::npos || !f(name, text.substr(q + 1, end - q - 1))) return false;
    i = end + 1;
  }
}

// The whole text must be a number: " 12 " passes, "12px" and an empty value do not. It is copied
// because strtof needs a terminated string, which a view does not promise.
bool number(std::string_view v, float& out) {
  std::string s(trimmed(v));
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size();
}
}  // namespace

// Recognizes a picture that is nothing but one plain rectangle covering the full sprite, and gives
// its colour. Any doubt returns false with `color` unchanged.
bool SpriteCatalog::parseSolid(std::string_view svg, Vec2 size, Color& color) {
  size_t start = svg.find("<svg");
  size_t open = start == std::string_view::npos ? start : svg.find('>', start);
  size_t close = svg.rfind("</svg>");
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return false;
  std::string_view body = trimmed(svg.substr(open + 1, close - open - 1));
  // Seven is the length of "<rect" plus "/>", so the subtraction below cannot wrap around.
  if (body.rfind("<rect", 0) != 0 || body.size() < 7 || body.substr(body.size() - 2) != "/>") return false;
  if (body.find('<', 1) != std::string_view::npos) return false;  // exactly one element
  std::string_view attrs = body.substr(5, body.size() - 7);
  // Without a space here the tag would be some longer name that merely begins with "rect".
  if (attrs.empty() || !isSpace(attrs.front())) return false;
  // Width and height start at -1, which cannot equal a positive size, so a rectangle that omits
  // either is refused.
  float x = 0, y = 0, w = -1, h = -1, fillOpacity = 1, opacity = 1;
  bool filled = false;
  Color c;
  bool ok = eachAttribute(attrs, [&](std::string_view name, std::string_view value) {
    if (name == "x") return number(value, x);
    if (name == "y") return number(value, y);
    if (name == "width") return number(value, w);
    if (name == "height") return number(value, h);
    if (name == "fill-opacity") return number(value, fillOpacity);
    if (name == "opacity") return number(value, opacity);
    // An attribute not handled here, such as rx, stroke or transform, could change the picture, so
    // its presence refuses the shortcut.
    if (name != "fill") return false;
    value = trimmed(value);
    if (value.size() != 7 || value[0] != '#') return false;
    unsigned rgb = 0;
    for (char ch : value.substr(1)) {
      int d = ch >= '0' && ch <= '9'   ? ch - '0'
              : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
              : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                       : -1;
      if (d < 0) return false;
      // Each digit shifts the earlier ones up by four bits: "#ff8000" becomes 0xff8000, then red
      // 1, green 128 / 255 and blue 0.
      rgb = rgb * 16 + static_cast<unsigned>(d);
    }
    c = {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1};
    filled = true;
    return true;
  });
  // The viewBox must start at the origin for x = y = 0 to be its corner.
  Vec2 origin{0, 0};
  SvgRoot root;
  if (!readSvgRoot(svg, root)) return false;
  if (const SvgAttribute* v = root.find("viewBox")) {
    float n[2];
    if (svgNumbers(v->value, n, 2) != 2) return false;
    origin = {n[0], n[1]};
  }
  // The comparison is exact: for a viewBox of "0 0 64 64" a rectangle 63 wide would leave a strip
  // uncovered and is refused.
  if (!ok || !filled || x != origin.x || y != origin.y || w != size.x || h != size.y) return false;
  // Both opacities multiply, so 0.5 and 0.5 give an alpha of 0.25.
  c.a = std::clamp(fillOpacity, 0.0f, 1.0f) * std::clamp(opacity, 0.0f, 1.0f);
  color = c;
  return true;
}

}  // namespace eng
