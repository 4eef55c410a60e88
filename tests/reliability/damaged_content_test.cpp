// The real game on a copy of its content with one thing broken in the cake scene's files: the scene
// file itself (a syntax error, a value of the wrong type, a controller field left unbound), one of its
// pictures, one of its animation clips, one of its sounds. The game must say which file and where, once,
// and go on: the menu's Play still leads into the cake, and the autoplayer can press on without a crash.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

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
  std::function<std::string(const std::string&)> damage;  // old text -> new text (null: a FIFO in its place)
  std::vector<std::string> expected;                      // fragments of one error line
  bool once = true;                                       // reported once however often it is used
  int followOn = 4;  // errors that may follow from it (each button of a controller that is gone says so)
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

// The first object anywhere in a scene's object tree for which `pick` holds.
json* firstObject(json& objects, const std::function<bool(const json&)>& pick) {
  for (json& o : objects) {
    if (pick(o)) return &o;
    if (o.contains("children"))
      if (json* c = firstObject(o["children"], pick)) return c;
  }
  return nullptr;
}

// An edit of the cake controller's fields.
std::function<std::string(const std::string&)> cakeField(const char* field, json value) {
  return [field, value](const std::string& t) {
    return editJson(t, [&](json& j) { j["objects"][0]["components"][0]["fields"][field] = value; });
  };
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
      // Content that crashed, hung or ate the memory when loaded or drawn.
      {"SvgRootAttributeThousandsLong",
       "sprites/cake/kitchen_bg.svg",
       [](const std::string& t) {
         return replaceFirst(t, "<svg ", "<svg data-x=\"" + std::string(50000, '7') + "\" ");
       },
       {"cake/kitchen_bg", "start tag is longer than"}},
      {"SvgGradientNearTheFloatLimit",
       "sprites/cake/kitchen_bg.svg",
       [](const std::string& t) {
         return replaceFirst(t, "<defs>",
                             "<defs><radialGradient id=\"far\" r=\"1e39\" fx=\"-3e38\"><stop offset=\"0\" "
                             "stop-color=\"#fff\"/><stop offset=\"1\" stop-color=\"#000\"/></radialGradient>");
       },
       {"cake/kitchen_bg", "2 gradient numbers", "clamped"}},
      // A list parameter spliced into itself: each level ten times the last.
      {"PartParametersThatMultiply",
       kCake,
       [](const std::string& t) {
         return editJson(t, [](json& j) {
           json* board =
               firstObject(j["objects"], [](const json& o) { return o.value("use", "") == "parts/instruction_board"; });
           (*board)["with"]["pictures"] = json::array();
           for (int i = 0; i < 10; ++i) (*board)["with"]["pictures"].push_back("$...pictures");
         });
       },
       {"03_cake_baking.json", "/with", "expand to more than"},
       false},
      {"ComponentsWithoutEnd",
       kCake,
       [](const std::string& t) {
         return editJson(t, [](json& j) {
           j["objects"].push_back({{"name", "Crowd"}, {"components", json::array()}});
           for (int i = 0; i < 5000; ++i) j["objects"].back()["components"].push_back({{"type", "BoxCollider"}});
         });
       },
       {"03_cake_baking.json", "/components", "5000 components, at most 64"},
       false},
      {"PolygonWithoutEnd",
       kCake,
       [](const std::string& t) {
         return editJson(t, [](json& j) {
           json points = json::array();
           for (int i = 0; i < 100000; ++i) points.push_back({i % 7, i % 5});
           j["objects"].push_back(
               {{"name", "Outline"}, {"components", json::array({{{"type", "PolygonCollider"}, {"points", points}}})}});
         });
       },
       {"03_cake_baking.json", "/points", "100000 points, at most 1024"},
       false},
      {"CounterBeyondAWholeNumber",
       kCake,
       cakeField("eggCounter", 2000000000),
       {"eggCounter", "from -1000000 to 1000000"},
       false},
      {"StopwatchForEver", kCake, cakeField("remainingTime", 1e308), {"remainingTime", "from 0 to 600"}, false},
      {"ScaledPastAnyScreen",
       kCake,
       [](const std::string& t) { return editJson(t, [](json& j) { j["objects"][1]["scale"] = -1e30; }); },
       {"03_cake_baking.json", "/objects/1/scale", "from -1000 to 1000"},
       false},
      {"PlacedNearTheFloatLimit",
       kCake,
       [](const std::string& t) { return editJson(t, [](json& j) {
                                    j["objects"][1]["pos"] = {3e38, -3e38};
                                  }); },
       {"03_cake_baking.json", "/objects/1/pos", "from -100000 to 100000"},
       false},
      // Content faults that would leave the child stuck with nothing said.
      {"DragTargetTagMisspelt",
       kCake,
       [](const std::string& t) {
         return editJson(t, [](json& j) {
           (*firstObject(j["objects"], [](const json& o) { return o.value("tag", "") == "Bowl"; }))["tag"] = "Bowel";
         });
       },
       {"03_cake_baking.json", "tag 'Bowl'", "the scene has none"},
       false},
      {"ControllerRemoved",
       kCake,
       [](const std::string& t) { return editJson(t, [](json& j) { j["objects"][0]["components"].erase(0); }); },
       {"03_cake_baking.json", "CakeBakingScene", "cannot go on without"},
       false,
       30},
      {"ObjectKeyMisspelt",
       kCake,
       [](const std::string& t) {
         return editJson(t, [](json& j) {
           j["objects"][1]["positon"] = j["objects"][1].value("pos", json::array({0, 0}));
           j["objects"][1].erase("pos");
         });
       },
       {"03_cake_baking.json", "/objects/1/positon", "unknown key"},
       false},
      {"TapOperationMisspelt",
       kCake,
       [](const std::string& t) { return replaceFirst(t, "\"OnClick_BlenderButton\"", "\"OnClick_BlendreButton\""); },
       {"03_cake_baking.json", "methodName", "an operation named 'OnClick_BlendreButton'"},
       false},
      {"ClipDrivesAMissingChild",
       "clips/cake_hint_milk.json",
       [](const std::string& t) {
         return editJson(t, [](json& j) { j["tracks"]["Thumb/Nail:rotZ"] = {{0, 0}, {1, 10}}; });
       },
       {"03_cake_baking.json", "cake_hint_milk", "'Thumb/Nail'", "not below"}},
      {"TextLengthInCharacters",
       kCake,
       [](const std::string& t) {
         return editJson(t, [](json& j) {
           j["objects"].push_back({{"name", "Note"}, {"components", json::array({{{"type", "Text"}}})}});
           std::string text;
           for (int i = 0; i < 3000; ++i) text += "\u00e9";  // two bytes each
           j["objects"].back()["components"][0]["text"] = text;
         });
       },
       {"03_cake_baking.json", "is 3000 characters long"},
       false},
      {"TextTooLargeToDraw",
       kCake,
       [](const std::string& t) {
         return editJson(t, [](json& j) {
           j["objects"].push_back({{"name", "Note"}, {"components", json::array({{{"type", "Text"}, {"size", 200}}})}});
           j["objects"].back()["components"][0]["text"] = std::string(500, 'W');
         });
       },
       {"03_cake_baking.json", "500 characters at size 200", "the first 145 are kept"},
       false},
      {"FifoInPlaceOfAClip", "clips/cake_hint_milk.json", nullptr, {"cake_hint_milk", "not a regular file"}},
      {"BadSound",
       "sounds/pour_liquid.json",
       [](const std::string&) { return R"({"type": "effect", "layers": [{"wave": "wobble", "freq": 440}]})"; },
       {"pour_liquid", "/layers/0"}},
  };
}

