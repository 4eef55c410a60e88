/*
 * Turns JSON files of animation clips and particle presets into shared, read-only objects. A
 * request to the cache goes through load(), which on the first use of a name reads the file,
 * passes the text to parseJsonText and the tree to parseClip or parseParticles, and keeps the
 * result, even a null one. The parsers read most settings through pair and scalar, where an absent
 * key leaves the default and a bad value ends the parse. Errors come back as a string that names
 * the place, and load() logs it.
 */
#include "engine/content/assets.h"

#include <cmath>
#include <vector>

#include "engine/content/files.h"
#include "engine/core/log.h"
#include "engine/render/sprite_catalog.h"

namespace eng {

using nlohmann::json;

namespace {

// Line and column of a byte offset, for messages.
std::string lineColumn(const std::string& text, size_t upto) {
  // Both count from 1, and columns count bytes: in "a\nbc" offset 3 gives "2:2".
  size_t line = 1, col = 1;
  for (size_t i = 0; i < std::min(upto, text.size()); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return std::to_string(line) + ":" + std::to_string(col);
}

// How deeply the document nests, measured without recursion (a hostile file may nest a million levels,
// and copying such a document recursively would overflow the stack). Stops counting past `limit`.
size_t nesting(const json& root, size_t limit) {
  // The root is level 1 and plain values count too, so [[1]] measures 3. The list holds pointers
  // into the document, which must not change meanwhile.
  std::vector<std::pair<const json*, size_t>> todo{{&root, 1}};
  size_t deepest = 0;
  while (!todo.empty()) {
    auto [j, d] = todo.back();
    todo.pop_back();
    deepest = std::max(deepest, d);
    if (deepest > limit) return deepest;
    if (j->is_structured())
      for (const json& child : *j) todo.push_back({&child, d + 1});
  }
  return deepest;
}

}  // namespace

bool parseJsonText(const std::string& text, const std::string& file, json& out, std::string* error) {
  try {
    out = json::parse(text);
    if (nesting(out, kMaxJsonDepth) > kMaxJsonDepth) {
      // Drops the deep document, so a caller that goes on after the failure holds a plain null.
      out = nullptr;
      if (error) *error = file + ": (top level): nests more than " + std::to_string(kMaxJsonDepth) + " levels deep";
      return false;
    }
    return true;
  } catch (const json::parse_error& e) {
    size_t line = 1, col = 1;
    // The library counts bytes from 1, so an error at byte 5 has 4 characters before it. A byte of
    // 0 gives no place and ends up as 1:1.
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
    // The library's message opens with its own id and position; what follows the first ": " is the
    // problem itself, put behind our file and place.
    size_t cut = what.find(": ");
    if (error)
      *error = file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": syntax error" +
               (cut == std::string::npos ? "" : what.substr(cut));
    return false;
  } catch (const json::exception& e) {
    // A number too large for a double ("1e400") and the like: the reader says which text it was.
    std::string what = e.what(), where;
    // The offending number stands in quotes in the message and is looked up in the source. In
    // {"a": 1e400} it is found at offset 6, which gives "1:7: ". The first match counts, and
    // without one the message goes out with no line or column.
    size_t q = what.find('\'');
    size_t q2 = q == std::string::npos ? q : what.find('\'', q + 1);
    if (q2 != std::string::npos) {
      size_t at = text.find(what.substr(q + 1, q2 - q - 1));
      if (at != std::string::npos) where = lineColumn(text, at) + ": ";
    }
    // Cuts off the library's bracketed id.
    size_t cut = what.find("] ");
    if (error) *error = file + ":" + where + (cut == std::string::npos ? what : what.substr(cut + 2));
    return false;
  }
}

// Writes `out` only on success, so a caller's default survives a bad value. The error text has no
// place in it; the callers put theirs in front.
bool parseColor(const json& v, Color& out, std::string* error) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // With eight digits the alpha is the lowest byte and is taken off first: #FF800080 gives
      // alpha 128/255, and the shift leaves FF8000 for red, green and blue.
      unsigned long n = std::strtoul(s.c_str() + 1, nullptr, 16);
      bool alpha = s.size() == 9;
      float a = alpha ? static_cast<float>(n & 0xFF) / 255.f : 1.f;
      if (alpha) n >>= 8;
      out = {static_cast<float>((n >> 16) & 0xFF) / 255.f, static_cast<float>((n >> 8) & 0xFF) / 255.f,
             static_cast<float>(n & 0xFF) / 255.f, a};
      return true;
    }
  } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Filled before `out` is touched, so a bad third entry leaves no half-written colour. With
    // three entries alpha stays 1.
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

