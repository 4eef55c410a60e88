/*
 * Runs the whole game headless for a test and drives it frame by frame at a fixed 1/60 s. SetUp
 * builds an engine with test audio and device, startAt installs the game on it with simulated ad
 * networks, and the remaining helpers feed pointer input, advance frames and read back the log.
 * Game statics and the preference folder outlive an engine, so both are cleared before and after
 * each test. A test changes the device, ad settings or stored preferences between SetUp and
 * startAt.
 */
#include "tests/support/game_fixture.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "ads/ad_services.h"
#include "base/statics.h"
#include "engine/components/ui_rect.h"
#include "engine/content/scene_loader.h"

namespace test {

void GameFixture::SetUp() {
  eng::Log::setConsole(false);
  log = std::make_unique<eng::LogCapture>();
  game::resetStatics();
  // Parameterised test names hold '/', which must not make a nested folder.
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : name)
    if (c == '/') c = '_';
  // The process id and test name together keep tests running in parallel processes out of each
  // other's preferences.
  prefsDir = (std::filesystem::temp_directory_path() / ("sweetsteps-test-" + std::to_string(::getpid()) + "-" + name))
                 .string();
  std::filesystem::remove_all(prefsDir);
  engine = std::make_unique<eng::Engine>();
  engine->setScreenSize(1280, 720);
  engine->setAudioDevice(&audio);
  engine->setDevice(&device);
  device.engine = engine.get();
  adConfig = adsim::SimConfig{};
  adConfig.consent = adsim::ConsentMode::NotRequired;
  adConfig.countdownSeconds = 0;
  adConfig.preferenceDir = prefsDir;
  adConfig.requireChildDirected = true;  // a request that forgets who the ads are for fails the test
}

// Built on the first call, which startAt makes at the latest. The latency is handed over only
// here, so a test must set adLatency before that.
adsim::AdSimulation& GameFixture::adSim() {
  if (!adSim_) {
    adSim_ = std::make_unique<adsim::AdSimulation>(adConfig);
    adSim_->setFixedLatency(adLatency);
    adScreen_ = std::make_unique<adsim::ScriptedPresenter>(*adSim_);
    adScreen_->setAutoClose(true);
    adSim_->setTrace([this](const adsim::TraceEvent& e) {
      // Stored as the call, a space, then the detail; adCalls matches the start of this text, so a
      // prefix may name the call alone or the call with its placement.
      adTrace_.push_back(e.detail.empty() ? e.call : e.call + " " + e.detail);
    });
    adNetworks_ = std::make_unique<game::ScopedAdNetworks>(adSim_->primary(), adSim_->secondary());
    // The networks run at the start of every frame, also while a full-screen ad pauses the game.
    engine->onFrameStart = [this](double seconds) {
      adSim_->tick(seconds);
      engine->setPaused(adSim_->fullScreenShowing());
    };
  }
  return *adSim_;
}

adsim::ScriptedPresenter& GameFixture::adScreen() {
  adSim();
  return *adScreen_;
}

int GameFixture::adCalls(const std::string& prefix) const {
  int n = 0;
  for (auto& t : adTrace_) n += t.rfind(prefix, 0) == 0;
  return n;
}

void GameFixture::TearDown() {
  // The engine goes first because its frame hook uses adSim_; the presenter and the scoped
  // networks were built on the simulation, so they go before it.
  engine.reset();
  adNetworks_.reset();
  adScreen_.reset();
  adSim_.reset();
  adTrace_.clear();
  game::resetStatics();
  std::filesystem::remove_all(prefsDir);
  log.reset();
  eng::Log::setConsole(true);
}

std::string GameFixture::errorsText() const {
  std::string s;
  if (log)
    for (auto& l : log->lines)
      if (l.level == eng::LogLevel::Error) s += l.text + "\n";
  return s;
}

