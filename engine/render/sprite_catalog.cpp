#include "engine/render/sprite_catalog.h"

#include <algorithm>
#include <cstdlib>

#include "engine/content/files.h"
#include "engine/core/log.h"
#include "engine/render/svg_check.h"

namespace eng {

int SpriteCatalog::id(std::string_view name) {
  if (name.empty()) return -1;
  auto it = byName_.find(std::string(name));
  if (it != byName_.end()) return it->second;
  SpriteInfo info;
  info.name = std::string(name);
  info.path = root_ + "/sprites/" + info.name + ".svg";
  std::string error;
  if (auto text = readTextFile(info.path, &error, 4u << 20)) {
    if (parseViewBox(*text, info.size)) {
      info.ok = true;
      SvgCheck check = checkSvg(*text, std::max(info.size.x, info.size.y));
      for (const std::string& p : check.problems) Log::error("sprite '" + info.name + "': " + info.path + ": " + p);
      info.mended = std::move(check.mended);
    } else
      Log::error("sprite '" + info.name + "': " + info.path + ": no usable viewBox or size; drawn as a placeholder");
  } else {
    Log::error("sprite '" + info.name + "': " + error + "; drawn as a placeholder");
  }
  int id = static_cast<int>(sprites_.size());
  sprites_.push_back(std::move(info));
  byName_.emplace(sprites_.back().name, id);
  return id;
}

const SpriteInfo* SpriteCatalog::info(int id) const {
  if (id < 0 || id >= static_cast<int>(sprites_.size())) return nullptr;
  return &sprites_[id];
}

namespace {
// The value of attribute `name` inside the <svg ...> start tag.
bool attribute(std::string_view tag, std::string_view name, std::string_view& value) {
  size_t pos = 0;
  while ((pos = tag.find(name, pos)) != std::string_view::npos) {
    bool boundary = pos == 0 || tag[pos - 1] == ' ' || tag[pos - 1] == '\n' || tag[pos - 1] == '\t' || tag[pos - 1] == '\r';
    size_t eq = pos + name.size();
    while (eq < tag.size() && tag[eq] == ' ') ++eq;
    if (boundary && eq < tag.size() && tag[eq] == '=') {
      size_t q = eq + 1;
      while (q < tag.size() && tag[q] == ' ') ++q;
      if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
        size_t end = tag.find(tag[q], q + 1);
        if (end == std::string_view::npos) return false;
        value = tag.substr(q + 1, end - q - 1);
        return true;
      }
    }
    pos += name.size();
  }
  return false;
}
}  // namespace

bool SpriteCatalog::parseViewBox(std::string_view svg, Vec2& size) {
  size_t start = svg.find("<svg");
  if (start == std::string_view::npos) return false;
  size_t end = svg.find('>', start);
  if (end == std::string_view::npos) return false;
  std::string_view tag = svg.substr(start, end - start);
  std::string_view v;
  if (attribute(tag, "viewBox", v)) {
    std::string s(v);
    for (char& c : s)
      if (c == ',') c = ' ';
    float n[4];
    const char* p = s.c_str();
    int got = 0;
    for (; got < 4; ++got) {
      char* q;
      n[got] = std::strtof(p, &q);
      if (q == p) break;
      p = q;
    }
    if (got == 4 && n[2] > 0 && n[3] > 0 && n[2] < 1e6f && n[3] < 1e6f) {
      size = {n[2], n[3]};
      return true;
    }
  }
  std::string_view w, h;
  if (attribute(tag, "width", w) && attribute(tag, "height", h)) {
    float fw = std::strtof(std::string(w).c_str(), nullptr), fh = std::strtof(std::string(h).c_str(), nullptr);
    if (fw > 0 && fh > 0 && fw < 1e6f && fh < 1e6f) {
      size = {fw, fh};
      return true;
    }
  }
  return false;
}

}  // namespace eng
