// The real game on a copy of its content with one thing broken in the cake scene's files: the scene
// file itself (a syntax error, a value of the wrong type, a controller field left unbound), one of its
// pictures, one of its animation clips, one of its sounds. The game must say which file and where, once,
// and go on: the menu's Play still leads into the cake, and the autoplayer can press on without a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game.h"
#include "app/loading_screen.h"
#include "base/scene_index.h"
#include "engine/content/assets.h"
#include "engine/content/scene_loader.h"
#include "engine/render/draw_list.h"
#include "tests/reliability/reliability_game.h"

namespace {

namespace fs = std::filesystem;
namespace scene = game::scene;
using nlohmann::json;

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ContentCase {
  const char* name;
  const char* file;                                       // relative to the content folder
  std::function<std::string(const std::string&)> damage;  // old text -> new text
  std::vector<std::string> expected;                      // fragments of one error line
  bool once = true;                                       // reported once however often it is used
  friend void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.name; }
};

std::string editJson(const std::string& text, const std::function<void(json&)>& edit) {
  json j = json::parse(text);
  edit(j);
  return j.dump(1);
}

const char* kCake = "scenes/03_cake_baking.json";

// The first component of a type anywhere in a scene's object tree.
json* firstComponent(json& objects, const std::string& type) {
  for (json& o : objects) {
    if (o.contains("components"))
      for (json& c : o["components"])
        if (c.value("type", "") == type) return &c;
    if (o.contains("children"))
      if (json* c = firstComponent(o["children"], type)) return c;
  }
  return nullptr;
}

std::string replaceFirst(std::string t, const std::string& what, const std::string& with) {
  size_t at = t.find(what);
  return at == std::string::npos ? t : t.replace(at, what.size(), with);
}

