// Nothing a child must touch or watch lies under the banner at the bottom or under the settings gear in
// the top-right corner, at 16:9, 4:3 and a wide phone's 19.5:9. Each scene is played from its start to
// the next scene by the autoplayer; every few frames everything that answers a touch then (every
// collider in force, every button that can be pressed) and the scene's watched objects are measured at
// the three aspects. Only what rests there counts (the same place for an eighth of a second): a prop
// sliding in or away may cross the corner.
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/render/sprite_catalog.h"
#include "tests/support/game_fixture.h"
#include "tools/autoplay/autoplayer.h"

namespace {

struct Aspect {
  const char* name;
  float w, h;
};
const Aspect kAspects[] = {{"16:9", 1280, 720}, {"4:3", 1024, 768}, {"19.5:9", 1560, 720}};

// The banner: the bottom 150 of the 1080 canvas units, at every aspect (50 dp of a 360 dp screen).
constexpr float kStripShare = 150.0f / 1080.0f;
// A picture's box has a soft shadow and a little air round it: an edge this far in does not count.
constexpr float kSlackShare = 8.0f / 1080.0f;
constexpr int kEvery = 2, kRestSamples = 4;

struct Rect {
  float x0, y0, x1, y1;  // screen pixels, y down
  bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool same(const Rect& o) const {
    return std::fabs(x0 - o.x0) < 1 && std::fabs(y0 - o.y0) < 1 && std::fabs(x1 - o.x1) < 1 && std::fabs(y1 - o.y1) < 1;
  }
  Rect shrunk(float d) const { return {x0 + d, y0 + d, x1 - d, y1 - d}; }
};

// One thing under the banner or the gear at one aspect, and for how many samples it has rested there.
struct Sighting {
  Rect where;
  int samples;
  std::string line;
};

struct LayoutCase {
  const char* name;
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
  int scene;
  // What the child watches without touching it, where it is shown (paths from the scene's roots). A
  // picture is measured by its sprite's box, so one drawn in part of its box (the batter's place mat)
  // is looked at in the screenshots instead.
  std::vector<const char*> watched;
};

const LayoutCase kCases[] = {
    {"Cake", 3, {"CakePlate/Stand", "LevelComplete/Panel/Board"}},
    {"Cupcake", 4, {"CupCake/Plate", "LevelComplete/Panel/Board"}},
    {"DonutBatter", 5, {"Bowl/BowlVisual/Body"}},
    {"DonutDough", 6, {"DoughTray", "DonutTrayRig/DonutTray/Picture"}},
    {"DonutFrying", 7, {}},
    {"DonutDecoration", 8, {"Donut", "LevelComplete/Panel/Board"}},
    {"Milkshake", 9, {"LevelComplete/Panel/Board"}},
    {"FindTheDifference", 10, {"Hud/StarHolder"}},
    {"MatchTheSame", 11, {}},
    {"Puzzle", 12, {"Board/FullImage"}},
    {"Party", 13, {}},
};

class PlayArea : public test::GameFixture, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  Rect screenRect(const eng::SceneObject& o, eng::Vec2 size) const {
    eng::WorldTransform t = o.world();
    bool ui = eng::Engine::onCanvas(o);
    Rect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (eng::Vec2 corner : {eng::Vec2{-1, -1}, eng::Vec2{-1, 1}, eng::Vec2{1, -1}, eng::Vec2{1, 1}}) {
      eng::Vec3 w = t.apply({corner.x * size.x / 2, corner.y * size.y / 2, 0});
      eng::Vec2 p = ui ? engine->uiToScreen({w.x, w.y}) : engine->worldToScreen({w.x, w.y});
      r = {std::min(r.x0, p.x), std::min(r.y0, p.y), std::max(r.x1, p.x), std::max(r.y1, p.y)};
    }
    return r;
  }
  static Rect colliderRect(const eng::Engine& e, const eng::Collider& c) {
    eng::Aabb b = c.worldBounds();
    eng::Vec2 a = e.worldToScreen({b.min.x, b.max.y}), z = e.worldToScreen({b.max.x, b.min.y});
    return {a.x, a.y, z.x, z.y};
  }
  // The picture of a watched object: its rectangle on the canvas, or its sprite in the world.
  bool pictureRect(const eng::SceneObject& o, Rect& out) const {
    if (auto* r = o.get<eng::UiRect>(); r && eng::Engine::onCanvas(o)) return out = screenRect(o, r->size), true;
    if (auto* s = o.get<eng::SpriteRenderer>())
      if (const eng::SpriteInfo* info = engine->sprites().info(s->sprite))
        return out = screenRect(o, info->size * 0.01f), true;
    return false;
  }

