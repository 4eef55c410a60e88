#pragma once
// Services of the device the game runs on.
#include <string>
#include <vector>

namespace eng {

class Device {
 public:
  virtual ~Device() = default;
  virtual bool networkReachable() const = 0;
  virtual void vibrate() = 0;
  // Opens a web or store link outside the game.
  virtual void openUrl(const std::string& url) = 0;
  virtual std::string applicationId() const = 0;
};

// Records what was asked; reachability is a setting.
class HeadlessDevice : public Device {
 public:
  bool reachable = true;
  std::string appId = "com.sweetsteps.game";
  int vibrations = 0;
  std::vector<std::string> openedUrls;

  bool networkReachable() const override { return reachable; }
  void vibrate() override { ++vibrations; }
  void openUrl(const std::string& url) override { openedUrls.push_back(url); }
  std::string applicationId() const override { return appId; }
};

}  // namespace eng
