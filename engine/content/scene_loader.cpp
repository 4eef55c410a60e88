#include "engine/content/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/components/animator.h"
#include "engine/components/audio_source.h"
#include "engine/components/colliders.h"
#include "engine/components/particle_system.h"
#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/content/assets.h"
#include "engine/content/component_registry.h"
#include "engine/content/field_binder.h"
#include "engine/content/files.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite_catalog.h"

namespace eng {

using nlohmann::json;

namespace {
// One cache for the whole process, shared by all loaders and keyed by full path, so two content
// roots do not mix.
std::unordered_map<std::string, std::shared_ptr<const json>>& parsedCache() {
  static std::unordered_map<std::string, std::shared_ptr<const json>> c;
  return c;
}

// [x, y] keeps `fill`'s z; a single number (scales only) is uniform.
bool readVec(const json& v, Vec3& out, Vec3 fill, bool uniformNumber = false) {
  if (v.is_number() && uniformNumber) {
    out = {v.get<float>(), v.get<float>(), v.get<float>()};
    return true;
  }
  if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
  for (auto& x : v)
    if (!x.is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : fill.z};
  return true;
}
// Transforms far beyond any screen only make geometry the renderer cannot draw (or a float overflow).
constexpr float kMaxPosition = 100000, kMaxAngle = 100000, kMaxScale = 1000, kMaxRect = 100000, kMaxAnchor = 100;
bool within(Vec3 v, float limit) {
  return std::fabs(v.x) <= limit && std::fabs(v.y) <= limit && std::fabs(v.z) <= limit;
}
std::string limitText(float limit) {
  std::string n = std::to_string(static_cast<long long>(limit));
  return "each number must be from -" + n + " to " + n;
}
bool readVec2(const json& v, Vec2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}
}  // namespace

// Gives a shared, read-only document and reads the file only if it is not cached yet. A failure
// returns null with the reason in error and is not cached, so a later call tries the disk again.
std::shared_ptr<const json> SceneLoader::parsed(const std::string& root, const std::string& name, std::string* error) {
  std::string path = root + "/scenes/" + name + ".json";
  auto& cache = parsedCache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto text = readTextFile(path, error);
  if (!text) return nullptr;
  auto j = std::make_shared<json>();
  if (!parseJsonText(*text, path, *j, error)) return nullptr;
  cache.emplace(path, j);
  return j;
}

// Documents still held through a shared_ptr, such as in a loader's keepAlive_, outlive the
// clearing.
void SceneLoader::forgetParsed() { parsedCache().clear(); }

void SceneLoader::error(const std::string& pointer, const std::string& problem) {
  ++errors_;
  // Inside parts the place can grow long: keep its end, and say which part it is in.
  std::string at = pointer.empty() ? "/" : pointer;
  if (at.size() > 240) at = "..." + at.substr(at.size() - 240);
  std::string in = partChain_.empty() ? "" : " (in part " + partChain_.back() + ")";
  Log::error(file_ + ": " + at + ": " + problem + in);
}

bool SceneLoader::load(const std::string& name) {
  file_ = engine_.sprites().contentRoot() + "/scenes/" + name + ".json";
  std::string why;
  auto j = parsed(engine_.sprites().contentRoot(), name, &why);
  if (!j) {
    // Counted by hand, because why is logged as it stands, without the prefix that error() would
    // add.
    ++errors_;
    Log::error(why);
    return false;
  }
  // pending_ will point into this document; the extra reference keeps it valid even if
  // forgetParsed runs meanwhile.
  keepAlive_.push_back(j);
  return build(*j, file_);
}

bool SceneLoader::build(const json& scene, const std::string& file) {
  file_ = file;
  if (!scene.is_object()) {
    error("", "a scene file is an object with \"objects\"");
    return false;
  }
  for (auto& [key, value] : scene.items())
    if (key != "objects" && key != "templates" && key != "comment")
      error("/" + key, "unknown key '" + key + "' of a scene (it has \"objects\" and \"templates\")");
  if (scene.contains("objects")) {
    const json& objs = scene["objects"];
    if (!objs.is_array()) {
      error("/objects", "expected a list of objects");
    } else {
      for (size_t i = 0; i < objs.size(); ++i)
        if (SceneObject* o = buildObject(objs[i], nullptr, "/objects/" + std::to_string(i), 0))
          roots_.push_back(o->ref());
    }
  }
  if (scene.contains("templates")) {
    const json& t = scene["templates"];
    if (!t.is_object()) {
      error("/templates", "expected an object of named templates");
    } else {
      // Each copy is built fresh from the file's own JSON, bound within the copy.
      auto keep = std::make_shared<json>(t);
      std::string fileName = file_;
      for (auto& [name, body] : t.items()) {
        std::string key = name;
        engine_.addTemplate(key, [keep, key, fileName](Engine& e, SceneObject* parent) -> SceneObject* {
          SceneLoader l(e);
          l.file_ = fileName;
          SceneObject* o = l.buildObject((*keep)[key], parent, "/templates/" + key, 0);
          if (o) l.roots_.push_back(o->ref());
          l.bindAll();
          return o;
        });
      }
    }
  }
  bindAll();
  return errors_ == 0;
}

namespace {
// What went wrong while the parameters were filled in.
struct Substitution {
  const json& values;
  std::vector<std::string> missing;  // used, but not declared
  std::vector<std::string> needed;   // used, and declared without a value
  std::vector<std::string> loops;    // values that refer to each other without end
  size_t& budget;                    // what the values may still add (values, items and characters)
  bool tooLarge = false;             // the budget ran out: the rest is left as written
};

// What a value costs when it goes in: one per value plus the characters of its texts, counted without
// recursion and only as far as `limit`.
size_t costOf(const json& v, size_t limit) {
  size_t cost = 0;
  std::vector<const json*> todo{&v};
  while (!todo.empty() && cost <= limit) {
    const json* j = todo.back();
    todo.pop_back();
    cost += 1 + (j->is_string() ? j->get_ref<const std::string&>().size() : 0);
    if (j->is_structured())
      for (const json& x : *j) todo.push_back(&x);
  }
  return cost;
}

// Takes `cost` from the budget; false (and marked) when it does not fit.
bool spend(Substitution& s, size_t cost) {
  if (s.tooLarge || cost > s.budget) {
    s.tooLarge = true;
    return false;
  }
  s.budget -= cost;
  return true;
}

// A parameter's value as it goes in; a value may itself use parameters (a default built from others).
bool valueOf(Substitution& s, const std::string& name, int depth, json& out);

// "$name" stands for a parameter's value (any JSON); "${name}" inside a text for its text; in a list,
// "$...name" for the items of a list value, spliced in.
void substitute(json& node, Substitution& s, int depth) {
  if (node.is_array()) {
    json out = json::array();
    for (auto& v : node) {
      if (v.is_string() && v.get<std::string>().rfind("$...", 0) == 0) {
        json items;
        if (!valueOf(s, v.get<std::string>().substr(4), depth, items)) continue;
        if (items.is_array())
          for (auto& item : items) out.push_back(item);
        else
          out.push_back(items);
        continue;
      }
      substitute(v, s, depth);
      out.push_back(std::move(v));
    }
    node = std::move(out);
    return;
  }
  if (node.is_object()) {
    for (auto& v : node) substitute(v, s, depth);
    return;
  }
  if (!node.is_string()) return;
  std::string text = node.get<std::string>();
  if (text.size() > 1 && text[0] == '$' && text[1] != '{') {
    json v;
    if (valueOf(s, text.substr(1), depth, v)) node = std::move(v);
    return;
  }
  // Built up piece by piece, so a text of many uses stays linear.
  std::string built;
  size_t copied = 0;
  for (size_t at = text.find("${"); at != std::string::npos; at = text.find("${", at)) {
    size_t end = text.find('}', at);
    if (end == std::string::npos) break;
    json v;
    if (!valueOf(s, text.substr(at + 2, end - at - 2), depth, v)) {
      at = end;
      continue;
    }
    std::string with = v.is_string() ? v.get<std::string>() : v.dump();
    if (!spend(s, with.size() + 1)) break;
    built.append(text, copied, at - copied).append(with);
    copied = at = end + 1;
  }
  if (copied == 0) return;
  built.append(text, copied, std::string::npos);
  node = std::move(built);
}

bool valueOf(Substitution& s, const std::string& name, int depth, json& out) {
  if (!s.values.contains(name)) {
    s.missing.push_back(name);
    return false;
  }
  if (s.values[name].is_null()) {
    s.needed.push_back(name);
    return false;
  }
  if (depth >= 8) {
    s.loops.push_back(name);
    return false;
  }
  // Each use is a copy: a list spliced into lists that are spliced again grows without end.
  if (!spend(s, costOf(s.values[name], s.budget))) return false;
  out = s.values[name];
  substitute(out, s, depth + 1);
  return !s.tooLarge;
}

// Field bindings that start with "./" name objects below the part's own root.
void rebaseFields(json& node, const std::string& root) {
  if (node.is_array()) {
    for (auto& v : node) rebaseFields(v, root);
    return;
  }
  if (!node.is_object()) return;
  if (node.contains("components") && node["components"].is_array())
    for (auto& c : node["components"])
      if (c.is_object() && c.contains("fields") && c["fields"].is_object())
        for (auto& [k, v] : c["fields"].items()) {
          auto rebase = [&](json& x) {
            if (!x.is_string()) return;
            std::string t = x.get<std::string>();
            if (t == ".")
              x = root;
            else if (t.rfind("./", 0) == 0)
              x = root + t.substr(1);
          };
          rebase(v);
          if (v.is_array())
            for (auto& x : v) rebase(x);
        }
  if (node.contains("children")) rebaseFields(node["children"], root);
}
}  // namespace

json SceneLoader::mergePart(const json& part, const json& use,
                            std::vector<std::pair<std::string, std::string>>* problems, size_t* budget) {
  auto problem = [&](std::string where, std::string what) {
    if (problems) problems->push_back({std::move(where), std::move(what)});
  };
  json merged = part;
  for (auto& [k, v] : use.items())
    if (k != "use" && k != "with" && k != "addChildren") merged[k] = v;
  // Objects of the scene's own below the part's (locks over a scroller's options).
  if (use.contains("addChildren")) {
    if (!use["addChildren"].is_array()) {
      problem("/addChildren", "expected a list of objects");
    } else {
      json& children = merged["children"];
      if (!children.is_array()) children = json::array();
      for (auto& c : use["addChildren"]) children.push_back(c);
    }
  }
  // The part's parameters: declared with defaults ("params": {"title": "Bake!"}) or required (null).
  json values = json::object();
  if (merged.contains("params")) {
    if (merged["params"].is_object()) values = merged["params"];
    merged.erase("params");
  }
  if (use.contains("with")) {
    if (!use["with"].is_object()) {
      problem("/with", "expected {\"parameter\": value, ...}");
    } else {
      for (auto& [k, v] : use["with"].items()) {
        if (!values.contains(k)) problem("/with/" + k, "the part has no parameter '" + k + "'");
        values[k] = v;
      }
    }
  }
  // A parameter declared without a value must be given where the part uses it.
  // One use may take kMaxPartExpansion, all of a scene's uses together what `budget` still holds: a part
  // that runs away is cut short without starving the parts after it.
  size_t allowed = budget ? std::min(*budget, kMaxPartExpansion) : kMaxPartExpansion, left = allowed;
  Substitution sub{values, {}, {}, {}, left};
  substitute(merged, sub, 0);
  if (budget) *budget -= allowed - left;
  if (sub.tooLarge)
    problem("/with", "the part's parameters expand to more than " + std::to_string(allowed) +
                         " values and characters; the rest are left as written");
  auto once = [](std::vector<std::string>& names) {
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
  };
  for (const std::string& m : once(sub.needed)) problem("/with", "the part needs a value for '" + m + "'");
  for (const std::string& m : once(sub.missing))
    problem("/use", "the part uses '" + m + "', which it does not declare");
  for (const std::string& m : once(sub.loops)) problem("/with", "the part's parameter '" + m + "' refers to itself");
  return merged;
}

SceneObject* SceneLoader::buildObject(const json& j, SceneObject* parent, const std::string& ptr, int depth) {
  if (depth > 64) {
    error(ptr, "objects nest too deeply");
    return nullptr;
  }
  if (!j.is_object()) {
    error(ptr, "an object entry is a JSON object");
    return nullptr;
  }
  const json* body = &j;
  struct PartScope {
    std::vector<std::string>* chain = nullptr;
    ~PartScope() {
      if (chain) chain->pop_back();
    }
  } partScope;
  if (j.contains("use")) {
    if (!j["use"].is_string()) {
      error(ptr + "/use", "expected the name of a part file");
      return nullptr;
    }
    const std::string partName = j["use"].get<std::string>();
    if (std::find(partChain_.begin(), partChain_.end(), partName) != partChain_.end()) {
      error(ptr + "/use", "part " + partName + " uses itself");
      return nullptr;
    }
    std::string why;
    auto part = parsed(engine_.sprites().contentRoot(), partName, &why);
    if (!part) {
      error(ptr + "/use", why);
      return nullptr;
    }
    if (!part->is_object()) {
      error(ptr + "/use", "the part file is not an object");
      return nullptr;
    }
    std::vector<std::pair<std::string, std::string>> problems;
    auto merged = std::make_shared<json>(mergePart(*part, j, &problems, &expansionLeft_));
    for (auto& [where, what] : problems) error(ptr + where, what);
    // Field bindings that start with "./" name objects below the part's own root.
    std::string name =
        merged->contains("name") && (*merged)["name"].is_string() ? (*merged)["name"].get<std::string>() : "Object";
    rebaseFields(*merged, parent ? parent->path() + "/" + name : name);
    keepAlive_.push_back(merged);  // bindings point into it until the scene is bound
    body = merged.get();
    partChain_.push_back(partName);
    partScope.chain = &partChain_;
  }
  const json& o = *body;
  // A misspelt key ("positon", "chidren") would otherwise leave the object at its defaults without a word.
  static const char* const kKeys[] = {"name",       "tag",      "active", "pos",  "rot",         "scale",  "rect",
                                      "components", "children", "use",    "with", "addChildren", "comment"};
  for (auto it = o.begin(); it != o.end(); ++it)
    if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
      error(ptr + "/" + it.key(), "unknown key '" + it.key() + "' of an object");
  std::string name = "Object";
  if (o.contains("name")) {
    if (o["name"].is_string())
      name = o["name"].get<std::string>();
    else
      error(ptr + "/name", "expected text");
  }
  if (name.find('/') != std::string::npos) error(ptr + "/name", "a name may not contain '/'");
  if (++objectsMade_ > kMaxObjects) {
    if (objectsMade_ == kMaxObjects + 1)
      error(ptr, "the scene expands to more than " + std::to_string(kMaxObjects) + " objects");
    return nullptr;
  }
  SceneObject& obj = engine_.create(name, parent);
  if (o.contains("tag")) {
    if (o["tag"].is_string())
      obj.setTag(o["tag"].get<std::string>());
    else
      error(ptr + "/tag", "expected text");
  }
  Vec3 v;
  if (o.contains("pos")) {
    if (!readVec(o["pos"], v, {0, 0, 0}))
      error(ptr + "/pos", "expected [x, y] or [x, y, z]");
    else if (!within(v, kMaxPosition))
      error(ptr + "/pos", limitText(kMaxPosition));
    else
      obj.setLocalPosition(v);
  }
  if (o.contains("rot")) {
    const json& r = o["rot"];
    bool read = true;
    if (r.is_number())
      v = {0, 0, r.get<float>()};
    else if (!(r.is_array() && r.size() == 3 && readVec(r, v, {0, 0, 0})))
      read = false;
    if (!read)
      error(ptr + "/rot", "expected a z angle or [x, y, z] in degrees");
    else if (!within(v, kMaxAngle))
      error(ptr + "/rot", limitText(kMaxAngle));
    else
      obj.setLocalEuler(v);
  }
  if (o.contains("scale")) {
    if (!readVec(o["scale"], v, {1, 1, 1}, true))
      error(ptr + "/scale", "expected a number, [x, y] or [x, y, z]");
    else if (!within(v, kMaxScale))
      error(ptr + "/scale", limitText(kMaxScale));
    else
      obj.setLocalScale(v);
  }
  if (o.contains("rect")) {
    const json& r = o["rect"];
    auto& rect = obj.add<UiRect>();
    if (!r.is_object()) {
      error(ptr + "/rect", "expected {\"size\": [w, h], \"anchor\": [x, y]}");
    } else {
      Vec2 size = rect.size, anchor = rect.anchor;
      if (r.contains("size") && !readVec2(r["size"], size))
        error(ptr + "/rect/size", "expected [w, h]");
      else if (!within({size.x, size.y, 0}, kMaxRect))
        error(ptr + "/rect/size", limitText(kMaxRect));
      else
        rect.size = size;
      if (r.contains("anchor") && !readVec2(r["anchor"], anchor))
        error(ptr + "/rect/anchor", "expected [x, y]");
      else if (!within({anchor.x, anchor.y, 0}, kMaxAnchor))
        error(ptr + "/rect/anchor", limitText(kMaxAnchor));
      else
        rect.anchor = anchor;
      for (auto& [key, value] : r.items())
        if (key != "size" && key != "anchor") error(ptr + "/rect/" + key, "unknown key '" + key + "' of a rect");
    }
  }
  if (o.contains("components")) {
    const json& cs = o["components"];
    if (!cs.is_array()) {
      error(ptr + "/components", "expected a list");
    } else {
      // Making a component looks at the ones before it on the object: bounded, loading stays linear.
      size_t n = cs.size();
      if (n > kMaxComponentsPerObject) {
        error(ptr + "/components", "an object has " + std::to_string(n) + " components, at most " +
                                       std::to_string(kMaxComponentsPerObject) + " are made");
        n = kMaxComponentsPerObject;
      }
      for (size_t i = 0; i < n; ++i) buildComponent(obj, cs[i], ptr + "/components/" + std::to_string(i));
    }
  }
  if (o.contains("children")) {
    const json& ch = o["children"];
    if (!ch.is_array()) {
      error(ptr + "/children", "expected a list");
    } else {
      for (size_t i = 0; i < ch.size(); ++i)
        buildObject(ch[i], &obj, ptr + "/children/" + std::to_string(i), depth + 1);
    }
  }
  // Active last, so that an inactive object still holds its whole tree.
  if (o.contains("active")) {
    if (o["active"].is_boolean())
      obj.setActive(o["active"].get<bool>());
    else
      error(ptr + "/active", "expected true or false");
  }
  return &obj;
}

void SceneLoader::buildComponent(SceneObject& o, const json& c, const std::string& ptr) {
  if (++componentsMade_ > kMaxComponents) {
    if (componentsMade_ == kMaxComponents + 1)
      error(ptr, "the scene has more than " + std::to_string(kMaxComponents) + " components; the rest are not made");
    return;
  }
  if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
    error(ptr, "a component is an object with a \"type\"");
    return;
  }
  std::string type = c["type"].get<std::string>();
  const ComponentRegistry::Factory* f = ComponentRegistry::global().find(type);
  if (!f) {
    error(ptr + "/type", "unknown component type '" + type + "'");
    return;
  }
  for (auto& [key, value] : c.items())
    if (!ComponentRegistry::global().knowsSetting(type, key))
      error(ptr + "/" + key, "unknown setting '" + key + "' of a " + type);
  Component* made = nullptr;
  currentPointer_ = ptr;
  try {
    made = (*f)(o, c, *this);
  } catch (const json::exception& e) {
    error(ptr, std::string("bad setting: ") + e.what());
  }
  if (!made) return;
  if (c.contains("enabled")) {
    if (c["enabled"].is_boolean())
      made->setEnabled(c["enabled"].get<bool>());
    else
      error(ptr + "/enabled", "expected true or false");
  }
  static const json kNoFields = json::object();
  const json* fields = &kNoFields;
  if (c.contains("fields")) {
    if (c["fields"].is_object())
      fields = &c["fields"];
    else
      error(ptr + "/fields", "expected an object");
  }
  pending_.push_back({made, o.ref(), fields, ptr + "/fields", {}});
}

