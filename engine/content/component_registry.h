#pragma once
// Component types a scene file may name. The engine registers its own; the game registers its
// controllers (each then binds its fields through FieldBinder).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/scene_object.h"

namespace eng {

class Component;
class SceneObject;
class SceneLoader;

class ComponentRegistry {
 public:
  // Makes the component on `o` from its settings; reports problems through the loader and returns
  // nullptr when it could not.
  using Factory = std::function<Component*(SceneObject& o, const nlohmann::json& settings, SceneLoader& loader)>;
  static ComponentRegistry& global();
  // `settings`: the keys the type reads besides "type", "enabled" and "fields"; any other key in a scene
  // file is reported as unknown (a misspelt setting would otherwise be ignored without a word).
  void add(std::string type, Factory f, std::vector<std::string> settings = {}) {
    factories_[type] = std::move(f);
    settings_[std::move(type)] = std::move(settings);
  }
  // A component with no settings of its own beyond "fields" (controllers).
  template <class T>
  void addController(std::string type) {
    add(std::move(type), [](SceneObject& o, const nlohmann::json&, SceneLoader&) -> Component* { return &o.add<T>(); });
  }
  const Factory* find(std::string_view type) const {
    auto it = factories_.find(std::string(type));
    return it == factories_.end() ? nullptr : &it->second;
  }
  // Whether a component of `type` reads the setting `key`.
  bool knowsSetting(const std::string& type, const std::string& key) const;

 private:
  ComponentRegistry();
  std::unordered_map<std::string, Factory> factories_;
  std::unordered_map<std::string, std::vector<std::string>> settings_;
};

}  // namespace eng
