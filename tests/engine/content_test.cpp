// Scene files, bindings and assets: good content builds, bad content names the file and the place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/components/animator.h"
#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_elements.h"
#include "engine/content/assets.h"
#include "engine/content/component_registry.h"
#include "engine/content/field_binder.h"
#include "engine/content/scene_loader.h"
#include "engine/content/scene_prepare.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_catalog.h"

using namespace eng;

namespace {

// A controller with one required object, one optional number and a list of sprites.
struct Oven : Component {
  ObjectRef door;
  float heat = 1;
  std::vector<int> looks;
  Ref<SpriteRenderer> doorSprite;
  // The names given here are the keys a scene may write under "fields": a misspelt one such as
  // "heet" is reported as an error. Leaving out door is an error too, while heat may be left out
  // even though it is bound without the Optional flag; the template test below loads an Oven with
  // nothing but a door and expects no errors.
  void bindFields(FieldBinder& b) override {
    b.object("door", door);
    b.number("heat", heat);
    b.sprites("looks", looks, FieldBinder::Optional);
    b.component("doorSprite", doorSprite, FieldBinder::Optional);
  }
  const char* typeName() const override { return "Oven"; }
};

// Gives a test its own small content folder on disk and engines that read from it. SetUp fills the
// folder before the test body runs, the body adds scenes and parts with write(), and TearDown
// deletes the lot, so no test can lean on files another one wrote.
struct ContentFixture : ::testing::Test {
  std::filesystem::path root;
  void SetUp() override {
    // The component registry is global to the process but SetUp runs before each test, so a static
    // initialiser does the registration just once.
    static bool once = [] {
      ComponentRegistry::global().addController<Oven>("Oven");
      return true;
    }();
    (void)once;
    // The process id keeps test processes that run side by side from deleting each other's files.
    // Tests within one process share the path, which is why it is emptied first: a run that
    // crashed may have left files behind.
    root = std::filesystem::temp_directory_path() / ("sweet-content-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    for (auto d : {"scenes/parts", "sprites/k", "clips", "particles"}) std::filesystem::create_directories(root / d);
    // At 200 by 100 pixels this picture is 2 by 1 world units, the size the first test expects of
    // a collider that gives none of its own.
    write(
        "sprites/k/box.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100"><rect width="200" height="100" fill="#f00"/></svg>)");
    // The file exists but its tag is never closed, so it fails while being read, unlike
    // "k/absent", which has no file at all.
    write("sprites/k/broken.svg", "<svg width=\"oops\"");
    // Only y is moved, by up to 0.2, so a test using this clip can still compare x and z exactly.
    write("clips/bob.json", R"({"length": 1, "loop": true, "tracks": {"posY": [[0, 0], [0.5, 0.2], [1, 0]]}})");
    write("particles/puff.json", R"({"sprite": "k/box", "burst": 5, "lifetime": [0.2, 0.4]})");
    // Parsed scenes and loaded assets outlive an engine, and tests reuse the same file names with
    // other text. Without emptying both caches a test could be handed content from the one before.
    SceneLoader::forgetParsed();
    AssetCache::global().clear();
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  // The content root has to be set before a scene is loaded or a sprite is looked up, since names
  // such as "k/box" are resolved below it.
  std::unique_ptr<Engine> engine() {
    auto e = std::make_unique<Engine>();
    e->sprites().setContentRoot(root.string());
    return e;
  }
};

// One scene goes through the whole path from JSON to live objects: nested children, a tag, a part
// whose name and active flag are overridden where it is used, an animator clip, a particle preset,
// and fields bound by path across two root objects.
TEST_F(ContentFixture, BuildsTreeComponentsPartsAndBindings) {
  write("scenes/parts/knob.json", R"({"name": "Knob", "pos": [1, 0], "components": [{"type": "BoxCollider"}]})");
  write("scenes/kitchen.json", R"({"objects": [
    {"name": "Kitchen", "children": [
      {"name": "Door", "tag": "Door", "pos": [1, 2, 0.5], "rot": 30, "scale": 2,
       "components": [{"type": "SpriteRenderer", "sprite": "k/box", "order": 4, "color": "#FF000080"},
                      {"type": "BoxCollider"},
                      {"type": "Animator", "states": {"Bob": "bob"}, "default": "Bob"}]},
      {"use": "parts/knob", "name": "Knob2", "active": false},
      {"name": "Smoke", "components": [{"type": "ParticleSystem", "preset": "puff"}]}]},
    {"name": "Oven", "components": [{"type": "Oven", "fields": {"door": "Kitchen/Door", "heat": 3,
        "looks": ["k/box", "k/box"], "doorSprite": "Kitchen/Door"}}]}]})");
  LogCapture log;
  auto e = engine();
  e->addScene(0, "Kitchen", sceneFromFile("kitchen"));
  e->loadScene(0);
  e->frame(1.0 / 60);
  EXPECT_EQ(log.count(LogLevel::Error), 0) << (log.lines.empty() ? "" : log.lines[0].text);
  SceneObject* door = e->findByTag("Door");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->localPosition().x, 1);  // y bobs with its animator
  EXPECT_EQ(door->localPosition().z, 0.5f);
  // A single number in the file is spread over all three axes.
  EXPECT_EQ(door->localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(door->get<SpriteRenderer>()->sortingOrder, 4);
  // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, so 128 / 255, about 0.502.
  EXPECT_NEAR(door->get<SpriteRenderer>()->color.a, 128 / 255.f, 1e-6);
  // The size is in the object's own units: the door's scale of 2 is not multiplied in, or this
  // would be 4 by 2.
  EXPECT_EQ(door->get<BoxCollider>()->size, (Vec2{2, 1}));  // the sprite's size
  EXPECT_EQ(door->get<Animator>()->state(), "Bob");
  Oven* oven = e->findByName("Oven")->get<Oven>();
  EXPECT_EQ(oven->door.get(), door);
  EXPECT_EQ(oven->heat, 3);
  EXPECT_EQ(oven->looks.size(), 2u);
  // The scene gives only the path of an object, and the binding finds the SpriteRenderer on it.
  EXPECT_TRUE(oven->doorSprite);
  EXPECT_EQ(e->findByName("Knob2"), nullptr);  // inactive
  EXPECT_EQ(e->activeSceneName(), "Kitchen");
}

// Each case is written to bad.json and loaded into a fresh engine. A syntax error is placed by
// line, as in "bad.json:1:", and a wrong value by its path through the JSON, where
// /objects/0/components/0/order is the order setting of the first object's first component.
TEST_F(ContentFixture, BadScenesAreReportedWithFileAndPlaceAndNeverCrash) {
  struct Case {
    const char* text;
    const char* expected;  // fragment of the one error line that names the place
  } cases[] = {
      {R"({"objects": [ {"name": "A",, } ]})", "bad.json:1:"},
      {R"({"objects": [{"name": 5}]})", "/objects/0/name"},
      {R"({"objects": [{"name": "A", "pos": "left"}]})", "/objects/0/pos"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Wobbler"}]}]})", "unknown component type 'Wobbler'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "order": "top"}]}]})",
       "/objects/0/components/0/order"},
      {R"({"objects": [{"name": "O", "components": [{"type": "Oven"}]}]})", "object 'O', field 'door'"},
      {R"({"objects": [{"name": "O", "components": [{"type": "Oven", "fields": {"door": "Nowhere/Door"}}]}]})",
       "no object at path 'Nowhere/Door'"},
      {R"({"objects": [{"use": "parts/none"}]})", "/objects/0/use"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Animator", "states": {"S": "missing_clip"}}]}]})",
       "missing_clip"},
      {R"([1, 2])", "a scene file is an object"},
      // Parts that use themselves, directly or through another, and parts that multiply.
      {R"({"objects": [{"use": "parts/loop_a"}]})", "part parts/loop_a uses itself (in part parts/loop_b)"},
      {R"({"objects": [{"use": "parts/twice_0"}]})", "expands to more than 20000 objects"},
      // Misspelt keys, and a part's parameters given wrong.
      {R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "ordr": 2}]}]})",
       "/objects/0/components/0/ordr: unknown setting 'ordr'"},
      {R"({"objects": [{"name": "D"}, {"name": "O", "components": [{"type": "Oven", "fields": {"door": "D", "heet": 2}}]}]})",
       "/objects/1/components/0/fields/heet"},
      {R"({"objects": [{"use": "parts/oven_box", "with": {"heat": 2, "colour": 1}}]})", "/objects/0/with/colour"},
      {R"({"objects": [{"use": "parts/oven_box"}]})", "needs a value for 'heat'"},
      {R"({"objects": [{"use": "parts/echo"}]})", "parameter 'a' refers to itself"},
  };
  // To find a, b is needed, and b asks for a again, so the lookup would never end unless the
  // circle is noticed.
  write("scenes/parts/echo.json", R"({"name": "$a", "params": {"a": "$b", "b": "$a"}})");
  // A default of null means there is none: heat must come from the "with" of whoever uses the
  // part. Only names listed in "params" may be given there, so "colour" is refused.
  write("scenes/parts/oven_box.json",
        R"({"name": "Box", "params": {"heat": null}, "children": [{"name": "Door"}],
            "components": [{"type": "Oven", "fields": {"door": "./Door", "heat": "$heat"}}]})");
  // Neither part names itself. The circle shows only when loop_b, expanded inside loop_a, asks for
  // loop_a again, which is why the expected message names both.
  write("scenes/parts/loop_a.json", R"({"name": "A", "children": [{"use": "parts/loop_b"}]})");
  write("scenes/parts/loop_b.json", R"({"name": "B", "children": [{"use": "parts/loop_a"}]})");
  // Each part holds the next one twice: 2^20 objects if nothing stopped it.
  for (int i = 0; i < 20; ++i)
    write("scenes/parts/twice_" + std::to_string(i) + ".json",
          i == 19 ? std::string(R"({"name": "Leaf"})")
                  : R"({"name": "T", "children": [{"use": "parts/twice_)" + std::to_string(i + 1) +
                        R"("}, {"use": "parts/twice_)" + std::to_string(i + 1) + R"("}]})");
  for (const Case& c : cases) {
    // The same file name gets new text on every pass, so the parsed copy of the previous case must
    // go before the next load.
    SceneLoader::forgetParsed();
    write("scenes/bad.json", c.text);
    LogCapture log;
    auto e = engine();
    e->addScene(0, "Bad", sceneFromFile("bad"));
    e->loadScene(0);
    e->frame(1.0 / 60);
    EXPECT_TRUE(log.contains(c.expected))
        << c.text << "\n first line: " << (log.lines.empty() ? "" : log.lines[0].text);
    // The scene's own file must be named even when the fault lies in a part it uses, as with
    // loop_a or echo.
    EXPECT_TRUE(log.contains("bad.json")) << c.text;
  }
}

