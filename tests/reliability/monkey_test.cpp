// A monkey at the screen: random taps, drags and presses of several fingers, aimed mostly at things that
// take presses (buttons, colliders, objects waiting to be dragged), in every scene, also with the
// settings panel open and while the scene is changing. Nothing may crash or log an error, the input lock
// may never be set with no panel open, and afterwards the autoplayer must still take the story on.
#include <gtest/gtest.h>

#include "app/game.h"
#include "app/loading_screen.h"
#include "app/parental_gate.h"
#include "app/selection_handler.h"
#include "app/setting_handler.h"
#include "base/scene_index.h"
#include "engine/components/colliders.h"
#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/core/random.h"
#include "kit/drag_controller.h"
#include "tests/reliability/reliability_game.h"

namespace {

namespace scene = game::scene;

// Per test (one per scene): actions in all, and of those at least this many in the test's own scene (the
// rest land on the loading screen and wherever the monkey's presses lead). 14 scenes: 21 000 actions.
constexpr int kActionsPerScene = 1500;
constexpr int kActionsAtHome = 400;
constexpr long long kMaxFrames = 60LL * 60 * 120;  // two hours of play at most

bool panelOpen() {
  auto open = [](eng::SceneObject* o) { return o && o->activeInHierarchy(); };
  return game::ParentalGate::up() ||
         (game::SettingHandler::instance && open(game::SettingHandler::instance->settingPanel.get())) ||
         (game::SelectionHandler::instance && open(game::SelectionHandler::instance->selectionPanel.get()));
}

class Monkey : public reliability::ReliabilityGame, public ::testing::WithParamInterface<int> {
 protected:
  eng::Random rnd{0x5eed0000u + static_cast<uint64_t>(GetParam())};
  int frozenWithoutPanel = 0, worstFrozenWithoutPanel = 0;
  int lockWithoutPanel = 0;

  // One frame, with the checks that hold at every frame.
  void step() {
    frame();
    if (game::SettingHandler::inputLocked() && !panelOpen()) ++lockWithoutPanel;
    // A scene change out of an open panel leaves the time scale at 0 until the next scene starts.
    frozenWithoutPanel = engine->time().timeScale == 0 && !panelOpen() ? frozenWithoutPanel + 1 : 0;
    worstFrozenWithoutPanel = std::max(worstFrozenWithoutPanel, frozenWithoutPanel);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }

  eng::Vec2 screenOf(const eng::SceneObject& o) const {
    for (const eng::SceneObject* p = &o; p; p = p->parent())
      if (p->get<eng::Canvas>()) return engine->uiToScreen({o.position().x, o.position().y});
    return engine->worldToScreen({o.position().x, o.position().y});
  }
  eng::Vec2 anywhere() {
    eng::Vec2 s = engine->screenSize();
    return {rnd.rangef(0, s.x), rnd.rangef(0, s.y)};
  }
  eng::Vec2 near(eng::Vec2 p) { return {p.x + rnd.rangef(-25, 25), p.y + rnd.rangef(-25, 25)}; }

  // Everything that takes a press: buttons, colliders, objects with a drag controller.
  std::vector<eng::SceneObject*> pressable() const {
    std::vector<eng::SceneObject*> out;
    engine->forEachObject([&](eng::SceneObject& o) {
      if (!o.activeInHierarchy()) return;
      for (auto& c : o.components())
        if (dynamic_cast<eng::Collider*>(c.get()) || dynamic_cast<eng::Button*>(c.get())) {
          out.push_back(&o);
          return;
        }
    });
    return out;
  }
  eng::Vec2 somewhere() {
    auto things = pressable();
    if (things.empty() || rnd.range(0, 10) < 3) return anywhere();
    return near(screenOf(*things[static_cast<size_t>(rnd.range(0, static_cast<int>(things.size())))]));
  }
  eng::SceneObject* buttonWithMethod(const char* method) const {
    eng::SceneObject* found = nullptr;
    engine->forEachObject([&](eng::SceneObject& o) {
      auto* b = o.get<eng::Button>();
      if (!found && b && b->method == method && o.activeInHierarchy()) found = &o;
    });
    return found;
  }