std::vector<ContentCase> cases() {
  return {
      {"SceneSyntaxError",
       kCake,
       [](const std::string& t) { return "{\n \"objects\": [,\n" + t.substr(t.find('\n') + 1); },
       {"03_cake_baking.json:2:"},
       false},
      {"SceneWrongType",
       kCake,
       [](const std::string& t) { return editJson(t, [](json& j) { j["objects"][1]["pos"] = "left"; }); },
       {"03_cake_baking.json", "/objects/1/pos"},
       false},
      {"SceneMissingBinding",
       kCake,
       [](const std::string& t) {
         return editJson(t, [](json& j) { j["objects"][0]["components"][0]["fields"].erase("bowl"); });
       },
       {"03_cake_baking.json", "field 'bowl'"},
       false},
      // Misspelt keys: a setting of a component, a controller's field, a field it does not have.
      {"MisspeltSetting",
       kCake,
       [](const std::string& t) {
         return editJson(t, [](json& j) {
           json& sprite = *firstComponent(j["objects"], "SpriteRenderer");
           sprite["ordr"] = sprite["order"];
           sprite.erase("order");
         });
       },
       {"03_cake_baking.json", "/ordr", "unknown setting 'ordr'"},
       false},
      {"MisspeltField",
       kCake,
       [](const std::string& t) {
         return editJson(t, [](json& j) {
           json& f = j["objects"][0]["components"][0]["fields"];
           f["eggCountr"] = f["eggCounter"];
           f.erase("eggCounter");
         });
       },
       {"03_cake_baking.json", "/objects/0/components/0/fields/eggCountr", "unknown field"},
       false},
      {"FieldItDoesNotHave",
       kCake,
       [](const std::string& t) {
         return editJson(t, [](json& j) { j["objects"][0]["components"][0]["fields"]["remainingTme"] = 15; });
       },
       {"03_cake_baking.json", "fields/remainingTme", "unknown field"},
       false},
      {"BrokenSvg",
       "sprites/cake/kitchen_bg.svg",
       [](const std::string&) { return "<svg width=\"oops\""; },
       {"cake/kitchen_bg"}},
      {"BadClip",
       "clips/cake_hint_milk.json",
       [](const std::string&) { return R"({"length": 0, "tracks": {"posY": [[0, 0]]}})"; },
       {"cake_hint_milk", "/length"}},
      // Numbers and shapes that would crash, hang or exhaust the game.
      // A number no double holds, in each kind of file: its line and column, as for a syntax error.
      {"SceneNumberOutOfRange",
       kCake,
       [](const std::string& t) { return replaceFirst(t, "{", "{\"big\": 1e400,"); },
       {"03_cake_baking.json:1:9:", "1e400"},
       false},
      {"ClipNumberOutOfRange",
       "clips/cake_hint_milk.json",
       [](const std::string& t) { return replaceFirst(t, "{", "{\"big\": 1e400,"); },
       {"cake_hint_milk.json:1:9:", "1e400"}},
      {"ParticleNumberOutOfRange",
       "particles/confetti.json",
       [](const std::string& t) { return replaceFirst(t, "{", "{\"big\": 1e400,"); },
       {"confetti.json:1:9:", "1e400"}},
      {"SoundNumberOutOfRange",
       "sounds/pour_liquid.json",
       [](const std::string& t) { return replaceFirst(t, "{", "{\"big\": 1e400,"); },
       {"pour_liquid.json:1:9:", "1e400"}},
      {"SceneNestedTooDeeply",
       kCake,
       [](const std::string& t) {
         return replaceFirst(
             t, "{", "{\"templates\": {\"Deep\": " + std::string(100000, '[') + std::string(100000, ']') + "},");
       },
       {"03_cake_baking.json", "nests more than"},
       false},
      {"HugeText",
       kCake,
       [](const std::string& t) {
         return editJson(t, [](json& j) {
           // The scene's own texts may all be in parts it uses: then a text object of its own.
           json* text = firstComponent(j["objects"], "Text");
           if (!text) {
             j["objects"].push_back({{"name", "Note"}, {"components", json::array({{{"type", "Text"}}})}});
             text = &j["objects"].back()["components"][0];
           }
           (*text)["text"] = std::string(200000, 'x');
         });
       },
       {"03_cake_baking.json", "/text", "at most"},
       false},
      {"ClipTooShort",
       "clips/cake_hint_milk.json",
       [](const std::string&) { return R"({"length": 1e-10, "loop": true, "tracks": {"posY": [[0, 0]]}})"; },
       {"cake_hint_milk", "/length"}},
      {"ParticleBurstOutOfRange",
       "particles/confetti.json",
       [](const std::string& t) { return editJson(t, [](json& j) { j["burst"] = 1e20; }); },
       {"confetti", "/burst"}},
      {"ParticlesTooLarge",
       "particles/confetti.json",
       [](const std::string& t) { return editJson(t, [](json& j) {
                                    j["size"] = {50, 50};
                                  }); },
       {"confetti", "/size"}},
      {"ParticleRateOutOfRange",
       "particles/confetti.json",
       [](const std::string& t) { return editJson(t, [](json& j) { j["rate"] = 1e30; }); },
       {"confetti", "/rate"}},
      // Counts, durations and lifetimes that are negative or zero make nothing sensible: refused.
      {"ParticleBurstNegative",
       "particles/confetti.json",
       [](const std::string& t) { return editJson(t, [](json& j) { j["burst"] = -5; }); },
       {"confetti", "/burst"}},
      {"ParticleMaxZero",
       "particles/confetti.json",
       [](const std::string& t) { return editJson(t, [](json& j) { j["max"] = 0; }); },
       {"confetti", "/max"}},
      {"ParticleDurationZero",
       "particles/confetti.json",
       [](const std::string& t) { return editJson(t, [](json& j) { j["duration"] = 0; }); },
       {"confetti", "/duration"}},
      {"ParticleLifetimeNegative",
       "particles/confetti.json",
       [](const std::string& t) { return editJson(t, [](json& j) {
                                    j["lifetime"] = {-1, 1};
                                  }); },
       {"confetti", "/lifetime"}},
      {"ClipLengthNegative",
       "clips/cake_hint_milk.json",
       [](const std::string& t) { return editJson(t, [](json& j) { j["length"] = -1; }); },
       {"cake_hint_milk", "/length"}},
      {"SvgDashesTooFine",
       "sprites/cake/kitchen_bg.svg",
       [](const std::string& t) {
         return replaceFirst(t, "<rect ", "<rect stroke=\"#000\" stroke-dasharray=\"0.000002 0.000002\" ");
       },
       {"cake/kitchen_bg", "dash pattern"}},
      {"SvgGradientWithOneStop",
       "sprites/cake/kitchen_bg.svg",
       [](const std::string& t) {
         return replaceFirst(
             t, "<defs>",
             "<defs><linearGradient id=\"one\"><stop offset=\"0%\" stop-color=\"#fff\"/></linearGradient>");
       },
       {"cake/kitchen_bg", "single stop"}},
      {"BadSound",
       "sounds/pour_liquid.json",
       [](const std::string&) { return R"({"type": "effect", "layers": [{"wave": "wobble", "freq": 440}]})"; },
       {"pour_liquid", "/layers/0"}},
  };
}