// A part used twice, each time below another parent and with its own parameters: its "./" bindings name
// its own objects, "$name" and "${name}" take the values given, and the scene adds children of its own.
// A list parameter ("$...trim") is spliced into the part's children; its default is made of other
// parameters, and a required one that only the unused default needs is not asked for.
TEST_F(ContentFixture, APartTakesItsParametersAndBindsWithinItself) {
  write("scenes/parts/oven_box.json",
        R"({"name": "$label", "params": {"heat": null, "label": "Box", "knob": null, "trim": [{"name": "$knob"}]},
            "children": [{"name": "Door"}, "$...trim"],
            "components": [{"type": "Oven", "fields": {"door": "./Door", "heat": "$heat"}},
                           {"type": "Text", "text": "${heat} degrees"}]})");
  // Left gives no label, so "${label}Knob" takes the part's default and becomes "BoxKnob": a value
  // passed in may refer to the part's other parameters. Right replaces trim, so the default that
  // mentions knob is never expanded and the missing knob is no error.
  write("scenes/kitchen.json", R"({"objects": [
      {"name": "Left", "children": [{"use": "parts/oven_box", "with": {"heat": 180, "knob": "${label}Knob"}}]},
      {"name": "Right", "children": [{"use": "parts/oven_box", "with": {"heat": 90, "label": "Small",
                                                                        "trim": [{"name": "Shelf"}, {"name": "Rack"}]},
                                      "addChildren": [{"name": "Handle"}]}]}]})");
  SceneLoader::forgetParsed();
  LogCapture log;
  auto e = engine();
  e->addScene(0, "Kitchen", sceneFromFile("kitchen"));
  e->loadScene(0);
  e->frame(1.0 / 60);
  ASSERT_EQ(log.count(LogLevel::Error), 0) << log.lines.front().text;
  SceneObject* left = e->findByName("Left")->findPath("Box");
  SceneObject* right = e->findByName("Right")->findPath("Small");
  ASSERT_TRUE(left && right);
  // Two objects named Door exist in this scene. A "./Door" looked up from the scene's root, or by
  // name alone, would leave at least one oven with the wrong door.
  EXPECT_EQ(left->get<Oven>()->door.get(), left->findPath("Door"));
  EXPECT_EQ(right->get<Oven>()->door.get(), right->findPath("Door"));
  // "$heat" on its own arrives as a number the field can take, while "${heat} degrees" below
  // writes the same value into a string.
  EXPECT_FLOAT_EQ(left->get<Oven>()->heat, 180);
  EXPECT_FLOAT_EQ(right->get<Oven>()->heat, 90);
  EXPECT_EQ(right->get<Text>()->text, "90 degrees");
  EXPECT_NE(right->findPath("Handle"), nullptr);
  EXPECT_NE(left->findPath("BoxKnob"), nullptr);
  ASSERT_EQ(right->children().size(), 4u);  // Door, Shelf, Rack, Handle
  EXPECT_EQ(right->children()[1].get()->name(), "Shelf");
  EXPECT_EQ(right->children()[2].get()->name(), "Rack");
}

