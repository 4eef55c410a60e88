#pragma once
// Scenes for the advertising tests: the ad manager objects as scene 0 carries them (with unit ids that
// name their placement, so the order of requests can be read from the trace), and a plain scene 1.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/ads_network.h"
#include "tests/support/game_fixture.h"

namespace adstest {

inline const std::string kBanner = "pub-test/banner";
inline const std::string kCustom = "pub-test/custom";
inline const std::string kInter[3] = {"pub-test/inter1", "pub-test/inter2", "pub-test/inter3"};
inline const std::string kRewarded = "pub-test/rewarded";
inline const std::string kAppOpen = "pub-test/appopen";
inline const std::string kSecInter = "Interstitial_Android";
inline const std::string kSecRewarded = "Rewarded_Android";

// The ad manager object; `fields` override its settings.
nlohmann::json managerObject(const nlohmann::json& fields = nlohmann::json::object());
nlohmann::json appOpenObject();
nlohmann::json splashObject();
nlohmann::json scene(std::vector<nlohmann::json> objects);

class AdsSceneTest : public test::GameFixture {
 protected:
  // Starts the game on `scene0` in place of the splash file; scene 1 becomes `scene1`.
  void startScenes(const nlohmann::json& scene0, const nlohmann::json& scene1 = scene({}));
  // The ad manager's start-up has requested every placement (and they have had time to load).
  void runStartUp(float seconds = 2) { this->seconds(seconds); }
  game::AdsNetwork& ads();
  // Placement requests in order: "banner <unit>", "custom <unit>", "interstitial <unit>", "rewarded <unit>",
  // "secondary <placement>".
  std::vector<std::string> requests() const;
  // Units and placements shown full screen, in order.
  std::vector<std::string> shown() const;
};

}  // namespace adstest