int GameFixture::errorsWith(const std::vector<std::string>& fragments) const {
  int n = 0;
  if (log)
    for (auto& l : log->lines) {
      // One line must be an error and hold every fragment, in any order; an empty list counts
      // every error.
      bool all = l.level == eng::LogLevel::Error;
      for (auto& f : fragments) all = all && l.text.find(f) != std::string::npos;
      n += all;
    }
  return n;
}

void GameFixture::startAt(int index) { startAt(index, nullptr); }

void GameFixture::startAt(int index, const std::function<void(nlohmann::json&)>& edit) {
  game::GameConfig cfg;
  cfg.contentRoot = std::string(SWEET_SOURCE_DIR) + "/content";
  cfg.prefsDir = prefsDir;
  cfg.startScene = index;
  // The networks and the frame hook are in place before the game is installed and runs its first
  // frame.
  adSim();
  game::installGame(*engine, cfg);
  if (edit) {
    const game::StoryRow& entry = game::storyRow(index);
    std::string why;
    auto parsed = eng::SceneLoader::parsed(cfg.contentRoot, entry.file, &why);
    ASSERT_TRUE(parsed) << why;
    nlohmann::json copy = *parsed;  // the parsed file is kept for the process: change a copy only
    edit(copy);
    std::string file = cfg.contentRoot + "/scenes/" + entry.file + ".json";
    // The builder holds its own copies, since it can run after this function's locals are gone.
    engine->addScene(index, entry.name, [copy, file](eng::Engine& e) { return eng::SceneLoader(e).build(copy, file); });
  }
  engine->frame(1.0 / 60);
}

void GameFixture::frames(int n) {
  for (int i = 0; i < n; ++i) engine->frame(1.0 / 60);
}

// Rounds to the nearest frame: 2.1 s gives 126.
void GameFixture::seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

// Checks before each frame and once more after the last, so a limit of 0 still tests the condition
// without running a frame.
bool GameFixture::runUntil(const std::function<bool()>& pred, float maxSeconds) {
  int n = static_cast<int>(maxSeconds * 60);
  for (int i = 0; i < n; ++i) {
    if (pred()) return true;
    engine->frame(1.0 / 60);
  }
  return pred();
}

bool GameFixture::runUntilScene(int index, float maxSeconds) {
  // When the active scene is loaded again its index already matches, so the pending load must be
  // waited out too.
  return runUntil([&] { return engine->activeSceneIndex() == index && !engine->loadPending(); }, maxSeconds);
}

void GameFixture::press(eng::Vec2 px, int f) { engine->pointerDown(f, px); }
void GameFixture::move(eng::Vec2 px, int f) { engine->pointerMove(f, px); }
void GameFixture::release(eng::Vec2 px, int f) { engine->pointerUp(f, px); }

void GameFixture::tap(eng::Vec2 px) {
  press(px);
  frames(1);
  release(px);
  frames(1);
}

void GameFixture::drag(eng::Vec2 from, eng::Vec2 to, int steps) {
  press(from);
  frames(1);
  for (int i = 1; i <= steps; ++i) {
    // With 4 steps t runs 0.25, 0.5, 0.75, 1, so the pointer has rested on the target for a frame
    // before the release.
    float t = static_cast<float>(i) / steps;
    move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    frames(1);
  }
  release(to);
  frames(1);
}

eng::Vec2 GameFixture::screenOf(const eng::SceneObject& o) const { return engine->screenOf(o); }

void GameFixture::tapObject(const std::string& name) {
  eng::SceneObject* o = find(name);
  // A failed assertion leaves only this helper; the calling test carries on.
  ASSERT_NE(o, nullptr) << "no active object named " << name;
  tap(screenOf(*o));
}

void GameFixture::dragObjectTo(const std::string& name, const std::string& targetName) {
  eng::SceneObject* o = find(name);
  eng::SceneObject* t = find(targetName);
  ASSERT_NE(o, nullptr) << "no active object named " << name;
  ASSERT_NE(t, nullptr) << "no active object named " << targetName;
  drag(screenOf(*o), screenOf(*t));
}

}  // namespace test
