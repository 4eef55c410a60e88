// What every recipe scene's file sets up, checked as the autoplayer plays the scene from its start until
// it is left: each hint shows near the thing the child must touch next, each stopwatch's number counts
// down with its ring and reads 0 as the ring empties, and a thing drawn inside another (the donuts in
// the pan, the shake in the glass) is ordered between that one's back and front.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/scene_index.h"
#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/components/ui_elements.h"
#include "engine/input/input.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_play.h"
#include "tests/support/trace_listener.h"

namespace {

namespace scene = game::scene;

// Drawn inside: while `inner` sits in its container (whose back is shown), its order lies between the
// container's back and front.
struct Inside {
  const char* inner;
  const char* back;
  const char* front;
};

struct Scene {
  int index;
  const char* name;
  bool stopwatch;
  std::vector<Inside> inside;
};
void PrintTo(const Scene& s, std::ostream* out) { *out << s.name; }

class SceneContent : public test::GameFixture, public ::testing::WithParamInterface<Scene> {
 protected:
  int orderOf(const std::string& path) const {
    eng::SceneObject* o = at(path);
    auto* r = o ? o->get<eng::SpriteRenderer>() : nullptr;
    return r ? r->sortingOrder : -1000;
  }
  eng::SceneObject* at(const std::string& path) const {
    size_t slash = path.find('/');
    eng::SceneObject* root = engine->findByName(path.substr(0, slash));
    return root && slash != std::string::npos ? root->findPath(path.substr(slash + 1)) : root;
  }
};

// A hint points at what the child is to touch: it lies on it, or within a quarter of a unit of its
// collider (the scenes' hints lie within a fifth of a unit; one further out points beside it).
constexpr float kHintReach = 0.25f;

TEST_P(SceneContent, HintsShowByTheirObjectsStopwatchesCountWithTheirRingsAndInnerThingsSitInside) {
  const Scene s = GetParam();
  // What each gesture of the player pressed: the bounds of the collider its first point reaches.
  std::vector<std::pair<long long, eng::Aabb>> presses;
  long long ringFrom = -1;  // the stopwatch's run: the frame its ring's fill tween began, and its seconds
  double ringSeconds = 0;
  test::TraceListener listener([&](const nlohmann::json& e) {
    const std::string kind = e.value("event", "");
    if (kind == "tap" || kind == "drag") {
      const eng::Vec2 px{e.value(kind == "tap" ? "x" : "x0", 0.0f), e.value(kind == "tap" ? "y" : "y0", 0.0f)};
      const eng::SceneObject* o = engine->input().pick(px);
      const eng::Collider* c = o && !eng::Engine::onCanvas(*o) ? o->get<eng::Collider>() : nullptr;
      if (c) presses.push_back({e.value("frame", 0LL), c->worldBounds()});
    }
    if (kind == "tween" && e.value("prop", "") == "fill" &&
        e.value("path", "").find("StopWatch/Ring") != std::string::npos) {
      ringFrom = e.value("frame", 0LL);
      ringSeconds = e.value("seconds", 0.0);
    }
  });
  startAt(s.index);
  ASSERT_TRUE(runUntilScene(s.index));
  test::ScenePlay play(*engine, [this] { frames(1); });

  struct Shown {
    std::string hint;
    long long frame;
    eng::Vec2 at;
  };
  std::vector<Shown> hints;
  std::map<const eng::SceneObject*, bool> wasShown;
  std::ostringstream faults;
  int watchChecks = 0, watchFaults = 0, insideChecks = 0;
  for (int f = 0; f < 300 * 60 && engine->activeSceneIndex() == s.index && !engine->loadPending(); ++f) {
    play.step();
    if (engine->activeSceneIndex() != s.index || engine->loadPending()) break;
    engine->forEachObject([&](eng::SceneObject& o) {
      const std::string& n = o.name();
      if (n.size() < 4 || n.find("Hint") == std::string::npos || n == "Hints") return;
      bool shown = o.activeInHierarchy();
      // Where the file puts it, the first time it shows (the rolling pin's hint shows again where the pin
      // rested, wherever the child left the pin).
      if (shown && !wasShown.count(&o))
        hints.push_back({o.path(), engine->time().frameCount, {o.position().x, o.position().y}});
      if (shown) wasShown[&o] = true;
    });
    // The stopwatch's number is the seconds left of its ring's run, to a second, and 0 once it is empty.
    if (eng::SceneObject* ring = at("StopWatch/Ring"); ring && ring->activeInHierarchy() && ringFrom >= 0) {
      const float fill = ring->get<eng::Image>()->fillAmount();
      const double left = ringSeconds - static_cast<double>(engine->time().frameCount - ringFrom) / 60;
      if (fill < 1 && left >= -0.5) {
        ++watchChecks;
        const std::string shown = at("StopWatch/Time")->get<eng::Text>()->text;
        const double reads = std::atof(shown.c_str());
        if ((std::fabs(reads - std::max(left, 0.0)) > 1.01 || (fill == 0 && reads != 0)) && watchFaults++ < 3)
          faults << "\n  the stopwatch reads " << shown << " with " << left << " s of its ring's run left (fill "
                 << fill << ")";
      }
    }
    for (const Inside& in : s.inside) {
      eng::SceneObject* inner = at(in.inner);
      // Inside its container (a donut is moved into the pan), shown or waiting to be (the other fruit).
      if (!inner || !at(in.back) || !at(in.back)->activeInHierarchy() || !at(in.front)) continue;
      ++insideChecks;
      const int o = orderOf(in.inner), back = orderOf(in.back), front = orderOf(in.front);
      if (!(back < o && o < front))
        faults << "\n  " << in.inner << " (order " << o << ") is not between " << in.back << " (" << back << ") and "
               << in.front << " (" << front << ")";
    }
  }
  EXPECT_NE(engine->activeSceneIndex(), s.index) << "the scene was not finished";
  EXPECT_EQ(insideChecks > 0, !s.inside.empty()) << "things drawn inside others were seen there";
  EXPECT_EQ(watchChecks > 0, s.stopwatch) << "the stopwatch ran";
  // (A hint on the screen's canvas, over a decoration stage's scroller, points at a whole row.)
  for (const Shown& h : hints) {
    if (h.hint.rfind("Hud/", 0) == 0) continue;
    auto next = std::find_if(presses.begin(), presses.end(), [&](const auto& p) { return p.first >= h.frame; });
    if (next == presses.end()) continue;
    const eng::Aabb& b = next->second;
    const float dx = std::max({b.min.x - h.at.x, 0.0f, h.at.x - b.max.x});
    const float dy = std::max({b.min.y - h.at.y, 0.0f, h.at.y - b.max.y});
    const float d = std::hypot(dx, dy);
    if (d > kHintReach) faults << "\n  " << h.hint << " shows " << d << " units from what the child is to press next";
  }
  EXPECT_EQ(faults.str(), "");
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(EveryRecipe, SceneContent,
                         ::testing::Values(Scene{scene::CakeBaking, "cake", true, {}},
                                           Scene{scene::CupCakeBaking, "cupcake", true, {}},
                                           Scene{scene::DonutBaking, "donut_batter", true, {}},
                                           Scene{scene::DonutDough, "donut_dough", false, {}},
                                           Scene{scene::DonutFrying,
                                                 "donut_frying",
                                                 false,
                                                 {{"PanRig/Pan/Doughnut1", "PanRig/Pan/Body", "PanRig/Pan/Rim"},
                                                  {"PanRig/Pan/Doughnut2", "PanRig/Pan/Body", "PanRig/Pan/Rim"}}},
                                           Scene{scene::DonutDecor, "donut_decor", false, {}},
                                           Scene{scene::MilkShake,
                                                 "milkshake",
                                                 false,
                                                 {{"Glass/ShakeStrawberry/Picture", "Glass/Back", "Glass/Front"},
                                                  {"Glass/ShakeBanana/Picture", "Glass/Back", "Glass/Front"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
