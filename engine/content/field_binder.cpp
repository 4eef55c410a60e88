/*
 * Turns the JSON fields of one component into typed variables, checking each value on the way. The
 * typed methods look a field up through find, which notes the name as asked for and reports a
 * required one that is absent; a value of the wrong kind or range goes to fail, which logs it and
 * raises the error count, and binding carries on. Object paths are matched against the given
 * roots, so the objects must exist before fields are bound. reportUnknown compares the keys with
 * the names noted so far, so it has to come after the last lookup.
 */
#include "engine/content/field_binder.h"

#include <algorithm>

#include "engine/content/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/method_table.h"
#include "engine/render/sprite_catalog.h"

namespace eng {

using nlohmann::json;

// fields and roots are kept as references, so both must outlive the binder; the strings are its
// own copies.
FieldBinder::FieldBinder(Engine& e, const json& fields, std::string file, std::string objectPath, std::string pointer,
                         const std::vector<ObjectRef>& roots)
    : engine_(e),
      fields_(fields),
      file_(std::move(file)),
      objectPath_(std::move(objectPath)),
      pointer_(std::move(pointer)),
      roots_(roots) {}

void FieldBinder::fail(const char* field, const std::string& problem) {
  ++errors_;
  Log::error(file_ + ": " + pointer_ + "/" + field + ": object '" + objectPath_ + "', field '" + field +
             "': " + problem);
}

void FieldBinder::operation(const char* key, ObjectRef target, const std::string& name, bool setting) {
  SceneObject* t = target.get();
  // Nothing to check with an empty name or a target that does not resolve. A path that found no
  // object has already been reported by objectAt.
  if (name.empty() || !t) return;
  // Destroyed components are passed over, and so is one without a method table; the first match
  // ends the search without an error.
  for (auto& c : t->components())
    if (const MethodTable* m = c->destroyed() ? nullptr : c->methods(); m && m->has(name)) return;
  std::string problem = "no component of object '" + t->path() + "' has an operation named '" + name + "'";
  if (setting)
    failSetting(key, problem);
  else
    fail(key, problem);
}

void FieldBinder::failSetting(const std::string& key, const std::string& problem) {
  ++errors_;
  // The component's place: its fields' place without "/fields".
  std::string at = pointer_;
  // With pointer_ "/objects/0/components/1/fields" the last 7 characters go, leaving
  // "/objects/0/components/1". The size test comes first because size() - 7 is unsigned and would
  // wrap on a shorter string.
  if (at.size() >= 7 && at.compare(at.size() - 7, 7, "/fields") == 0) at.resize(at.size() - 7);
  Log::error(file_ + ": " + at + (key.empty() ? "" : "/" + key) + ": object '" + objectPath_ + "': " + problem);
}

void FieldBinder::reportUnknown() {
  if (!fields_.is_object()) return;
  for (auto& [key, value] : fields_.items())
    if (std::find(asked_.begin(), asked_.end(), key) == asked_.end())
      fail(key.c_str(), "unknown field (not one the component has)");
}

const json* FieldBinder::find(const char* name, Need need) {
  asked_.emplace_back(name);
  // contains has to come first: operator[] on a const json may not be given a missing key. The
  // pointer leads into fields_, so nothing is copied.
  if (fields_.is_object() && fields_.contains(name)) return &fields_[name];
  if (need == Required) fail(name, "required field is not bound");
  return nullptr;
}

SceneObject* FieldBinder::resolvePath(const std::string& path) const {
  // "Kitchen/Oven/Door" splits at 7 into the root name "Kitchen" and the rest "Oven/Door". Without
  // a slash, npos makes head the whole path.
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (ObjectRef r : roots_) {
    SceneObject* o = engine_.resolve(r);
    if (!o || o->name() != head) continue;
    if (slash == std::string::npos) return o;
    // A root of the right name that lacks the rest of the path does not end the search; another
    // root of the same name may have it.
    if (SceneObject* f = o->findPath(std::string_view(path).substr(slash + 1))) return f;
  }
  return nullptr;
}

ObjectRef FieldBinder::objectAt(const char* name, const json& v) {
  if (!v.is_string()) {
    fail(name, "expected an object path");
    return {};
  }
  std::string path = v.get<std::string>();
  SceneObject* o = resolvePath(path);
  if (!o) {
    fail(name, "no object at path '" + path + "'");
    return {};
  }
  return o->ref();
}

void FieldBinder::object(const char* name, ObjectRef& out, Need need) {
  // An absent optional field leaves out as it was, while a path that fails replaces it with an
  // empty reference.
  if (const json* v = find(name, need)) out = objectAt(name, *v);
}

void FieldBinder::objects(const char* name, std::vector<ObjectRef>& out, Need need) {
  const json* v = find(name, need);
  if (!v) return;
  if (!v->is_array()) {
    fail(name, "expected a list of object paths");
    return;
  }
  out.clear();
  // A bad entry still takes its place as an empty reference, so positions in out match those in
  // the scene file's list.
  for (auto& x : *v) out.push_back(objectAt(name, x));
}

void FieldBinder::sprite(const char* name, int& out, Need need) {
  const json* v = find(name, need);
  if (!v) return;
  if (!v->is_string()) {
    fail(name, "expected a sprite name");
    return;
  }
  out = engine_.sprites().id(v->get<std::string>());
}

void FieldBinder::sprites(const char* name, std::vector<int>& out, Need need) {
  const json* v = find(name, need);
  if (!v) return;
  if (!v->is_array()) {
    fail(name, "expected a list of sprite names");
    return;
  }
  out.clear();
  for (auto& x : *v) {
    if (!x.is_string()) {
      fail(name, "expected a list of sprite names");
      // -1 holds the place of the bad entry, so the names after it keep their index.
      out.push_back(-1);
      continue;
    }
    out.push_back(engine_.sprites().id(x.get<std::string>()));
  }
}

namespace {
std::string rangeOf(double lo, double hi) { return "from " + rangeText(lo, hi); }
bool inRange(const json& v, double lo, double hi) {
  // Compared as a double, before any narrowing: 3000000000 against an upper bound of 1000000 is
  // refused here and does not reach get<int>(), where it would not fit.
  double x = v.get<double>();
  return x >= lo && x <= hi;  // false for NaN as well
}
}  // namespace

// Both bounds are inclusive, and out keeps its former value when the field is absent or refused.
void FieldBinder::number(const char* name, float& out, float lo, float hi, Need need) {
  const json* v = find(name, need);
  if (!v) return;
  if (!v->is_number())
    fail(name, "expected a number");
  else if (!inRange(*v, lo, hi))
    fail(name, "must be a number " + rangeOf(lo, hi));
  else
    out = v->get<float>();
}

void FieldBinder::numbers(const char* name, std::vector<float>& out, Need need) {
  const json* v = find(name, need);
  if (!v) return;
  if (!v->is_array()) return fail(name, "expected a list of numbers");
  out.clear();
  // The first bad item ends the reading and the items before it stay: [1, "a", 3] reports an error
  // and leaves only 1 in out.
  for (auto& x : *v) {
    if (!x.is_number()) return fail(name, "expected a list of numbers");
    if (!inRange(x, -kMaxNumber, kMaxNumber))
      return fail(name, "each number must be " + rangeOf(-kMaxNumber, kMaxNumber));
    out.push_back(x.get<float>());
  }
}

void FieldBinder::integer(const char* name, int& out, int lo, int hi, Need need) {
  const json* v = find(name, need);
  if (!v) return;
  // Goes by how the number is written: 2 passes, while 2.0 is parsed as a floating-point value and
  // refused.
  if (!v->is_number_integer())
    fail(name, "expected a whole number");
  else if (!inRange(*v, lo, hi))
    fail(name, "must be a whole number " + rangeOf(lo, hi));
  else
    out = v->get<int>();
}

void FieldBinder::flag(const char* name, bool& out, Need need) {
  const json* v = find(name, need);
  if (!v) return;
  if (v->is_boolean())
    out = v->get<bool>();
  else
    fail(name, "expected true or false");
}

void FieldBinder::text(const char* name, std::string& out, Need need) {
  const json* v = find(name, need);
  if (!v) return;
  if (v->is_string())
    out = v->get<std::string>();
  else
    fail(name, "expected text");
}

void FieldBinder::texts(const char* name, std::vector<std::string>& out, Need need) {
  const json* v = find(name, need);
  if (!v) return;
  if (!v->is_array()) return fail(name, "expected a list of texts");
  // Collected apart and moved over at the end, so one bad item leaves out untouched.
  std::vector<std::string> got;
  for (auto& x : *v) {
    if (!x.is_string()) return fail(name, "expected a list of texts");
    got.push_back(x.get<std::string>());
  }
  out = std::move(got);
}

namespace {
bool toVec3(const json& v, Vec3& out) {
  if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
  for (auto& x : v)
    if (!x.is_number() || !inRange(x, -FieldBinder::kMaxNumber, FieldBinder::kMaxNumber)) return false;
  // Written only once every item has passed, so a refused value changes nothing. [3, 4] gives {3,
  // 4, 0}.
  out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.f};
  return true;
}
}  // namespace

void FieldBinder::vec3(const char* name, Vec3& out, Need need) {
  const json* v = find(name, need);
  if (v && !toVec3(*v, out)) fail(name, "expected [x, y] or [x, y, z], each " + rangeOf(-kMaxNumber, kMaxNumber));
}

void FieldBinder::vec3s(const char* name, std::vector<Vec3>& out, Need need) {
  const json* v = find(name, need);
  if (!v) return;
  if (!v->is_array()) return fail(name, "expected a list of [x, y, z]");
  out.clear();
  for (auto& x : *v) {
    Vec3 p;
    if (!toVec3(x, p)) return fail(name, "expected a list of [x, y, z], each " + rangeOf(-kMaxNumber, kMaxNumber));
    out.push_back(p);
  }
}

void FieldBinder::templ(const char* name, std::string& out, Need need) {
  const json* v = find(name, need);
  if (!v) return;
  if (!v->is_string()) return fail(name, "expected a template name");
  // The name is stored before it is looked up, so out holds it even when the error is reported.
  // SceneLoader::build registers the scene's templates before it binds, so they can be found here.
  out = v->get<std::string>();
  if (!engine_.hasTemplate(out)) fail(name, "no template named '" + out + "' in this scene");
}

}  // namespace eng
