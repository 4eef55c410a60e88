#pragma once
// Shared steps of the application-shell tests: reaching the menu through the splash, finding inactive
// objects, and which interstitials the loading screen asked for and which came on screen (from the
// fixture's simulated ad networks).
#include <string>
#include <vector>

#include "ads/ad_services.h"  // the fixture holds the networks by pointer
#include "app/loading_screen.h"
#include "base/scene_index.h"
#include "engine/components/audio_source.h"
#include "engine/components/ui_elements.h"
#include "tests/support/game_fixture.h"

namespace test {

class ShellTest : public GameFixture {
 protected:
  // The whole start-up: splash, its 7.25 s sequence (and the app-open ad), the main menu.
  void reachMenu() {
    startAt(game::scene::Splash);
    ASSERT_TRUE(runUntilScene(game::scene::MainMenu, 12));
    frames(2);
  }
  // "Root/Child/..." even when inactive.
  eng::SceneObject* at(const std::string& path) const {
    std::string head = path.substr(0, path.find('/'));
    for (eng::ObjectRef r : engine->roots()) {
      eng::SceneObject* o = engine->resolve(r);
      if (!o || o->name() != head || o->destroyPending()) continue;
      if (head.size() == path.size()) return o;
      if (eng::SceneObject* f = o->findPath(path.substr(head.size() + 1))) return f;
    }
    return nullptr;
  }
  bool activeAt(const std::string& path) const {
    eng::SceneObject* o = at(path);
    return o && o->activeInHierarchy();
  }
  // The full-screen ads that came on screen, in order: "interstitial" (the primary network's units in
  // scene 0), "secondary" (the secondary network's interstitial placement) or "app-open".
  std::vector<std::string> fullScreenAds() const {
    std::vector<std::string> out;
    for (const std::string& t : adTrace()) {
      if (t.rfind("fullScreenShown ", 0) != 0) continue;
      std::string unit = t.substr(16);
      if (unit == "Interstitial_Android")
        out.push_back("secondary");
      else if (unit == "sim-unit/2000000007")
        out.push_back("app-open");
      else if (unit.rfind("sim-unit/200000000", 0) == 0)
        out.push_back("primary");
      else
        out.push_back(unit);
    }
    return out;
  }
  std::vector<std::string> interstitialsShown() const {
    std::vector<std::string> out;
    for (auto& a : fullScreenAds())
      if (a != "app-open") out.push_back(a);
    return out;
  }
  // What the loading screen asked for, from its log line, in order.
  std::vector<std::string> interstitialsAsked() const {
    std::vector<std::string> out;
    for (auto& l : log->lines)
      if (l.text.find("interstitial pass") != std::string::npos)
        out.push_back(l.text.find("secondary") != std::string::npos ? "secondary" : "primary");
    return out;
  }
  eng::AudioSource* music() const {
    eng::SceneObject* o = at("BackgroundMusic");
    return o ? o->get<eng::AudioSource>() : nullptr;
  }
  // Taps an object given by its path (names such as "Close" or "Home" recur in a scene).
  void tapPath(const std::string& path) {
    eng::SceneObject* o = at(path);
    ASSERT_NE(o, nullptr) << "no object at " << path;
    tap(screenOf(*o));
  }
  // The three numbers the parental gate asks for, read from its question as a grown-up would.
  std::vector<int> gateCode() const {
    static const char* const words[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    std::vector<int> code;
    eng::SceneObject* q = at("ParentalGate/Panel/Board/Question");
    if (!q || !q->get<eng::Text>()) return code;
    std::string text = q->get<eng::Text>()->text;
    for (size_t at = text.find("tap ") + 4; at < text.size();) {
      size_t end = text.find(", ", at);
      std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      for (int d = 0; d < 10; ++d)
        if (word == words[d]) code.push_back(d);
      at = end == std::string::npos ? text.size() : end + 2;
    }
    return code;
  }
  void tapGateDigits(const std::vector<int>& digits) {
    for (int d : digits) tapPath("ParentalGate/Panel/Board/Digit" + std::to_string(d));
  }
  // The settings panel's buttons, by name: SettingsButton, or SoundOn, SoundOff, MusicOn, MusicOff, Home,
  // Close on its board.
  void tapSettings(const std::string& button) {
    tapPath(button == "SettingsButton" ? "Settings/SettingsButton" : "Settings/Panel/Board/" + button);
  }
  void openSettings() {
    tapSettings("SettingsButton");
    seconds(0.3f);
  }
  void closeSettings() {
    tapSettings("Close");
    seconds(0.3f);
  }
  // Game frames (paused frames left out) until the scene is active; -1 if it never came. `allFrames`
  // gets every frame run, paused ones included. A scene's 4 s wait starts in its first frame and counts
  // from the next, so the loading screen hands over after about 241 frames.
  int framesUntilScene(int index, float maxSeconds = 20, int* allFrames = nullptr) {
    long long start = engine->time().frameCount;
    int all = 0;
    while (engine->activeSceneIndex() != index || engine->loadPending()) {
      if (all > maxSeconds * 60) return -1;
      frames(1);
      ++all;
    }
    if (allFrames) *allFrames = all;
    return static_cast<int>(engine->time().frameCount - start);
  }
};

}  // namespace test
