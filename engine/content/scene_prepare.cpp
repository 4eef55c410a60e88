/*
 * Lists the pictures and sounds a scene needs by walking its parsed JSON. One Walker visits the
 * objects, then the templates; scale, canvas state and active state pass down by value, so
 * siblings don't affect each other, while the output list, the sounds found and the two limits are
 * shared by the whole walk. A part is merged with the object that uses it before anything is read
 * from it. Entries that can wait are moved to the end last.
 */
#include "engine/content/scene_prepare.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_catalog.h"

namespace eng {

using nlohmann::json;

namespace {

struct Walker {
  Engine& engine;
  std::vector<AssetPrep>& out;
  std::set<std::string> sounds;
  // As bounded as building the scene: as many objects, and as much from part parameters.
  int objects = 0;
  size_t expansionLeft = SceneLoader::kMaxSceneExpansion;

  // Any plain name in the scene that names a sound definition (AudioSource clips, controller fields).
  void findSounds(const json& j) {
    if (j.is_string()) {
      const std::string& v = j.get_ref<const std::string&>();
      if (v.empty() || v.size() > 64 || sounds.count(v)) return;
      // Sprite paths such as "cake/bowl" and type names such as "SpriteRenderer" drop out here,
      // before the disk is asked.
      for (char c : v)
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'))
          return;
      std::error_code ec;
      if (std::filesystem::exists(engine.sprites().contentRoot() + "/sounds/" + v + ".json", ec)) {
        sounds.insert(v);
        // `later` stays false, so sounds of inactive objects and templates are listed among the
        // first too.
        out.push_back({-1, 0, 0, v});
      }
      return;
    }
    if (j.is_array() || j.is_object())
      for (const json& x : j) findSounds(x);
  }

  // Signed: a negative scale mirrors the picture, which the renderer may prepare mirrored.
  Vec2 scaleOf(const json& o) const {
    if (!o.contains("scale")) return {1, 1};
    const json& s = o["scale"];
    if (s.is_number()) return {s.get<float>(), s.get<float>()};
    if (s.is_array() && s.size() >= 2 && s[0].is_number() && s[1].is_number())
      return {s[0].get<float>(), s[1].get<float>()};
    return {1, 1};
  }

  void object(const json& j, Vec2 scale, bool ui, bool active, int depth) {
    if (!j.is_object() || depth > 64 || ++objects > SceneLoader::kMaxObjects) return;
    const json* o = &j;
    // Must live as long as the function: `o` may point into it until the children are walked.
    json merged;
    if (j.contains("use") && j["use"].is_string()) {
      std::string why;
      auto part = SceneLoader::parsed(engine.sprites().contentRoot(), j["use"].get<std::string>(), &why);
      if (!part || !part->is_object()) return;
      merged = SceneLoader::mergePart(*part, j, nullptr, &expansionLeft);
      o = &merged;
    }
    // Only ever cleared, so everything below an inactive object counts as inactive, whatever its
    // own key says.
    if (auto a = o->find("active"); a != o->end() && a->is_boolean() && !a->get<bool>()) active = false;
    Vec2 own = scaleOf(*o);
    // Signs multiply too: a parent scale of 2 and an own scale of -0.5 give -1, drawn mirrored.
    scale = {scale.x * own.x, scale.y * own.y};
    Vec2 rect{0, 0};
    if (o->contains("rect") && (*o)["rect"].is_object() && (*o)["rect"].contains("size")) {
      const json& s = (*o)["rect"]["size"];
      if (s.is_array() && s.size() == 2 && s[0].is_number() && s[1].is_number())
        rect = {s[0].get<float>(), s[1].get<float>()};
    }
    if (o->contains("components") && (*o)["components"].is_array()) {
      for (const json& c : (*o)["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
        std::string type = c["type"].get<std::string>();
        if (type == "Canvas") ui = true;
        if ((type == "SpriteRenderer" || type == "Image") && c.contains("sprite") && c["sprite"].is_string()) {
          int id = engine.sprites().id(c["sprite"].get<std::string>());
          const SpriteInfo* info = engine.sprites().info(id);
          if (!info || !info->ok) continue;
          // An Image fills its rect, or takes the sprite's size if the rect has no width; a
          // SpriteRenderer's size of 200 becomes 2 world units.
          Vec2 size = type == "Image" ? (rect.x > 0 ? rect : info->size) : info->size * 0.01f;
          float k = type == "Image" || ui ? engine.pixelsPerUiUnit() : engine.pixelsPerWorldUnit();
          out.push_back({id, size.x * scale.x * k, size.y * scale.y * k, {}, !active});
        }
      }
      findSounds((*o)["components"]);
    }
    if (o->contains("children") && (*o)["children"].is_array())
      for (const json& ch : (*o)["children"]) object(ch, scale, ui, active, depth + 1);
  }
};

}  // namespace

std::vector<AssetPrep> assetsOfScene(Engine& engine, const json& scene) {
  std::vector<AssetPrep> out;
  if (!scene.is_object()) return out;
  Walker w{engine, out, {}};
  if (scene.contains("objects") && scene["objects"].is_array())
    for (const json& o : scene["objects"]) w.object(o, {1, 1}, false, true, 0);
  if (scene.contains("templates") && scene["templates"].is_object())
    for (auto& [name, t] : scene["templates"].items()) w.object(t, {1, 1}, false, false, 0);
  // Stable, so both groups keep the order of the walk.
  std::stable_partition(out.begin(), out.end(), [](const AssetPrep& a) { return !a.later; });
  return out;
}

}  // namespace eng