  // Everything under the banner or the gear at this moment, at every aspect, by aspect and object.
  void look(std::map<std::string, Sighting>& now) {
    const eng::Vec2 played = engine->screenSize();
    for (const Aspect& a : kAspects) {
      engine->setScreenSize(a.w, a.h);
      const Rect screen{0, 0, a.w, a.h};
      const Rect strip{0, a.h * (1 - kStripShare), a.w, a.h};
      eng::SceneObject* gearObject = find("SettingsButton");
      Rect gear{-1, -1, -1, -1};
      if (gearObject && gearObject->activeInHierarchy())
        gear = screenRect(*gearObject, gearObject->get<eng::UiRect>()->size);
      auto judge = [&](const eng::SceneObject& o, const Rect& r, const char* what) {
        if (r.x1 - r.x0 < 1 || r.y1 - r.y0 < 1 || !r.overlaps(screen)) return;  // shrunk away, or off screen
        Rect in = r.shrunk(a.h * kSlackShare);
        const char* under = in.overlaps(strip) ? "the banner" : in.overlaps(gear) ? "the gear" : nullptr;
        if (!under) return;
        std::ostringstream line;
        line << a.name << ": " << what << " " << o.path() << " [" << int(r.x0) << ", " << int(r.y0) << " .. "
             << int(r.x1) << ", " << int(r.y1) << "] lies under " << under;
        now[std::string(a.name) + " " + what + " " + o.path()] = {r, 1, line.str()};
      };
      engine->forEachObject([&](eng::SceneObject& o) {
        if (!o.activeInHierarchy() || &o == gearObject) return;
        for (auto& c : o.components()) {
          if (auto* col = dynamic_cast<eng::Collider*>(c.get()); col && col->effective())
            judge(o, colliderRect(*engine, *col), "the touch box of");
          if (auto* b = dynamic_cast<eng::Button*>(c.get()); b && b->effective() && b->interactable) {
            auto* r = o.get<eng::UiRect>();
            // A tap anywhere (a panel's dim) is not a place to touch.
            if (r && r->size.x * o.world().scale.x < engine->canvasSize().x / 2)
              judge(o, screenRect(o, r->size), "the button");
          }
        }
      });
      for (const char* path : GetParam().watched) {
        eng::SceneObject* w = nullptr;
        engine->forEachObject([&](eng::SceneObject& o) {
          if (!w && o.activeInHierarchy() && o.path() == path) w = &o;
        });
        Rect r;
        if (w && pictureRect(*w, r)) judge(*w, r, "the watched");
      }
    }
    engine->setScreenSize(played.x, played.y);
  }
};

TEST_P(PlayArea, NothingToTouchOrWatchLiesUnderTheBannerStripOrTheGear) {
  const int scene = GetParam().scene;
  startAt(scene);
  ASSERT_TRUE(runUntilScene(scene));
  // As unhurried as a child, so what shows only for a while (a button that comes after the first find)
  // is seen at rest.
  tools::Autoplayer::Options calm;
  calm.thinkFrames = 30;
  tools::Autoplayer player(*engine, nullptr, calm);
  std::map<std::string, Sighting> seen;
  std::set<std::string> faults;
  for (int frame = 0; frame < 240 * 60 && engine->activeSceneIndex() == scene; ++frame) {
    player.beforeFrame();
    frames(1);
    if (frame % kEvery) continue;
    std::map<std::string, Sighting> now;
    look(now);
    for (auto& [key, s] : now)
      if (auto it = seen.find(key); it != seen.end() && it->second.where.same(s.where))
        s.samples = it->second.samples + 1;
    seen = std::move(now);
    for (auto& [key, s] : seen)
      if (s.samples >= kRestSamples) faults.insert(s.line);
  }
  EXPECT_NE(engine->activeSceneIndex(), scene) << "the autoplayer did not finish the scene";
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " fault(s):" << all;
}

INSTANTIATE_TEST_SUITE_P(Scenes, PlayArea, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