std::string rangeText(double lo, double hi) {
  // std::to_string writes six decimals: 0.010000 becomes "0.01", and 600.000000 loses its zeros
  // and then the bare point to become "600".
  auto f = [](double x) {
    std::string t = std::to_string(x);
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
  };
  return f(lo) + " to " + f(hi);
}

namespace {

// Every number that sets an amount of work (lengths, counts, rates, sizes) has a range, so no file can
// stall the game or overflow a conversion; a number outside it is an error naming its place.
constexpr double kAny = 1e9;

bool inRange(double x, double lo, double hi, const std::string& w, std::string* error) {
  // The finite test comes with the bounds, so infinities and NaN are refused whatever the range
  // is.
  if (std::isfinite(x) && x >= lo && x <= hi) return true;
  if (error) *error = w + ": must be a number from " + rangeText(lo, hi);
  return false;
}

// Reads a [min, max] or [x, y] setting. A single number fills both, so "speed": 2 means exactly 2.
// An absent key counts as success and keeps the preset's default.
bool pair(const json& j, const char* key, Vec2& out, const std::string& where, std::string* error, double lo = -kAny,
          double hi = kAny) {
  if (!j.contains(key)) return true;
  const json& v = j[key];
  std::string w = where + "/" + key;
  if (v.is_number()) {
    if (!inRange(v.get<double>(), lo, hi, w, error)) return false;
    out = {v.get<float>(), v.get<float>()};
    return true;
  }
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
    if (!inRange(v[0].get<double>(), lo, hi, w + "/0", error) || !inRange(v[1].get<double>(), lo, hi, w + "/1", error))
      return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
  }
  if (error) *error = w + ": expected a number or [min, max]";
  return false;
}
// Reads one number or true/false under the same rules as pair. For an int the fraction is cut off
// after the range check, so 2.7 becomes 2.
template <class T>
bool scalar(const json& j, const char* key, T& out, const std::string& where, std::string* error, double lo = -kAny,
            double hi = kAny) {
  if (!j.contains(key)) return true;
  const json& v = j[key];
  if constexpr (std::is_same_v<T, bool>) {
    if (v.is_boolean()) return out = v.get<bool>(), true;
  } else {
    if (v.is_number()) {
      // Checked as a double first: converting 1e20 to an int is undefined.
      if (!inRange(v.get<double>(), lo, hi, where + "/" + key, error)) return false;
      return out = static_cast<T>(v.get<double>()), true;
    }
  }
  if (error) *error = where + "/" + key + ": expected a " + (std::is_same_v<T, bool> ? "true/false" : "number");
  return false;
}
}  // namespace

