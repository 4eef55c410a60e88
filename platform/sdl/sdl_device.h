#pragma once
// Device services on SDL: rumble through the first haptic device (phones: the vibrator; desktops usually
// have none), links opened with the desktop's handler only when allowed (--open-links), reachability
// from a setting (--offline), and the per-user preference folder.
#include <functional>
#include <string>
#include <vector>

#include "engine/device/device.h"

struct _SDL_Haptic;

namespace plat {

class SdlDevice : public eng::Device {
 public:
  struct Options {
    bool openLinks = false;
    bool offline = false;
    bool haptics = true;   // false: never touches SDL's haptic subsystem (headless)
    std::string prefsDir;  // empty: SDL_GetPrefPath
    std::string applicationId = "com.sweetsteps.game";
  };
  SdlDevice() : SdlDevice(Options{}) {}
  explicit SdlDevice(Options options);
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  bool networkReachable() const override { return !options_.offline; }
  void vibrate() override;
  void openUrl(const std::string& url) override;
  std::string applicationId() const override { return options_.applicationId; }

  void setOffline(bool offline) { options_.offline = offline; }
  void setApplicationId(std::string id) { options_.applicationId = std::move(id); }
  // The folder for stored preferences, ending in '/': the override (created if missing), else
  // SDL_GetPrefPath (created by SDL), else "./" with an error logged once.
  std::string prefsDir() const;

  // What was asked, for the trace and for tests.
  int vibrations() const { return vibrations_; }
  const std::vector<std::string>& links() const { return links_; }
  bool hasRumble() const { return haptic_ != nullptr; }
  std::function<void()> onVibrate;
  std::function<void(const std::string& url)> onLink;

 private:
  Options options_;
  _SDL_Haptic* haptic_ = nullptr;
  bool hapticInit_ = false;
  int vibrations_ = 0;
  std::vector<std::string> links_;
  mutable std::string prefPath_;
  mutable bool prefsMade_ = false;
};

}  // namespace plat
