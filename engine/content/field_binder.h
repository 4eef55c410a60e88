#pragma once
// Fills a controller's fields from its entry in a scene file:
//   {"type": "Oven", "fields": {"door": "Kitchen/Oven/Door", "doors": ["A", "B"], "speed": 2,
//                               "doorOpen": {"sprite": "cake/door_open"}, "confetti": "FX/Confetti"}}
// Object paths are slash-separated from the scene's root objects (or a template's root). A required
// field that is missing, or a path that names nothing, is reported with the file, the object path
// and the field, and the field stays empty.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"

namespace eng {

class Engine;

class FieldBinder {
 public:
  enum Need { Required, Optional };
  FieldBinder(Engine& e, const nlohmann::json& fields, std::string file, std::string objectPath, std::string pointer,
              const std::vector<ObjectRef>& roots);

  void object(const char* name, ObjectRef& out, Need need = Required);
  void objects(const char* name, std::vector<ObjectRef>& out, Need need = Required);
  void sprite(const char* name, int& out, Need need = Required);
  void sprites(const char* name, std::vector<int>& out, Need need = Required);
  // Numbers and whole numbers are refused outside [lo, hi] (a count or an index the scene cannot hold, a
  // time no child waits for); without a range, outside +-kMaxNumber.
  static constexpr float kMaxNumber = 1e6f;
  void number(const char* name, float& out, Need need = Optional) { number(name, out, -kMaxNumber, kMaxNumber, need); }
  void number(const char* name, float& out, float lo, float hi, Need need = Optional);
  void numbers(const char* name, std::vector<float>& out, Need need = Optional);
  void integer(const char* name, int& out, Need need = Optional) {
    integer(name, out, -static_cast<int>(kMaxNumber), static_cast<int>(kMaxNumber), need);
  }
  void integer(const char* name, int& out, int lo, int hi, Need need = Optional);
  void flag(const char* name, bool& out, Need need = Optional);
  void text(const char* name, std::string& out, Need need = Optional);
  void texts(const char* name, std::vector<std::string>& out, Need need = Optional);
  void vec3(const char* name, Vec3& out, Need need = Optional);
  void vec3s(const char* name, std::vector<Vec3>& out, Need need = Optional);
  // The name of a template of the scene (checked to exist).
  void templ(const char* name, std::string& out, Need need = Required);

  template <class T>
  void component(const char* name, Ref<T>& out, Need need = Required) {
    ObjectRef o;
    object(name, o, need);
    if (SceneObject* obj = o.get()) {
      if (T* c = obj->get<T>())
        out = refTo(c);
      else
        fail(name, "object '" + obj->path() + "' has no such component");
    }
  }
  template <class T>
  void components(const char* name, std::vector<Ref<T>>& out, Need need = Required) {
    std::vector<ObjectRef> objs;
    objects(name, objs, need);
    out.clear();
    for (ObjectRef o : objs) {
      SceneObject* obj = o.get();
      T* c = obj ? obj->get<T>() : nullptr;
      if (!c && obj) fail(name, "object '" + obj->path() + "' has no such component");
      out.push_back(refTo(c));
    }
  }

  // That some component of `target` has the operation `name` (a tap's method, found only when pressed
  // otherwise); `key` is the field naming it, or with `setting` the component's own setting.
  void operation(const char* key, ObjectRef target, const std::string& name, bool setting = false);

  int errors() const { return errors_; }
  void fail(const char* field, const std::string& problem);
  // A problem with one of the component's own settings (beside "fields"; `key` may be a path below it).
  void failSetting(const std::string& key, const std::string& problem);
  // After the component has bound what it reads: every other key of its fields is an error (a misspelt
  // field would otherwise leave the real one unbound, or a counter at its start value, without a word).
  void reportUnknown();

 private:
  const nlohmann::json* find(const char* name, Need need);
  SceneObject* resolvePath(const std::string& path) const;
  ObjectRef objectAt(const char* name, const nlohmann::json& v);

  Engine& engine_;
  const nlohmann::json& fields_;
  std::string file_, objectPath_, pointer_;
  const std::vector<ObjectRef>& roots_;
  std::vector<std::string> asked_;  // every field name the component looked for
  int errors_ = 0;
};

}  // namespace eng