// A picture that can't be read and one that isn't there are treated alike: the object is still
// drawn, with sprite -1, and the log names the picture once however many frames go by.
TEST_F(ContentFixture, BrokenOrMissingSpriteDrawsAPlaceholderLoggedOnce) {
  LogCapture log;
  auto e = engine();
  for (const char* name : {"k/broken", "k/absent"}) {
    SceneObject& o = e->create(name);
    o.add<SpriteRenderer>().sprite = e->sprites().id(name);
  }
  DrawList list;
  // Three frames are drawn so that a message repeated per frame would be counted three times. The
  // list is reused, and the two commands expected after the loop show that a build starts it
  // afresh.
  for (int i = 0; i < 3; ++i) {
    e->frame(1.0 / 60);
    e->buildDrawList(list);
  }
  ASSERT_EQ(list.cmds.size(), 2u);
  for (auto& c : list.cmds) EXPECT_EQ(c.sprite, -1);  // the renderer's placeholder
  EXPECT_EQ(log.countContaining("k/broken"), 1);
  EXPECT_EQ(log.countContaining("k/absent"), 1);
}

// Loading a bad clip or preset gives a null pointer and a log line with the place of the fault. In
// the second case the key times run 1 then 0, so the key at index 1 is blamed: "/tracks/posX/1".
TEST_F(ContentFixture, BadClipsAndPresetsNameTheirPlace) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;
  } cases[] = {
      {"clips/c.json", R"({"length": 1, "tracks": {"wiggle": [[0, 1]]}})", "/tracks/wiggle"},
      {"clips/c.json", R"({"length": 1, "tracks": {"posX": [[1, 0], [0, 1]]}})", "/tracks/posX/1"},
      {"clips/c.json", R"({"length": 0, "tracks": {"posX": [[0, 0]]}})", "/length"},
      {"particles/p.json", R"({"colors": ["pink"]})", "/colors/0"},
      {"particles/p.json", R"({"burst": "many"})", "/burst"},
  };
  for (const Case& c : cases) {
    // The cases share the asset names "c" and "p", so without this a later case could be answered
    // from the cache and its file never read.
    AssetCache::global().clear();
    write(c.file, c.text);
    LogCapture log;
    auto e = engine();
    // With a start position of 0, rfind can match only at the beginning, so this asks whether the
    // path starts with "clips" and picks the loader to call.
    bool clip = std::string(c.file).rfind("clips", 0) == 0;
    if (clip)
      EXPECT_EQ(AssetCache::global().clip("c", e->sprites()), nullptr);
    else
      EXPECT_EQ(AssetCache::global().particles("p", e->sprites()), nullptr);
    EXPECT_TRUE(log.contains(c.expected)) << c.text << " -> " << (log.lines.empty() ? "" : log.lines[0].text);
  }
}