std::shared_ptr<const AnimClip> parseClip(const json& j, std::string_view name, SpriteCatalog& sprites,
                                          const std::string& where, std::string* error) {
  // Returns nullptr so that a failing check can report and leave in one statement.
  auto fail = [&](const std::string& w, const std::string& p) {
    if (error) *error = w + ": " + p;
    return nullptr;
  };
  if (!j.is_object()) return fail(where, "a clip is an object");
  auto clip = std::make_shared<AnimClip>();
  clip->name = std::string(name);
  if (!j.contains("length")) return fail(where + "/length", "missing: a clip's length in seconds");
  // The || chain stops at the first bad setting, so `error` keeps the message of that one.
  if (!scalar(j, "length", clip->length, where, error, 0.01, 600) || !scalar(j, "loop", clip->loop, where, error) ||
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
    // Split at the last colon: "Shell/Left:rotZ" gives the path "Shell/Left" and the property
    // "rotZ". Without a colon the path stays empty and the track drives the animated object
    // itself.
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
    // Below the lowest time allowed, 0, so the first key always passes the order check. Equal
    // times pass as well; only a step backwards is refused.
    float last = -1;
    for (size_t i = 0; i < keys.size(); ++i) {
      const json& k = keys[i];
      std::string wk = w + "/" + std::to_string(i);
      if (!k.is_array() || k.size() != 2 || !k[0].is_number()) return fail(wk, "expected [time, value]");
      if (!inRange(k[0].get<double>(), 0, 600, wk + "/0", error)) return nullptr;
      if (keys.size() > 10000) return fail(w, "more than 10000 keys");
      float t = k[0].get<float>();
      if (t < last) return fail(wk, "key times must not go backwards");
      last = t;
      float v;
      if (tr.prop == AnimTrack::Sprite) {
        if (!k[1].is_string()) return fail(wk, "a sprite key's value is a sprite name");
        // Sprite keys share the float value of the other tracks and hold the sprite's id. A float
        // keeps whole numbers exactly up to 16777216.
        v = static_cast<float>(sprites.id(k[1].get<std::string>()));
      } else {
        if (!k[1].is_number()) return fail(wk, "expected a number value");
        if (!inRange(k[1].get<double>(), -1e6, 1e6, wk + "/1", error)) return nullptr;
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
  // Evaluated left to right and stopped at the first failure, so one message is reported per file.
  // The ranges are given here, next to the keys they limit.
  bool ok = scalar(j, "burst", p->burst, where, error, 0, 2000) && scalar(j, "rate", p->rate, where, error, 0, 2000) &&
            scalar(j, "duration", p->duration, where, error, 0.01, 600) && scalar(j, "loop", p->loop, where, error) &&
            pair(j, "lifetime", p->lifetime, where, error, 0.01, 30) &&
            pair(j, "speed", p->speed, where, error, -100, 100) &&
            pair(j, "angle", p->angle, where, error, -3600, 3600) &&
            scalar(j, "gravity", p->gravity, where, error, -1000, 1000) &&
            pair(j, "size", p->size, where, error, 0.001, 10) && pair(j, "spin", p->spin, where, error, -7200, 7200) &&
            pair(j, "spawn", p->spawn, where, error, 0, 50) && scalar(j, "fadeOut", p->fadeOut, where, error, 0, 1) &&
            scalar(j, "max", p->maxParticles, where, error, 1, 2000);
  if (!ok) return nullptr;
  if (j.contains("colors")) {
    const json& c = j["colors"];
    if (!c.is_array() || c.empty()) {
      if (error) *error = where + "/colors: expected a list of colours";
      return nullptr;
    }
    // A new preset already holds one default colour, which would otherwise be mixed in with the
    // file's.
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
  // Must follow the line above, since it uses the final maximum: a burst of 500 with "max" 200
  // becomes 200.
  p->burst = std::clamp(p->burst, 0, p->maxParticles);
  return p;
}

AssetCache& AssetCache::global() {
  // Built on the first call and shared by the whole process.
  static AssetCache c;
  return c;
}

// Clips and presets already handed out live on with their holders. Failed names are forgotten too,
// so the next request reads the file again.
void AssetCache::clear() {
  clips_.clear();
  particles_.clear();
}

namespace {
// The common path for both kinds of asset; `folder` and `parse` are what differs. The path
// followed by ": " is passed as the place, so a message reads like "<path>: /length: must be a
// number from 0.01 to 600".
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
  // A null result is stored as well: a missing or bad file is read and logged once, and later
  // requests get nullptr straight from the cache.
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