class DamagedContent : public reliability::ReliabilityGame, public ::testing::WithParamInterface<ContentCase> {
 protected:
  fs::path root;
  void TearDown() override {
    ReliabilityGame::TearDown();
    if (!root.empty()) fs::remove_all(root);
  }
  void startOn(const fs::path& content, int index) {
    // Clips and parsed scene files are cached for the process by name: forget the ones of other tests.
    eng::AssetCache::global().clear();
    eng::SceneLoader::forgetParsed();
    start(index, false, content.string());
  }
  // Rendering is where pictures are first needed; the platform builds a draw list every frame.
  void playAndDraw(float seconds) {
    eng::DrawList list;
    autoplayUntil(
        [&] {
          engine->buildDrawList(list);
          return false;
        },
        seconds);
  }
  int errorsWith(const std::vector<std::string>& fragments) const {
    int n = 0;
    for (auto& l : log->lines) {
      bool all = l.level == eng::LogLevel::Error;
      for (auto& f : fragments) all = all && l.text.find(f) != std::string::npos;
      n += all;
    }
    return n;
  }
};

TEST_P(DamagedContent, NamesTheFileAndThePlaceAndTheGameGoesOn) {
  const ContentCase& c = GetParam();
  root = fs::temp_directory_path() / ("sweet-damaged-content-" + std::to_string(::getpid()) + "-" + c.name);
  fs::remove_all(root);
  fs::copy(std::string(SWEET_SOURCE_DIR) + "/content", root, fs::copy_options::recursive);
  std::string damaged = c.damage(readText(root / c.file));
  std::ofstream(root / c.file, std::ios::binary | std::ios::trunc) << damaged;

  startOn(root, scene::MainMenu);
  ASSERT_TRUE(runUntilScene(scene::MainMenu, 5));
  frames(2);
  tapObject("PlayButton");
  ASSERT_TRUE(runUntilScene(scene::CakeBaking, 8)) << errorsText();
  playAndDraw(40);  // the first steps: milk (its pour sound, its hint's clip), eggs...

  int reports = errorsWith(c.expected);
  EXPECT_GE(reports, 1) << errorsText();
  if (c.once) {
    EXPECT_EQ(reports, 1) << errorsText();
  }
  // Told once, not every frame (a follow-on line or two, such as the animator missing the state the
  // clip should have made, is fine).
  EXPECT_LE(errorCount(), 4) << errorsText();

  // The game goes on: leaving the damaged scene through the loading screen still reaches the menu.
  game::goThrough(*engine, scene::MainMenu);
  EXPECT_TRUE(runUntilScene(scene::MainMenu, 8));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedContent, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
