#pragma once
// Builds a scene from its file in <content>/scenes/.
//
//   {"objects": [ <object>... ], "templates": {"Name": <object>, ...}}
//   <object> = {"name": "Bowl", "tag": "Bowl", "active": true, "pos": [x, y(, z)], "rot": z or [x, y, z],
//               "scale": s or [x, y(, z)], "rect": {"size": [w, h], "anchor": [ax, ay]},
//               "components": [{"type": "SpriteRenderer", "sprite": "cake/bowl", "order": 2}, ...],
//               "children": [ <object>... ]}
//   or {"use": "parts/settings_panel", "with": {"title": "Bake!"}, ...overrides of name/pos/active}
//      (an object tree from another file: its "params" are filled in from "with" where it says "$title" or
//      "...${title}...", and its field bindings that start with "./" name objects below its own root;
//      "addChildren": [ <object>... ] puts objects of the scene's own below the part's)
//
// Every problem is logged as "<file>: <JSON place>: <problem>" (for bindings: the object path and the
// field) and counted; the scene is still built as far as it can be, so the game goes on.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object_ref.h"

namespace eng {

class Engine;
class SceneObject;
class Component;

class SceneLoader {
 public:
  explicit SceneLoader(Engine& e) : engine_(e) {}
  // Builds the scene from <content>/scenes/<name>.json; false if the file could not be read or had errors.
  bool load(const std::string& name);
  // Builds from JSON already parsed (tests, templates).
  bool build(const nlohmann::json& scene, const std::string& file);
  int errors() const { return errors_; }

  // Reports a problem at a JSON place of the file being loaded.
  void error(const std::string& pointer, const std::string& problem);
  const std::string& file() const { return file_; }
  const std::vector<ObjectRef>& roots() const { return roots_; }
  // Reports each type of `types` that no component of the scene's objects has.
  void requireComponents(const std::vector<std::string>& types);
  // The JSON place of the component being made (for its factory's messages).
  const std::string& currentPointer() const { return currentPointer_; }
  Engine& engine() { return engine_; }

  static constexpr int kMaxObjects = 20000;              // far above any real scene; parts that use parts could explode
  static constexpr size_t kMaxComponentsPerObject = 64;  // the busiest object of the game has 4
  static constexpr int kMaxComponents = 100000;          // in a whole scene (the busiest has 172)

  // Parsed scene files, kept so a scene can be prepared before it is entered (the loading screen).
  static std::shared_ptr<const nlohmann::json> parsed(const std::string& contentRoot, const std::string& name,
                                                      std::string* error);
  static void forgetParsed();
  // A part as an object that uses it sees it: the object's own keys over the part's, its addChildren
  // added, the part's parameters filled in from its "with". Problems are (JSON place below the object,
  // what is wrong).
  // What parameters produce (values and characters) is bounded: kMaxPartExpansion for one use, and what
  // `budget` still holds for all the uses of a scene (kMaxSceneExpansion). Beyond it the rest is left
  // unfilled and reported.
  static constexpr size_t kMaxPartExpansion = 1u << 20, kMaxSceneExpansion = 16u << 20;
  static nlohmann::json mergePart(const nlohmann::json& part, const nlohmann::json& use,
                                  std::vector<std::pair<std::string, std::string>>* problems, size_t* budget = nullptr);

 private:
  struct Pending {
    Component* component;
    ObjectRef object;
    const nlohmann::json* fields;
    std::string pointer;
    std::vector<ObjectRef> roots;
  };
  SceneObject* buildObject(const nlohmann::json& j, SceneObject* parent, const std::string& pointer, int depth);
  void buildComponent(SceneObject& o, const nlohmann::json& c, const std::string& pointer);
  void bindAll();

  Engine& engine_;
  std::string file_;
  std::string currentPointer_;
  int errors_ = 0;
  int objectsMade_ = 0;  // a scene expands to at most kMaxObjects
  int componentsMade_ = 0;
  size_t expansionLeft_ = kMaxSceneExpansion;  // what its parts' parameters may still produce
  std::vector<std::string> partChain_;         // the parts being expanded, outermost first
  std::vector<ObjectRef> roots_;
  std::vector<Pending> pending_;
  std::vector<std::shared_ptr<const nlohmann::json>> keepAlive_;
};

// Registers every scene file <content>/scenes/<index>_<name>.json ... as the engine's scene table is
// given by the game; this helper only makes the builder for one file. Each component type in `required`
// must be somewhere in the built scene (a scene without its controller never moves on): a missing one is
// reported as a content error.
std::function<bool(Engine&)> sceneFromFile(std::string name, std::vector<std::string> required = {});

}  // namespace eng
