#pragma once
// A simulation with the scripted presenter, a trace, and a private preference folder.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/adsim/ad_simulation.h"
#include "platform/adsim/scripted_presenter.h"

namespace adsimtest {

// A fresh folder, removed at the end of the test.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("adsim-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct Rig {
  explicit Rig(adsim::SimConfig config = {}) : sim(std::move(config)), screen(sim) {
    sim.setTrace(
        [this](const adsim::TraceEvent& e) { trace.push_back(e.call + (e.detail.empty() ? "" : " " + e.detail)); });
  }
  // Frames of `step` real seconds until `seconds` have passed.
  void run(double seconds, double step = 0.05) {
    for (double t = 0; t < seconds - 1e-9; t += step) sim.tick(step);
  }
  void frame() { sim.tick(0); }
  int traced(const std::string& prefix) const {
    int n = 0;
    for (auto& t : trace) n += t.rfind(prefix, 0) == 0;
    return n;
  }

  adsim::AdSimulation sim;
  adsim::ScriptedPresenter screen;
  std::vector<std::string> trace;
};

// Puts the consent form on screen (the rig's consent mode must require it); false if it did not come.
inline bool putUpConsentForm(Rig& rig) {
  adnet::Lifetime life;
  std::shared_ptr<adnet::ConsentForm> form;
  rig.sim.primary().consentInformation().requestConsentInfoUpdate(
      {}, adnet::ConsentDoneCallback(life, [&](const auto&) {
        rig.sim.primary().loadConsentForm(adnet::ConsentFormLoadCallback(life, [&](auto f, const auto&) { form = f; }));
      }));
  rig.run(0.1);
  if (form) form->show(adnet::ConsentDoneCallback::unguarded([](const auto&) {}));
  return rig.sim.consentFormShowing();
}

inline adsim::SimConfig quickConfig() {
  adsim::SimConfig c;
  c.initSeconds = 0;
  c.countdownSeconds = 1;
  return c;
}

}  // namespace adsimtest