// The binding "Cup/Lid" starts at the template's own root. With two cups alive at once, a lookup
// through the whole scene could give both the same lid, so each copy is checked against its own
// child.
TEST_F(ContentFixture, TemplatesMakeIndependentCopiesBoundWithinThemselves) {
  write("scenes/t.json", R"({"objects": [], "templates": {"Cup": {"name": "Cup", "children": [{"name": "Lid"}],
      "components": [{"type": "Oven", "fields": {"door": "Cup/Lid"}}]}}})");
  LogCapture log;
  auto e = engine();
  e->addScene(0, "T", sceneFromFile("t"));
  e->loadScene(0);
  e->frame(1.0 / 60);
  SceneObject* a = e->instantiate("Cup");
  SceneObject* b = e->instantiate("Cup");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->get<Oven>()->door.get(), a->findChild("Lid"));
  EXPECT_EQ(b->get<Oven>()->door.get(), b->findChild("Lid"));
  EXPECT_EQ(log.count(LogLevel::Error), 0) << (log.lines.empty() ? "" : log.lines[0].text);
}

}  // namespace

// What the loading screen gets ready for a scene: the pictures it draws as it starts come first; those of
// inactive objects (below one too, and through a part) and of templates come last, marked for later.
TEST_F(ContentFixture, ScenePreparationListsThePicturesDrawnAtTheStartFirst) {
  // Only the first element spells out std::tuple, because it fixes the list's type for the bare
  // braces after it; keep that if the order changes.
  for (auto [name, w, h] :
       {std::tuple{"k/a", 20, 10}, {"k/b", 40, 20}, {"k/c", 60, 30}, {"k/d", 80, 40}, {"k/e", 100, 50}})
    write(std::string("sprites/") + name + ".svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                                                       std::to_string(w) + "\" height=\"" + std::to_string(h) +
                                                       "\" viewBox=\"0 0 " + std::to_string(w) + " " +
                                                       std::to_string(h) + "\"><rect width=\"" + std::to_string(w) +
                                                       "\" height=\"" + std::to_string(h) + "\" fill=\"#f00\"/></svg>");
  // The flag sits inside the part, and the scene that uses it says nothing about it, so the part
  // must be expanded before k/c can be known as inactive.
  write("scenes/parts/hidden.json", R"({"name": "Hidden", "active": false, "components": [
    {"type": "SpriteRenderer", "sprite": "k/c"}]})");
  // The inactive panel comes first on purpose. In file order the pictures run b, a, c, e, d, so a
  // listing that didn't put the visible ones in front would fail. Inside is not marked inactive
  // itself but inherits it from Panel.
  write("scenes/prep.json", R"({"objects": [
    {"name": "Panel", "active": false, "children": [
      {"name": "Inside", "components": [{"type": "SpriteRenderer", "sprite": "k/b"}]}]},
    {"name": "Shown", "components": [{"type": "SpriteRenderer", "sprite": "k/a"}]},
    {"use": "parts/hidden"},
    {"name": "Shown2", "children": [{"name": "Deep", "components": [{"type": "SpriteRenderer", "sprite": "k/e"}]}]}],
    "templates": {"Drop": {"name": "Drop", "components": [{"type": "SpriteRenderer", "sprite": "k/d"}]}}})");
  auto e = engine();
  std::string why;
  // The scene is only parsed, never loaded into the engine, which serves here for its sprite
  // catalogue. If parsing fails, the reason is left in why for the assertion's message.
  auto scene = SceneLoader::parsed(root.string(), "prep", &why);
  ASSERT_TRUE(scene) << why;
  std::vector<std::pair<std::string, bool>> got;
  for (const AssetPrep& a : assetsOfScene(*e, *scene))
    if (a.sprite >= 0) got.push_back({e->sprites().info(a.sprite)->name, a.later});
  // The comparison is by order as well as content: visible pictures in file order, then inactive
  // ones in file order, then the template's.
  std::vector<std::pair<std::string, bool>> want{
      {"k/a", false}, {"k/e", false}, {"k/b", true}, {"k/c", true}, {"k/d", true}};
  EXPECT_EQ(got, want);
}
