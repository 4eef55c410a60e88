// The edges of a child's input, for every kind of drag of the story's scenes, each time an object is
// ready to be dragged as the autoplayer plays the scene: a press and a release while the settings panel
// is open change nothing; with play without dragging on, a press and a release within one frame are one
// tap like any other (never a tap and a drop at once); and a release short of the target puts the object
// back where it rests, drawn as it rested and with its hint.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/setting_handler.h"
#include "base/scene_index.h"
#include "engine/components/sprite_renderer.h"
#include "engine/input/input.h"
#include "kit/drag_controller.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_play.h"

namespace {

namespace scene = game::scene;

struct Scene {
  int index;
  const char* name;
};
void PrintTo(const Scene& s, std::ostream* out) { *out << s.name; }

class InputEdges : public test::GameFixture, public ::testing::WithParamInterface<Scene> {
 protected:
  void TearDown() override {
    kit::DragController::playByTaps = false;
    GameFixture::TearDown();
  }
  static float apart(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
  // What a press could change on the object: where it is, its order, whether it can still be dragged,
  // and whether it is lifted.
  struct Look {
    eng::Vec3 at;
    int order;
    bool draggable, lifted;
    bool operator==(const Look& o) const {
      return apart(at, o.at) < 1e-4f && order == o.order && draggable == o.draggable && lifted == o.lifted;
    }
  };
  static Look lookOf(eng::SceneObject& o) {
    auto* d = o.get<kit::DragController>();
    auto* r = o.get<eng::SpriteRenderer>();
    return {o.position(), r ? r->sortingOrder : -1, d != nullptr, d && d->lifted()};
  }
  static std::string text(const Look& l) {
    std::ostringstream s;
    s << "at (" << l.at.x << ", " << l.at.y << ") order " << l.order << (l.draggable ? " draggable" : " not draggable")
      << (l.lifted ? " lifted" : "");
    return s.str();
  }
  void tapAt(eng::Vec2 px) {
    press(px);
    frames(2);
    release(px);
    frames(2);
  }
  // Every edge on one resting object; returns what went wrong.
  std::string edgesOn(test::ScenePlay& play, eng::SceneObject& o) {
    std::ostringstream out;
    eng::Vec2 px;
    if (!play.autoplayer().reachable(o, px)) return "";
    const std::string name = o.path();
    const Look rest = lookOf(o);

    // The settings panel open (by its own button), a press and a release on the object.
    if (eng::SceneObject* button = find("SettingsButton")) {
      tapAt(screenOf(*button));
      frames(20);
      if (game::SettingHandler::inputLocked()) {
        press(px);
        frames(2);
        move({px.x + 40, px.y - 40});
        frames(2);
        release({px.x + 40, px.y - 40});
        frames(2);
        if (!(lookOf(o) == rest))
          out << "\n  " << name << ": a press with the settings panel open left it " << text(lookOf(o));
      }
      if (eng::SceneObject* close = find("Close")) tapAt(screenOf(*close));
      frames(20);
    }

    // Let go, an object is drawn at the order it rested at, but for the cake's full spoon, which stays
    // above the bowl's rim (15); its hint hides while it is held and shows again when it is let go.
    auto* d = o.get<kit::DragController>();
    if (!d) return out.str();
    const int releaseOrder =
        s_.index == game::scene::CakeBaking && o.name() == "Spoon" && rest.order == 4 ? 15 : rest.order;
    const std::vector<std::string> hintsAtRest = shownHints();

    // Play without dragging: a press and a release that arrive in the same frame are one tap, as a slower
    // tap is (the object lifts where it rests, waiting for the second tap); the same frame never also
    // sends it off or drops it.
    kit::DragController::playByTaps = true;
    auto oneTap = [&](bool sameFrame) {
      press(px);
      if (!sameFrame) frames(2);
      release(px);
      frames(30);
      const Look l = lookOf(o);
      if (l.lifted) {  // back to rest by a tap on it
        tapAt(px);
        frames(30);
      }
      return l;
    };
    const Look slow = oneTap(false), quick = oneTap(true);
    if (!(quick == slow))
      out << "\n  " << name << ": a press and release in one frame left it " << text(quick) << ", a tap " << text(slow);
    kit::DragController::playByTaps = false;
    Look back = lookOf(o);
    if (apart(back.at, rest.at) > 1e-3f || !back.draggable || back.order != releaseOrder || shownHints() != hintsAtRest)
      out << "\n  " << name << ": after two taps on it, it is " << text(back)
          << (shownHints() != hintsAtRest ? ", its hint gone" : "");

    // A release short of the target (away from it, a little): back where it rests, with the release
    // row's order.
    eng::Vec2 away{0, 60};
    if (eng::SceneObject* target = engine->findByTag(d->targetTagNow())) {
      const eng::Vec2 t = screenOf(*target);
      const float dx = px.x - t.x, dy = px.y - t.y, len = std::hypot(dx, dy);
      if (len > 1) away = {dx / len * 60, dy / len * 60};
    }
    press(px);
    frames(1);
    for (int i = 1; i <= 6; ++i) {
      move({px.x + away.x * i / 6, px.y + away.y * i / 6});
      frames(1);
    }
    if (!hintsAtRest.empty() && shownHints() == hintsAtRest)
      out << "\n  " << name << ": its hint stays on while it is held";
    release({px.x + away.x, px.y + away.y});
    frames(2);
    const Look after = lookOf(o);
    if (apart(after.at, rest.at) > 1e-3f || !after.draggable)
      out << "\n  " << name << ": a release short of its target left it " << text(after);
    if (after.order != releaseOrder)
      out << "\n  " << name << ": released short, its order is " << after.order << ", not " << releaseOrder;
    if (shownHints() != hintsAtRest) out << "\n  " << name << ": released short, its hint does not show again";
    ++checked;
    return out.str();
  }
  // The hints on show, by path.
  std::vector<std::string> shownHints() const {
    std::vector<std::string> shown;
    engine->forEachObject([&](eng::SceneObject& o) {
      if (o.name().find("Hint") != std::string::npos && o.name() != "Hints" && o.activeInHierarchy())
        shown.push_back(o.path());
    });
    std::sort(shown.begin(), shown.end());
    return shown;
  }
  int checked = 0;
  Scene s_{};
};

TEST_P(InputEdges, PressesWhileLockedOneFrameTapsAndShortReleasesLeaveEveryDragAtRest) {
  const Scene s = GetParam();
  s_ = s;
  startAt(s.index);
  ASSERT_TRUE(runUntilScene(s.index));
  test::ScenePlay play(*engine, [this] { frames(1); });
  std::string faults;
  std::vector<uint64_t> seen;  // the controllers tried, by serial (a new one may take a gone one's place)
  for (int f = 0; f < 240 * 60 && engine->activeSceneIndex() == s.index && !engine->loadPending(); ++f) {
    if (!play.autoplayer().busy()) {
      std::vector<kit::DragController*> fresh;
      engine->forEachObject([&](eng::SceneObject& o) {
        auto* d = o.activeInHierarchy() ? o.get<kit::DragController>() : nullptr;
        if (d && d->enabled() && !d->lifted() && std::find(seen.begin(), seen.end(), d->serial()) == seen.end())
          fresh.push_back(d);
      });
      for (kit::DragController* d : fresh) {
        seen.push_back(d->serial());
        // Resting: where its controller took it, and still for a moment (its rig may still be moving).
        eng::SceneObject& o = d->object();
        eng::Vec3 was = o.position();
        int still = 0;
        for (int w = 0; w < 180 && still < 10 && o.get<kit::DragController>() == d; ++w) {
          frames(1);
          still = apart(o.position(), was) < 1e-5f && apart(o.position(), d->Pos) < 1e-3f ? still + 1 : 0;
          was = o.position();
        }
        if (still >= 10) faults += edgesOn(play, o);
      }
    }
    play.step();
  }
  EXPECT_NE(engine->activeSceneIndex(), s.index) << "the scene was not finished: " << play.autoplayer().lastAction();
  EXPECT_GT(checked, 0) << "no drag was tried";
  EXPECT_EQ(faults, "");
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(EveryDragKind, InputEdges,
                         ::testing::Values(Scene{scene::CakeBaking, "cake"}, Scene{scene::CupCakeBaking, "cupcake"},
                                           Scene{scene::DonutBaking, "donut_batter"},
                                           Scene{scene::DonutDough, "donut_dough"},
                                           Scene{scene::MilkShake, "milkshake"},
                                           Scene{scene::MiniGamePuzzle, "puzzle"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
