// Fuzzes building a scene from its file. Any bytes as <content>/scenes/fuzz.json must build (as far as they
// can) without a crash, a hang or a sanitizer report; the scene then runs a few frames, makes a copy of each
// template and is drawn. The content folder around it holds one small sprite, clip, particle preset and
// part, so references to them resolve, and a probe controller with one field of each kind takes bindings.
//
// Not part of the CMake build: scripts/fuzz builds it (and the preferences fuzzer) with clang and runs both.
// By hand, longer:  scripts/fuzz 600   (seconds per fuzzer; corpora are kept in build-fuzz/)
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/components/sprite_renderer.h"
#include "engine/content/assets.h"
#include "engine/content/component_registry.h"
#include "engine/content/field_binder.h"
#include "engine/content/files.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_catalog.h"

namespace {

struct Probe : eng::Component {
  eng::ObjectRef one;
  std::vector<eng::ObjectRef> many;
  int sprite = -1;
  std::vector<int> sprites;
  float number = 0;
  std::vector<float> numbers;
  int integer = 0;
  bool flag = false;
  std::string text, templ;
  std::vector<std::string> texts;
  eng::Ref<eng::SpriteRenderer> renderer;
  std::vector<eng::Ref<eng::SpriteRenderer>> renderers;
  void bindFields(eng::FieldBinder& b) override {
    b.object("one", one);
    b.objects("many", many, eng::FieldBinder::Optional);
    b.sprite("sprite", sprite, eng::FieldBinder::Optional);
    b.sprites("sprites", sprites, eng::FieldBinder::Optional);
    b.number("number", number);
    b.numbers("numbers", numbers);
    b.integer("integer", integer);
    b.flag("flag", flag);
    b.text("text", text);
    b.texts("texts", texts);
    b.templ("templ", templ, eng::FieldBinder::Optional);
    b.component("renderer", renderer, eng::FieldBinder::Optional);
    b.components("renderers", renderers, eng::FieldBinder::Optional);
  }
  const char* typeName() const override { return "Probe"; }
};

// A plain array: it must outlive the clean-up that runs at exit.
char rootName[] = "/tmp/fuzz_scene_XXXXXX";

void put(const std::string& rel, const std::string& text) { std::ofstream(std::string(rootName) + "/" + rel) << text; }

const std::string& contentRoot() {
  static const std::string root = [] {
    if (!::mkdtemp(rootName)) std::abort();
    for (const char* d : {"scenes/parts", "sprites/k", "clips", "particles", "sounds"})
      std::filesystem::create_directories(std::string(rootName) + "/" + d);
    put("sprites/k/box.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100"><rect width="200" height="100" fill="#f00"/></svg>)");
    put("clips/bob.json",
        R"({"length": 1, "loop": true, "tracks": {"posY": [[0, 0], [0.5, 0.2], [1, 0]], "sprite": [[0, "k/box"]]}})");
    put("particles/puff.json", R"({"sprite": "k/box", "burst": 5, "lifetime": [0.2, 0.4]})");
    put("sounds/tick.json", R"({"type": "effect", "layers": [{"wave": "sine", "freq": 880, "length": 0.05}]})");
    put("scenes/parts/knob.json", R"({"name": "Knob", "pos": [1, 0], "components": [{"type": "BoxCollider"}]})");
    eng::ComponentRegistry::global().addController<Probe>("Probe");
    eng::Log::setConsole(false);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(rootName, ec);
    });
    return std::string(rootName);
  }();
  return root;
}

// The input is served as the scene file from memory; every other file comes from the folder.
std::string input;

std::optional<std::string> readContent(const std::string& path, std::string* error) {
  if (path == contentRoot() + "/scenes/fuzz.json") return input;
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = path + ": cannot open it";
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& root = contentRoot();
  static const bool reader = (eng::setFileReader(readContent), true);
  (void)reader;
  input.assign(reinterpret_cast<const char*>(data), size);
  eng::SceneLoader::forgetParsed();

  eng::Engine engine;
  engine.sprites().setContentRoot(root);
  engine.addScene(0, "Fuzz", eng::sceneFromFile("fuzz"));
  engine.loadScene(0);
  eng::DrawList list;
  for (int i = 0; i < 3; ++i) {
    engine.frame(1.0 / 60);
    engine.buildDrawList(list);
  }
  // Copies of the templates the file names (at most a few: a copy may itself be large).
  auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
  if (doc.is_object() && doc.contains("templates") && doc["templates"].is_object()) {
    int made = 0;
    for (auto& [name, body] : doc["templates"].items()) {
      if (made++ == 4) break;
      engine.instantiate(name);
    }
    engine.frame(1.0 / 60);
    engine.buildDrawList(list);
  }
  return 0;
}
