#pragma once
// Small value types shared by the ad-network interfaces.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace adnet {

// Error codes of the primary network. Load codes follow the usual ad-network numbering (0 to 3); the
// rest are show and state errors.
enum class AdErrorCode {
  Internal = 0,
  InvalidRequest = 1,
  NetworkError = 2,
  NoFill = 3,
  AlreadyShown = 10,      // a full-screen ad can be shown once
  Destroyed = 11,         // the ad or view was destroyed
  NotReady = 12,          // nothing loaded to show
  AnotherAdShowing = 13,  // one full-screen ad at a time
  NetworkGone = 14,       // the network behind this object has shut down
};

struct AdError {
  AdErrorCode code = AdErrorCode::Internal;
  std::string message;
  int codeNumber() const { return static_cast<int>(code); }
  // "No fill. (code 3)"
  std::string toString() const { return message + " (code " + std::to_string(codeNumber()) + ")"; }
};

// Who the ads are for. The game is for young children: every request to either network says it comes
// from a child-directed service, accepts only ads rated for general audiences ("G") and asks for
// non-personalised ads (none chosen from what is known about the device), whatever the consent answer.
struct AdAudience {
  bool childDirected = false;
  std::string maxContentRating;  // "G", "PG", "T", "MA"; empty: not said
  bool nonPersonalized = false;
  static AdAudience children() { return {true, "G", true}; }
  bool forChildren() const { return childDirected && maxContentRating == "G" && nonPersonalized; }
  // "child-directed max-rating=G non-personalized", as the simulated networks trace it.
  std::string describe() const {
    return std::string(childDirected ? "child-directed" : "not-child-directed") +
           " max-rating=" + (maxContentRating.empty() ? "unset" : maxContentRating) +
           (nonPersonalized ? " non-personalized" : " personalized");
  }
};

// No targeting: the game sends only who its ads are for.
struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
  std::vector<std::string> testDeviceIds;
  AdAudience audience;
};

// Banner sizes in density-independent units. A full-width banner takes the screen's width.
struct AdSize {
  enum class Kind { Banner, SmartBanner, MediumRectangle };
  Kind kind = Kind::Banner;
  int widthDp = 320;
  int heightDp = 50;
  bool fullWidth = false;

  static AdSize banner() { return {Kind::Banner, 320, 50, false}; }
  static AdSize smartBanner() { return {Kind::SmartBanner, 0, 50, true}; }
  static AdSize mediumRectangle() { return {Kind::MediumRectangle, 300, 250, false}; }
  friend bool operator==(const AdSize&, const AdSize&) = default;
};

// Where a banner sits on the screen; the numbers are the network's own.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

enum class ScreenOrientation { Portrait, Landscape };

struct Reward {
  std::string type;
  double amount = 0;
};

// What initialisation reports; the game ignores it.
struct InitializationStatus {
  bool ready = true;
  std::string description;
};

}  // namespace adnet