void SceneLoader::bindAll() {
  // Bound after the whole tree exists, so a field may name any object of the scene.
  for (auto& p : pending_) {
    SceneObject* o = engine_.resolve(p.object);
    if (!o) continue;
    FieldBinder b(engine_, *p.fields, file_, o->path(), p.pointer, roots_);
    p.component->bindFields(b);
    b.reportUnknown();
    errors_ += b.errors();
  }
  pending_.clear();
}

void SceneLoader::requireComponents(const std::vector<std::string>& types) {
  std::vector<const SceneObject*> todo;
  for (ObjectRef r : roots_)
    if (const SceneObject* o = r.get()) todo.push_back(o);
  std::vector<std::string> missing = types;
  while (!todo.empty() && !missing.empty()) {
    const SceneObject* o = todo.back();
    todo.pop_back();
    for (auto& c : o->components())
      if (!c->destroyed()) std::erase(missing, std::string(c->typeName()));
    for (ObjectRef ch : o->children())
      if (const SceneObject* x = ch.get()) todo.push_back(x);
  }
  for (const std::string& t : missing)
    error("/objects", "no object of the scene has a " + t + ", which the scene cannot go on without");
}

std::function<bool(Engine&)> sceneFromFile(std::string name, std::vector<std::string> required) {
  return [name, required](Engine& e) {
    SceneLoader l(e);
    bool ok = l.load(name);
    if (ok || !l.roots().empty()) l.requireComponents(required);  // not after an unreadable file
    return ok && l.errors() == 0;
  };
}

}  // namespace eng
