#pragma once
// The headless game of tests/support with what the long reliability runs need on top: the autoplayer
// driving frames, a record of the scenes entered, the level of live objects, tweens and pending calls,
// and the heap in use.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "engine/core/engine.h"
#include "engine/core/scheduler.h"
#include "engine/tween/tween_manager.h"
#include "platform/adsim/screen_presenter.h"
#include "tests/support/game_fixture.h"
#include "tests/support/progress_watch.h"
#include "tools/autoplay/autoplayer.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's runtime (its header is not installed with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#define SWEET_ASAN_HEAP 1
#else
#include <malloc.h>
#endif

namespace reliability {

// Bytes the program has allocated and not freed (the sanitizer's allocator keeps its own count).
inline size_t heapInUse() {
#if defined(SWEET_ASAN_HEAP)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// What must come back to the same level whenever the game stands at the same point.
struct Levels {
  size_t objects = 0, tweens = 0, calls = 0;
  bool operator==(const Levels&) const = default;
};

inline std::string toString(const Levels& l) {
  return std::to_string(l.objects) + " objects, " + std::to_string(l.tweens) + " tweens, " + std::to_string(l.calls) +
         " pending calls";
}

class ReliabilityGame : public test::GameFixture {
 protected:
  void TearDown() override {
    player_.reset();
    screen_.reset();  // before the engine goes
    // A parameterised test's name holds a '/', so its preference folder sits one level down.
    std::filesystem::path parent = std::filesystem::path(prefsDir).parent_path();
    GameFixture::TearDown();
    std::error_code ec;
    if (parent.filename().string().rfind("sweetsteps-test-", 0) == 0) std::filesystem::remove(parent, ec);
  }

  // Starts the game as GameFixture::startAt does, optionally on another content folder and with the
  // advertising drawn on screen as in the game (its consent form and close buttons are then answered
  // and pressed by the autoplayer, instead of the scripted presenter closing ads by itself).
  void start(int buildIndex, bool adsOnScreen = false, const std::string& contentRoot = "") {
    game::GameConfig cfg;
    cfg.contentRoot = contentRoot.empty() ? std::string(SWEET_SOURCE_DIR) + "/content" : contentRoot;
    cfg.prefsDir = prefsDir;
    cfg.startScene = buildIndex;
    adSim();
    game::installGame(*engine, cfg);
    if (adsOnScreen) {
      // Made after installGame: its sprites come from the content folder.
      screen_ = std::make_unique<adsim::ScreenPresenter>(*engine, adSim());
      engine->onFrameStart = [this](double seconds) {
        adSim().tick(seconds);
        screen_->frame(seconds);
      };
    }
    frame();
  }

  // The advertising as drawn on screen (start(..., true)), or nullptr.
  adsim::ScreenPresenter* adsOnScreen() const { return screen_.get(); }

  Levels levels() {
    return {engine->liveObjects(), engine->tweens().live(),
            engine->scheduler().pendingInvokes() + engine->scheduler().liveSequences()};
  }

  // Scene entries (build indexes) seen by frame() of this fixture, in order.
  std::vector<int> entered;

  // Runs after every frame of frame() (a test's own measurement).
  std::function<void()> afterFrame;
  void frame() {
    engine->frame(1.0 / 60);
    if (afterFrame) afterFrame();
    int now = engine->activeSceneIndex();
    if (!engine->loadPending() && (entered.empty() || entered.back() != now)) entered.push_back(now);
  }

  // How the autoplayer plays; change before its first use.
  tools::Autoplayer::Options playerOptions{false, 7, 20};
  tools::Autoplayer& autoplayer() {
    if (!player_) player_ = std::make_unique<tools::Autoplayer>(*engine, screen_.get(), playerOptions);
    return *player_;
  }

  // Lets the autoplayer play until `done` holds (checked before every frame) or the game time is up. A
  // story going round in a loop fails as soon as its scene has made no progress for a while (the test
  // fails there, naming the scene and what it waits on) instead of playing to the end of the time.
  bool failWhenStuck = true;
  float longestQuiet = 0;  // of the last run: the longest a scene went without a new step (game seconds)
  bool autoplayUntil(const std::function<bool()>& done, float maxSeconds) {
    tools::Autoplayer& p = autoplayer();
    test::ProgressWatch watch(*engine);
    for (int f = 0, n = static_cast<int>(maxSeconds * 60); f < n; ++f) {
      if (done()) return true;
      p.beforeFrame();
      frame();
      longestQuiet = watch.longestQuiet();
      if (failWhenStuck && !watch.frame()) {
        ADD_FAILURE() << "the story is stuck: " << watch.report(p.lastAction()) << "; scenes: " << enteredText();
        return false;
      }
    }
    return done();
  }

  // How many times scene `index` was entered since entry number `from`.
  int entriesOf(int index, size_t from = 0) const {
    int n = 0;
    for (size_t i = from; i < entered.size(); ++i) n += entered[i] == index;
    return n;
  }

  std::string enteredText(size_t from = 0) const {
    std::string s;
    for (size_t i = from; i < entered.size(); ++i) s += std::to_string(entered[i]) + " ";
    return s;
  }

 private:
  std::unique_ptr<adsim::ScreenPresenter> screen_;
  std::unique_ptr<tools::Autoplayer> player_;
};

}  // namespace reliability
