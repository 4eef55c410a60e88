#include "engine/content/assets.h"

#include "engine/content/files.h"
#include "engine/core/log.h"
#include "engine/render/sprite_catalog.h"

namespace eng {

using nlohmann::json;

bool parseJsonText(const std::string& text, const std::string& file, json& out, std::string* error) {
  try {
    out = json::parse(text);
    return true;
  } catch (const json::parse_error& e) {
    size_t line = 1, col = 1;
    size_t upto = std::min(text.size(), e.byte > 0 ? static_cast<size_t>(e.byte - 1) : 0);
    for (size_t i = 0; i < upto; ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    std::string what = e.what();
    size_t cut = what.find(": ");
    if (error)
      *error = file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": syntax error" +
               (cut == std::string::npos ? "" : what.substr(cut));
    return false;
  }
}

bool parseColor(const json& v, Color& out, std::string* error) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      unsigned long n = std::strtoul(s.c_str() + 1, nullptr, 16);
      bool alpha = s.size() == 9;
      float a = alpha ? static_cast<float>(n & 0xFF) / 255.f : 1.f;
      if (alpha) n >>= 8;
      out = {static_cast<float>((n >> 16) & 0xFF) / 255.f, static_cast<float>((n >> 8) & 0xFF) / 255.f,
             static_cast<float>(n & 0xFF) / 255.f, a};
      return true;
    }
  } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) break;
      c[i] = v[i].get<float>();
      if (i + 1 == v.size()) {
        out = {c[0], c[1], c[2], c[3]};
        return true;
      }
    }
  }
  if (error) *error = "a colour is \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1";
  return false;
}

namespace {
bool pair(const json& j, const char* key, Vec2& out, const std::string& where, std::string* error) {
  if (!j.contains(key)) return true;
  const json& v = j[key];
  if (v.is_number()) {
    out = {v.get<float>(), v.get<float>()};
    return true;
  }
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
  }
  if (error) *error = where + "/" + key + ": expected a number or [min, max]";
  return false;
}
template <class T>
bool scalar(const json& j, const char* key, T& out, const std::string& where, std::string* error) {
  if (!j.contains(key)) return true;
  const json& v = j[key];
  if constexpr (std::is_same_v<T, bool>) {
    if (v.is_boolean()) return out = v.get<bool>(), true;
  } else {
    if (v.is_number()) return out = v.get<T>(), true;
  }
  if (error) *error = where + "/" + key + ": expected a " + (std::is_same_v<T, bool> ? "true/false" : "number");
  return false;
}
}  // namespace

std::shared_ptr<const AnimClip> parseClip(const json& j, std::string_view name, SpriteCatalog& sprites,
                                          const std::string& where, std::string* error) {
  auto fail = [&](const std::string& w, const std::string& p) {
    if (error) *error = w + ": " + p;
    return nullptr;
  };
  if (!j.is_object()) return fail(where, "a clip is an object");
  auto clip = std::make_shared<AnimClip>();
  clip->name = std::string(name);
  if (!scalar(j, "length", clip->length, where, error) || !scalar(j, "loop", clip->loop, where, error) ||
      !scalar(j, "absolute", clip->absolute, where, error))
    return nullptr;
  if (!j.contains("tracks") || !j["tracks"].is_object()) return fail(where + "/tracks", "missing or not an object");
  static const std::pair<const char*, AnimTrack::Prop> props[] = {
      {"posX", AnimTrack::PosX},     {"posY", AnimTrack::PosY},     {"posZ", AnimTrack::PosZ},
      {"rotX", AnimTrack::RotX},     {"rotY", AnimTrack::RotY},     {"rotZ", AnimTrack::RotZ},
      {"scaleX", AnimTrack::ScaleX}, {"scaleY", AnimTrack::ScaleY}, {"scaleZ", AnimTrack::ScaleZ},
      {"alpha", AnimTrack::Alpha},   {"sprite", AnimTrack::Sprite}};
  for (auto& [key, keys] : j["tracks"].items()) {
    std::string w = where + "/tracks/" + key;
    AnimTrack tr;
    // "Child/Path:prop" drives a descendant of the animated object.
    std::string prop = key;
    if (size_t colon = key.rfind(':'); colon != std::string::npos) {
      tr.path = key.substr(0, colon);
      prop = key.substr(colon + 1);
      if (tr.path.empty()) return fail(w, "expected \"Child/Path:prop\"");
    }
    bool known = false;
    for (auto& [n, p] : props)
      if (prop == n) tr.prop = p, known = true;
    if (!known) return fail(w, "unknown track (posX posY posZ rotX rotY rotZ scaleX scaleY scaleZ alpha sprite)");
    if (!keys.is_array() || keys.empty()) return fail(w, "expected a list of [time, value] keys");
    float last = -1;
    for (size_t i = 0; i < keys.size(); ++i) {
      const json& k = keys[i];
      std::string wk = w + "/" + std::to_string(i);
      if (!k.is_array() || k.size() != 2 || !k[0].is_number()) return fail(wk, "expected [time, value]");
      float t = k[0].get<float>();
      if (t < last) return fail(wk, "key times must not go backwards");
      last = t;
      float v;
      if (tr.prop == AnimTrack::Sprite) {
        if (!k[1].is_string()) return fail(wk, "a sprite key's value is a sprite name");
        v = static_cast<float>(sprites.id(k[1].get<std::string>()));
      } else {
        if (!k[1].is_number()) return fail(wk, "expected a number value");
        v = k[1].get<float>();
      }
      tr.keys.push_back({t, v});
    }
    clip->tracks.push_back(std::move(tr));
  }
  if (clip->length <= 0) return fail(where + "/length", "must be above 0");
  return clip;
}

