#pragma once
// Places in a parsed scene file, for the tests that play a damaged copy of it.
#include <nlohmann/json.hpp>
#include <string>

namespace test {

// The object called `name` anywhere in the scene (a part's object goes by the name it is given), or
// nullptr.
inline nlohmann::json* objectNamed(nlohmann::json& objects, const std::string& name) {
  for (nlohmann::json& o : objects) {
    if (o.value("name", "") == name || (o.contains("with") && o["with"].value("name", "") == name)) return &o;
    for (const char* below : {"children", "addChildren"})
      if (o.contains(below))
        if (nlohmann::json* found = objectNamed(o[below], name)) return found;
  }
  return nullptr;
}

// The fields of the first component of `type` anywhere in the scene, or nullptr.
inline nlohmann::json* fieldsOf(nlohmann::json& objects, const std::string& type) {
  for (nlohmann::json& o : objects) {
    if (o.contains("components"))
      for (nlohmann::json& c : o["components"])
        if (c.value("type", "") == type) return &c["fields"];
    for (const char* below : {"children", "addChildren"})
      if (o.contains(below))
        if (nlohmann::json* found = fieldsOf(o[below], type)) return found;
  }
  return nullptr;
}

}  // namespace test
