#pragma once
// Plays the real game headless, as a child would: pointer presses, drags and releases on screen
// positions, and frames of 1/60 s. Only the platform edge is fake (device, audio output, ad networks).
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "ads/ad_services.h"
#include "app/game.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/device/device.h"
#include "platform/adsim/ad_simulation.h"
#include "platform/adsim/scripted_presenter.h"

namespace test {

// The headless device, each vibration a trace line as the game's own run loop writes it.
struct TracingDevice : eng::HeadlessDevice {
  const eng::Engine* engine = nullptr;
  void vibrate() override {
    HeadlessDevice::vibrate();
    if (engine && eng::Trace::global().enabled()) eng::Trace::global().write(engine->time().frameCount, "vibrate");
  }
};

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the game at a scene (the splash by default) and runs until it is active.
  void startAt(int buildIndex);
  // The same with that scene built from a damaged copy of its file: `edit` changes the parsed file
  // (every other scene, and the parts it uses, come from the real content).
  void startAt(int buildIndex, const std::function<void(nlohmann::json&)>& edit);
  void frames(int n);
  void seconds(float s);
  // Runs frames until the predicate holds or the time is up; true if it held.
  bool runUntil(const std::function<bool()>& pred, float maxSeconds);
  bool runUntilScene(int buildIndex, float maxSeconds = 20);

  // Pointer input in screen pixels (1280x720 screen).
  void press(eng::Vec2 px, int finger = 0);
  void move(eng::Vec2 px, int finger = 0);
  void release(eng::Vec2 px, int finger = 0);
  void tap(eng::Vec2 px);
  void drag(eng::Vec2 from, eng::Vec2 to, int steps = 12);
  // Screen position of an object: a world object through the camera, a UI object through its canvas.
  eng::Vec2 screenOf(const eng::SceneObject& o) const;
  // Taps / drags by object name (the first active one); fails the test when there is none.
  void tapObject(const std::string& name);
  void dragObjectTo(const std::string& name, const std::string& targetName);
  eng::SceneObject* find(const std::string& name) const { return engine->findByName(name); }

  std::unique_ptr<eng::Engine> engine;
  TracingDevice device;
  eng::RecordingAudioDevice audio;
  std::unique_ptr<eng::LogCapture> log;
  std::string prefsDir;
  // Errors logged since the game started (scene smoke tests fail on any).
  int errorCount() const { return log ? log->count(eng::LogLevel::Error) : 0; }
  // Errors logged so far that contain every one of `fragments`.
  int errorsWith(const std::vector<std::string>& fragments) const;
  std::string errorsText() const;

  // --- the simulated ad networks. Made by startAt (or on first use of adSim()) from adConfig, so change
  // adConfig before that. Defaults keep scene tests steady: every load fills after 0.5 s, consent is not
  // required, and a full-screen ad closes itself (as watched) when its countdown of 0 s ends, so the game
  // is never paused unless a test asks for a countdown. The scripted presenter records what is on screen
  // and presses for the test (adScreen().pressClose(), answerConsent(...)).
  adsim::SimConfig adConfig;
  double adLatency = 0.5;
  adsim::AdSimulation& adSim();
  adsim::ScriptedPresenter& adScreen();
  // Every network call and callback so far, as "call detail" ("loadInterstitial pub-.../1", ...).
  const std::vector<std::string>& adTrace() const { return adTrace_; }
  // How many of them begin with `prefix`.
  int adCalls(const std::string& prefix) const;

 private:
  std::unique_ptr<adsim::AdSimulation> adSim_;
  std::unique_ptr<adsim::ScriptedPresenter> adScreen_;
  std::unique_ptr<game::ScopedAdNetworks> adNetworks_;
  std::vector<std::string> adTrace_;
};

}  // namespace test