using ReliabilityGameTest = reliability::ReliabilityGame;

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
    failWhenStuck = false;  // a damaged scene may well stand still: it is played for the time given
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
  if (c.damage) {
    std::string damaged = c.damage(readText(root / c.file));
    std::ofstream(root / c.file, std::ios::binary | std::ios::trunc) << damaged;
  } else {
    // Nothing ever writes to it: opened as a file, it would block the game for ever.
    fs::remove(root / c.file);
    ASSERT_EQ(::mkfifo((root / c.file).c_str(), 0600), 0);
  }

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
  EXPECT_LE(errorCount(), c.followOn) << errorsText();

  // The game goes on: leaving the damaged scene through the loading screen still reaches the menu.
  game::goThrough(*engine, scene::MainMenu);
  EXPECT_TRUE(runUntilScene(scene::MainMenu, 8));
}

// The scenes the game starts through: without its controller each would stand still for ever, so the
// scene file is named with what it lacks.
TEST_F(ReliabilityGameTest, AStartSceneWithoutItsControllerSaysSo) {
  const std::tuple<int, const char*, const char*> cases[] = {
      {scene::Splash, "scenes/00_splash.json", "SplashHandler"},
      {scene::MainMenu, "scenes/01_main_menu.json", "MainMenu"},
      {scene::Loading, "scenes/02_loading.json", "LoadingScreen"},
  };
  for (auto [index, file, type] : cases) {
    SCOPED_TRACE(type);
    TearDown();
    SetUp();
    fs::path root = fs::temp_directory_path() / ("sweet-no-controller-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::copy(std::string(SWEET_SOURCE_DIR) + "/content", root, fs::copy_options::recursive);
    std::string text = editJson(readText(root / file), [type = std::string(type)](json& j) {
      std::function<void(json&)> drop = [&](json& objects) {
        for (json& o : objects) {
          if (o.contains("components"))
            for (size_t i = 0; i < o["components"].size(); ++i)
              if (o["components"][i].value("type", "") == type) o["components"].erase(i--);
          if (o.contains("children")) drop(o["children"]);
        }
      };
      drop(j["objects"]);
    });
    std::ofstream(root / file, std::ios::binary | std::ios::trunc) << text;
    eng::AssetCache::global().clear();
    eng::SceneLoader::forgetParsed();
    start(index, false, root.string());
    frames(3);
    EXPECT_TRUE(log->contains(std::string(type) + ", which the scene cannot go on without") && log->contains(file))
        << errorsText();
    fs::remove_all(root);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedContent, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