  void tapAt(eng::Vec2 p) {
    engine->pointerDown(0, p);
    steps(rnd.range(1, 3));
    engine->pointerUp(0, near(p));
    step();
  }
  void dragFrom(eng::Vec2 from) {
    eng::Vec2 to = anywhere();
    auto drags = kit::activeDragControllers(*engine);
    if (!drags.empty() && rnd.range(0, 2) == 0) {
      kit::DragController* d = drags[static_cast<size_t>(rnd.range(0, static_cast<int>(drags.size())))];
      from = screenOf(d->object());
      if (eng::SceneObject* t = engine->findByTag(d->targetTagNow()); t && rnd.range(0, 2) == 0) to = screenOf(*t);
    }
    engine->pointerDown(0, from);
    int n = rnd.range(2, 12);
    for (int i = 1; i <= n; ++i) {
      float t = static_cast<float>(i) / n;
      engine->pointerMove(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      step();
    }
    engine->pointerUp(0, to);
    step();
  }
  void severalFingers() {
    int n = rnd.range(2, 5);
    std::vector<eng::Vec2> at;
    for (int f = 0; f < n; ++f) {
      at.push_back(somewhere());
      engine->pointerDown(f, at.back());
    }
    for (int k = rnd.range(1, 6); k > 0; --k) {
      for (int f = 0; f < n; ++f) engine->pointerMove(f, at[static_cast<size_t>(f)] = near(at[static_cast<size_t>(f)]));
      step();
    }
    // Fingers lift in any order, some in the same frame.
    std::vector<int> order;
    for (int f = 0; f < n; ++f) order.insert(order.begin() + rnd.range(0, f + 1), f);
    for (int f : order) {
      engine->pointerUp(f, at[static_cast<size_t>(f)]);
      if (rnd.range(0, 2)) step();
    }
    step();
  }

  void act() {
    int roll = rnd.range(0, 100);
    if (roll < 45) {
      tapAt(somewhere());
    } else if (roll < 75) {
      dragFrom(somewhere());
    } else if (roll < 92) {
      severalFingers();
    } else if (roll < 99) {
      steps(rnd.range(5, 60));  // a pause: tweens and timed steps run on
    } else {
      // A scene change while fingers keep pressing: the new scene must not get the old scene's presses.
      // (Any target but the loading screen itself, which no scene asks for.)
      int to = rnd.range(0, game::kSceneCount - 1);
      if (!engine->loadPending()) game::goThrough(*engine, to >= scene::Loading ? to + 1 : to);
      tapAt(somewhere());
    }
  }

  // Opens the settings panel when the scene has one and it is closed; true if it is open now.
  bool keepSettingsOpen() {
    if (panelOpen()) return true;
    eng::SceneObject* gear = buttonWithMethod("OnClick_SettingButton");
    if (!gear) return false;
    tapAt(screenOf(*gear));
    steps(rnd.range(0, 20));  // sometimes while it is still growing
    return panelOpen();
  }

  // A grown-up tidies up: lifts every finger and closes every panel through its own close button.
  void closePanels() {
    for (int f = 0; f < 5; ++f) engine->pointerUp(f, {0, 0});
    for (int tries = 0; tries < 20; ++tries) {
      steps(30);
      eng::SceneObject* close = nullptr;
      for (const char* m : {"OnClick_GateClose", "OnClick_SettingClose", "OnClick_CloseSelectionButton",
                            "OnDisablePolicy", "OnClick_NoAd"})
        if (!close) close = buttonWithMethod(m);
      if (!close) return;
      tapAt(screenOf(*close));
    }
  }
};

TEST_P(Monkey, RandomInputNeverBreaksTheGameAndTheAutoplayerTakesOver) {
  const int home = GetParam();
  startAt(home);
  int actions = 0, sceneChanges = 0, withPanelOpen = 0, inHome = 0;
  size_t lastEntries = entered.size();
  int away = 0;
  bool settingsPhase = false;
  while ((actions < kActionsPerScene || inHome < kActionsAtHome) && engine->time().frameCount < kMaxFrames) {
    sceneChanges += static_cast<int>(entered.size() - lastEntries);
    lastEntries = entered.size();
    bool settled = !engine->loadPending() && (engine->activeSceneIndex() != scene::Loading || home == scene::Loading);
    if (!settled) {
      // On the way (the loading screen's 4 s): a press now and then, also in the frame of the change.
      if (rnd.range(0, 8) == 0) {
        act();
        ++actions;
      } else {
        step();
      }
      continue;
    }
    if (engine->activeSceneIndex() != home) {
      // Wandered off (home, play, next...): a few presses here too, then carried back to its scene.
      if (++away > 5) {
        // (The loading screen is reached on the way to any other scene; none asks for it as the target.)
        game::goThrough(*engine, home != scene::Loading ? home : rnd.range(3, game::kSceneCount));
        away = 0;
      }
      act();
      ++actions;
      continue;
    }
    away = 0;
    // Runs of 50 actions; about one in three is played with the settings panel held open.
    if (inHome % 50 == 0) settingsPhase = rnd.range(0, 3) == 0;
    if (settingsPhase) withPanelOpen += keepSettingsOpen();
    act();
    ++actions;
    ++inHome;
  }
  ASSERT_GE(inHome, kActionsAtHome) << "the monkey ran out of time in scene " << home;
  closePanels();
  steps(60);
  EXPECT_EQ(lockWithoutPanel, 0) << "frames with the input lock set and no panel open";
  EXPECT_LE(worstFrozenWithoutPanel, 2) << "frames in a row frozen with no panel open";
  EXPECT_FALSE(panelOpen());
  EXPECT_FALSE(game::SettingHandler::inputLocked());
  EXPECT_EQ(engine->time().timeScale, 1.f);
  EXPECT_EQ(errorCount(), 0) << errorsText();
  EXPECT_GT(sceneChanges, 0);
  EXPECT_GE(actions, kActionsPerScene);
  RecordProperty("actions", actions);
  RecordProperty("actions_with_panel_open", withPanelOpen);
  RecordProperty("actions_in_its_scene", inHome);

  // The story goes on: the autoplayer reaches two more scenes of the story.
  size_t from = entered.size();
  auto storyScenesEntered = [&] {
    int n = 0;
    for (size_t i = from; i < entered.size(); ++i) n += entered[i] != scene::Loading;
    return n;
  };
  EXPECT_TRUE(autoplayUntil([&] { return storyScenesEntered() >= 2; }, 400))
      << "stuck in scene " << engine->activeSceneIndex() << " after " << autoplayer().lastAction()
      << "; scenes since the monkey: " << enteredText(from);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Monkey, ::testing::Range(0, game::kSceneCount),
                         [](const auto& info) { return "scene" + std::to_string(info.param); });

}  // namespace
