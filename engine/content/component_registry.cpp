// The engine's own component types, as a scene file spells them.
#include "engine/content/component_registry.h"

#include <algorithm>
#include <utility>

#include "engine/components/animator.h"
#include "engine/components/audio_source.h"
#include "engine/components/colliders.h"
#include "engine/components/particle_system.h"
#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/content/assets.h"
#include "engine/content/field_binder.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_catalog.h"

namespace eng {

using nlohmann::json;

namespace {

constexpr size_t kMaxTextLength = 2000;     // characters
// 4 * 2^20, that is 4194304 pixels.
constexpr double kMaxTextPixels = 4 << 20;  // what the renderer draws of one text at most
constexpr size_t kMaxPolygonPoints = 1024;  // the game's outlines have a few dozen

// Texts are UTF-8: a character is every byte that does not continue the one before.
bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
// Counts the bytes that start a character: "é" is two bytes long and counts once.
size_t characters(const std::string& s) {
  size_t n = 0;
  for (char c : s) n += !continues(c);
  return n;
}
// The first `n` characters, never cut inside one.
void keepCharacters(std::string& s, size_t n) {
  // Cuts at the first byte of character n + 1. For "aéb" and n = 2 that is index 3, which keeps
  // the three bytes of "aé". Shorter texts are left as they are.
  size_t seen = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (!continues(s[i]) && seen++ == n) return s.resize(i);
}

// Reads optional settings, reporting wrong types at their JSON place.
struct Settings {
  // References to the component's JSON and the loader, so a Settings must not outlive the factory
  // call it is made in.
  const json& j;
  SceneLoader& l;
  // JSON pointer of the component; the setting's key is appended to it in error messages.
  std::string ptr;
  bool has(const char* k) const { return j.contains(k); }
  // A missing key or a wrong type leaves `out` alone, so the component's own default stays in
  // force and loading goes on. bool has to be tested before the integral case, because it is an
  // integral type itself. Whole-number settings refuse 1.5, while float settings take both 1 and
  // 1.5.
  template <class T>
  void get(const char* k, T& out) {
    if (!j.contains(k)) return;
    const json& v = j[k];
    bool ok;
    if constexpr (std::is_same_v<T, bool>)
      ok = v.is_boolean();
    else if constexpr (std::is_same_v<T, std::string>)
      ok = v.is_string();
    else if constexpr (std::is_integral_v<T>)
      ok = v.is_number_integer();
    else
      ok = v.is_number();
    if (ok)
      out = v.get<T>();
    else
      l.error(ptr + "/" + k, "wrong type");
  }
  void vec2(const char* k, Vec2& out) {
    if (!j.contains(k)) return;
    const json& v = j[k];
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
      out = {v[0].get<float>(), v[1].get<float>()};
    else
      l.error(ptr + "/" + k, "expected [x, y]");
  }
  // parseColor gives only the problem; the place is added here.
  void color(const char* k, Color& out) {
    if (!j.contains(k)) return;
    std::string why;
    if (!parseColor(j[k], out, &why)) l.error(ptr + "/" + k, why);
  }
  // -1, meaning no sprite, when the key is absent, empty or not a string. In the last case get()
  // has already reported it.
  int sprite(const char* k) {
    std::string name;
    get(k, name);
    return name.empty() ? -1 : l.engine().sprites().id(name);
  }
};

// Takes the loader's current pointer, so it has to be called while the loader stands at this
// component.
Settings settings(const json& j, SceneLoader& l) { return Settings{j, l, l.currentPointer()}; }

}  // namespace

// The first three keys are accepted for any type, even an unregistered one. Other keys must be in
// the type's own list.
bool ComponentRegistry::knowsSetting(const std::string& type, const std::string& key) const {
  if (key == "type" || key == "enabled" || key == "fields") return true;
  auto it = settings_.find(type);
  return it != settings_.end() && std::find(it->second.begin(), it->second.end(), key) != it->second.end();
}

ComponentRegistry& ComponentRegistry::global() {
  static ComponentRegistry r;
  return r;
}

// Each add() pairs a type name with a factory and the list of the keys that factory reads. A new
// setting belongs in both the factory and the list. The factories add the component with its
// defaults first and then overwrite what the file gives, so a bad setting costs an error message
// but not the component.
ComponentRegistry::ComponentRegistry() {
  add("SpriteRenderer",
      [](SceneObject& o, const json& j, SceneLoader& l) -> Component* {
        auto s = settings(j, l);
        auto& c = o.add<SpriteRenderer>();
        c.sprite = s.sprite("sprite");
        s.color("color", c.color);
        s.get("order", c.sortingOrder);
        s.get("flipX", c.flipX);
        return &c;
      },
      {"sprite", "color", "order", "flipX"});
  add("Image",
      [](SceneObject& o, const json& j, SceneLoader& l) -> Component* {
        auto s = settings(j, l);
        auto& c = o.add<Image>();
        c.sprite = s.sprite("sprite");
        s.color("color", c.color);
        s.get("solid", c.solid);
        s.get("blocks", c.raycastTarget);
        std::string fill;
        s.get("fill", fill);
        // An unknown word is reported and leaves the fill method at None, as an absent key does.
        if (fill == "horizontal")
          c.fillMethod = FillMethod::Horizontal;
        else if (fill == "vertical")
          c.fillMethod = FillMethod::Vertical;
        else if (fill == "radial")
          c.fillMethod = FillMethod::Radial360;
        else if (!fill.empty())
          l.error(l.currentPointer() + "/fill", "fill is horizontal, vertical or radial");
        // Starts full, and the setter holds it in 0..1, so 1.5 ends up as 1.
        float amount = 1;
        s.get("fillAmount", amount);
        c.setFillAmount(amount);
        // Without a rect, an image takes its sprite's size.
        if (!o.get<UiRect>()) {
          // Reached only when the object has no rect yet; one that is already there keeps its
          // size, even the default one a Button has added. Without sprite info the new rect stays
          // at 100 x 100.
          auto& r = o.add<UiRect>();
          if (const SpriteInfo* info = l.engine().sprites().info(c.sprite)) r.size = info->size;
        }
        return &c;
      },
      {"sprite", "color", "solid", "blocks", "fill", "fillAmount"});
  add("Text",
      [](SceneObject& o, const json& j, SceneLoader& l) -> Component* {
        auto s = settings(j, l);
        auto& c = o.add<Text>();
        s.get("text", c.text);
        s.get("size", c.fontSize);
        // Written as a negation so that NaN would fail too. Sizes above 1000 drop to 1000, zero
        // and negative ones go back to 60. The division by the squared size further down relies on
        // this.
        if (!(c.fontSize > 0 && c.fontSize <= 1000)) {
          l.error(s.ptr + "/size", "must be a number from 1 to 1000");
          c.fontSize = c.fontSize > 1000 ? 1000 : 60;
        }
        // Text is for a title or a grown-up's line: a huge one would only eat memory when rasterized. Its
        // picture at the reference screen (a glyph about 0.6 of the size wide, lines 1.2 apart) is bounded
        // as the renderer bounds it; past either bound the characters that fit are kept.
        size_t n = characters(c.text);
        // 0.72 is 0.6 times 1.2, the share of the squared size that one character takes. At size
        // 60 that is 2592 pixels, so 1618 characters fit. At size 50 it is 1800, which would allow
        // 2330, and the limit of 2000 characters decides.
        size_t fit = std::min(kMaxTextLength, static_cast<size_t>(kMaxTextPixels / (0.72 * c.fontSize * c.fontSize)));
        if (n > fit) {
          l.error(s.ptr + "/text", n > kMaxTextLength
                                       ? "is " + std::to_string(n) + " characters long, at most " +
                                             std::to_string(kMaxTextLength) + " are allowed"
                                       : std::to_string(n) + " characters at size " +
                                             std::to_string(static_cast<int>(c.fontSize)) + " would take more than " +
                                             std::to_string(static_cast<long>(kMaxTextPixels)) +
                                             " pixels to draw; the first " + std::to_string(fit) + " are kept");
          // Both cases cut to `fit`, the smaller of the two bounds.
          keepCharacters(c.text, fit);
        }
        s.color("color", c.color);
        s.get("align", c.align);
        s.get("wrap", c.wrap);
        return &c;
      },
      {"text", "size", "color", "align", "wrap"});
  add("Button",
      [](SceneObject& o, const json& j, SceneLoader& l) -> Component* {
        auto s = settings(j, l);
        auto& c = o.add<Button>();
        s.get("interactable", c.interactable);
        s.get("method", c.method);
        // Only the two kinds the error text names are taken; a fraction or a string is reported
        // and leaves the default argument.
        if (j.contains("arg")) {
          if (j["arg"].is_boolean())
            c.arg = MethodArg::boolean(j["arg"].get<bool>());
          else if (j["arg"].is_number_integer())
            c.arg = MethodArg::integer(j["arg"].get<int>());
          else
            l.error(l.currentPointer() + "/arg", "a button's argument is a whole number or true/false");
        }
        // The button is hit through its rectangle, so it needs one. A rect that an Image has added
        // before, sized to its sprite, is kept.
        if (!o.get<UiRect>()) o.add<UiRect>();
        return &c;
      },
      {"interactable", "method", "arg"});
  add("Canvas",
      [](SceneObject& o, const json& j, SceneLoader& l) -> Component* {
        auto s = settings(j, l);
        auto& c = o.add<Canvas>();
        // This is the order collectCanvasLayers builds its sort key from.
        s.get("order", c.sortingOrder);
        return &c;
      },
      {"order"});
  add("BoxCollider",
      [](SceneObject& o, const json& j, SceneLoader& l) -> Component* {
        auto s = settings(j, l);
        auto& c = o.add<BoxCollider>();
        // Without a size, the box covers the object's sprite.
        if (auto* sr = o.get<SpriteRenderer>())
          if (const SpriteInfo* info = l.engine().sprites().info(sr->sprite)) c.size = info->size * 0.01f;
        // Read after the sprite's size so that a size in the file wins. The factor 0.01 turns
        // sprite units into world units, as sprites are drawn: 200 x 100 gives a box of 2 x 1. The
        // SpriteRenderer must already be on the object to be found; otherwise the box starts at 1
        // x 1.
        s.vec2("size", c.size);
        s.vec2("offset", c.offset);
        return &c;
      },
      {"size", "offset"});
  add("PolygonCollider",
      [](SceneObject& o, const json& j, SceneLoader& l) -> Component* {
        auto& c = o.add<PolygonCollider>();
        if (j.contains("points") && j["points"].is_array()) {
          // Every hit test walks the outline: bounded, as components per object are.
          if (j["points"].size() > kMaxPolygonPoints)
            l.error(l.currentPointer() + "/points", "a polygon has " + std::to_string(j["points"].size()) +
                                                        " points, at most " + std::to_string(kMaxPolygonPoints) +
                                                        " are used");
          bool told = false;  // a bad point is said once, however many there are
          for (auto& p : j["points"]) {
            // Counts the points kept, so malformed entries do not use up the limit.
            if (c.points.size() == kMaxPolygonPoints) break;
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
              c.points.push_back({p[0].get<float>(), p[1].get<float>()});
            else if (!std::exchange(told, true))
              l.error(l.currentPointer() + "/points", "expected a list of [x, y]");
          }
        }
        // The collider stays on the object, but containsWorld() answers false for fewer than 3
        // points, so no press can hit it.
        if (c.points.size() < 3) l.error(l.currentPointer() + "/points", "a polygon needs at least 3 points");
        return &c;
      },
      {"points"});
  add("Animator",
      [](SceneObject& o, const json& j, SceneLoader& l) -> Component* {
        auto s = settings(j, l);
        auto& c = o.add<Animator>();
        s.get("default", c.defaultState);
        s.get("unscaled", c.unscaledTime);
        if (j.contains("states")) {
          if (!j["states"].is_object()) {
            l.error(l.currentPointer() + "/states", "expected {\"State\": \"clip name\"}");
          } else {
            // The JSON library keeps object keys sorted, so the states are stored by name and not
            // in the order of the file.
            for (auto& [state, clip] : j["states"].items()) {
              if (!clip.is_string()) {
                l.error(l.currentPointer() + "/states/" + state, "expected a clip name");
                continue;
              }
              // Objects that name the same clip share one copy through the cache. The cache logs
              // why a file failed, once; the error below adds which state asked for it, each time.
              // Such a state is left out, so `states` holds no null clips.
              auto data = AssetCache::global().clip(clip.get<std::string>(), l.engine().sprites());
              if (!data)
                l.error(l.currentPointer() + "/states/" + state,
                        "clip '" + clip.get<std::string>() + "' could not be loaded");
              else
                c.states.push_back({state, data});
            }
          }
        }
        return &c;
      },
      {"default", "unscaled", "states"});
  add("ParticleSystem",
      [](SceneObject& o, const json& j, SceneLoader& l) -> Component* {
        auto s = settings(j, l);
        auto& c = o.add<ParticleSystem>();
        std::string preset;
        s.get("preset", preset);
        // An absent "preset" is looked up as an empty name and fails like a wrong one. The
        // component then stays with a null preset, which play() and update() answer by doing
        // nothing.
        c.preset = AssetCache::global().particles(preset, l.engine().sprites());
        if (!c.preset) l.error(l.currentPointer() + "/preset", "particle preset '" + preset + "' could not be loaded");
        s.get("order", c.sortingOrder);
        s.get("playOnAwake", c.playOnAwake);
        return &c;
      },
      {"preset", "order", "playOnAwake"});
  add("AudioSource",
      [](SceneObject& o, const json& j, SceneLoader& l) -> Component* {
        auto s = settings(j, l);
        auto& c = o.add<AudioSource>();
        // The clip is taken as written; nothing is looked up here, so a wrong name brings no error
        // at this point.
        s.get("clip", c.clip);
        s.get("volume", c.volume);
        s.get("loop", c.loop);
        s.get("ignorePause", c.ignoreListenerPause);
        s.get("playOnAwake", c.playOnAwake);
        return &c;
      },
      {"clip", "volume", "loop", "ignorePause", "playOnAwake"});
}

}  // namespace eng
