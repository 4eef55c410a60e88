#pragma once
// Device services in the browser: links open in a new tab (only http and https, without giving the new
// page a handle back to ours), vibration through navigator.vibrate where the browser has it, and
// reachability from navigator.onLine unless the page was started offline.
#include <string>

#include "engine/device/device.h"

namespace web {

class WebDevice : public eng::Device {
 public:
  explicit WebDevice(bool offline, std::string applicationId = "com.sweetsteps.game")
      : offline_(offline), applicationId_(std::move(applicationId)) {}

  bool networkReachable() const override;
  void vibrate() override;
  void openUrl(const std::string& url) override;
  std::string applicationId() const override { return applicationId_; }

  // Only absolute http and https links leave the game; anything else is logged and dropped.
  static bool isWebLink(const std::string& url);

 private:
  bool offline_;
  std::string applicationId_;
};

}  // namespace web