std::shared_ptr<const ParticlePreset> parseParticles(const json& j, std::string_view name, SpriteCatalog& sprites,
                                                     const std::string& where, std::string* error) {
  if (!j.is_object()) {
    if (error) *error = where + ": a particle preset is an object";
    return nullptr;
  }
  auto p = std::make_shared<ParticlePreset>();
  p->name = std::string(name);
  if (j.contains("sprite")) {
    if (!j["sprite"].is_string()) {
      if (error) *error = where + "/sprite: expected a sprite name";
      return nullptr;
    }
    p->sprite = sprites.id(j["sprite"].get<std::string>());
  }
  bool ok = scalar(j, "burst", p->burst, where, error) && scalar(j, "rate", p->rate, where, error) &&
            scalar(j, "duration", p->duration, where, error) && scalar(j, "loop", p->loop, where, error) &&
            pair(j, "lifetime", p->lifetime, where, error) && pair(j, "speed", p->speed, where, error) &&
            pair(j, "angle", p->angle, where, error) && scalar(j, "gravity", p->gravity, where, error) &&
            pair(j, "size", p->size, where, error) && pair(j, "spin", p->spin, where, error) &&
            pair(j, "spawn", p->spawn, where, error) && scalar(j, "fadeOut", p->fadeOut, where, error) &&
            scalar(j, "max", p->maxParticles, where, error);
  if (!ok) return nullptr;
  if (j.contains("colors")) {
    const json& c = j["colors"];
    if (!c.is_array() || c.empty()) {
      if (error) *error = where + "/colors: expected a list of colours";
      return nullptr;
    }
    p->colors.clear();
    for (size_t i = 0; i < c.size(); ++i) {
      Color col;
      std::string why;
      if (!parseColor(c[i], col, &why)) {
        if (error) *error = where + "/colors/" + std::to_string(i) + ": " + why;
        return nullptr;
      }
      p->colors.push_back(col);
    }
  }
  p->maxParticles = std::clamp(p->maxParticles, 1, 2000);
  p->burst = std::clamp(p->burst, 0, p->maxParticles);
  return p;
}

AssetCache& AssetCache::global() {
  static AssetCache c;
  return c;
}

void AssetCache::clear() {
  clips_.clear();
  particles_.clear();
}

namespace {
template <class T, class Parse>
std::shared_ptr<const T> load(std::unordered_map<std::string, std::shared_ptr<const T>>& cache, std::string_view name,
                              SpriteCatalog& sprites, const char* folder, Parse parse) {
  auto it = cache.find(std::string(name));
  if (it != cache.end()) return it->second;
  std::string path = sprites.contentRoot() + "/" + folder + "/" + std::string(name) + ".json";
  std::string error;
  std::shared_ptr<const T> result;
  if (auto text = readTextFile(path, &error)) {
    json j;
    if (parseJsonText(*text, path, j, &error)) result = parse(j, name, sprites, path + ": ", &error);
  }
  if (!result) Log::error(error);
  cache.emplace(std::string(name), result);
  return result;
}
}  // namespace

std::shared_ptr<const AnimClip> AssetCache::clip(std::string_view name, SpriteCatalog& sprites) {
  return load(clips_, name, sprites, "clips", [](auto&&... a) { return parseClip(a...); });
}
std::shared_ptr<const ParticlePreset> AssetCache::particles(std::string_view name, SpriteCatalog& sprites) {
  return load(particles_, name, sprites, "particles", [](auto&&... a) { return parseParticles(a...); });
}

}  // namespace eng
