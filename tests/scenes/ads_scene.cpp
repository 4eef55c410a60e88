/*
 * Builds the small scenes the ad tests run in and turns the simulator's trace into lists the tests
 * can compare. The JSON helpers make single objects, scene wraps them, and startScenes installs
 * the game and puts the two results at build indexes 0 and 1 before the first frame. From then on
 * requests and shown read the trace from its beginning, so their results add up over a test.
 */
#include "tests/scenes/ads_scene.h"

#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"

namespace adstest {

using nlohmann::json;

json managerObject(const json& fields) {
  json f = {{"_consentController", "AdsManager"},
            {"PackageName", "com.sweetsteps.game"},
            {"TestMode", true},
            {"SecondaryIdAndroid", "5500001"},
            {"_bannerType", "Banner"},
            {"_bannerPosition", "Bottom"},
            {"statusOfBanner", "Show"},
            {"Primary_Banner", kBanner},
            {"_customBannerPosition", "Bottom"},
            {"statusOfCustomBanner", "Hide"},
            {"Primary_Custom_Banner", kCustom},
            {"Primary_Interstitial1", kInter[0]},
            {"Primary_Interstitial2", kInter[1]},
            {"Primary_Interstitial3", kInter[2]},
            {"Primary_Rewarded", kRewarded}};
  // Fields given by the test win over the defaults: {{"_bannerPosition", "Top"}} replaces Bottom
  // and leaves the rest.
  f.update(fields);
  // _consentController names this object, which also carries the consent controller, so the two
  // strings must change together.
  return {{"name", "AdsManager"},
          {"components", json::array({{{"type", "AdsConsentController"}}, {{"type", "AdsNetwork"}, {"fields", f}}})}};
}

json appOpenObject() {
  return {{"name", "AppOpenAd"},
          {"components", json::array({{{"type", "AppOpenAdController"}, {"fields", {{"AdUnitId", kAppOpen}}}}})}};
}

json splashObject() { return {{"name", "Splash"}, {"components", json::array({{{"type", "SplashHandler"}}})}}; }

json scene(std::vector<json> objects) { return {{"objects", json(objects)}}; }

void AdsSceneTest::startScenes(const json& scene0, const json& scene1) {
  adSim();
  game::GameConfig cfg;
  cfg.contentRoot = std::string(SWEET_SOURCE_DIR) + "/content";
  cfg.prefsDir = prefsDir;
  cfg.startScene = 0;
  game::installGame(*engine, cfg);
  auto builder = [](json j, std::string name) {
    // The builder keeps its own copies, because scene 1 is built after startScenes has returned
    // and a scene can be loaded again.
    return [j = std::move(j), name = std::move(name)](eng::Engine& e) { return eng::SceneLoader(e).build(j, name); };
  };
  engine->addScene(0, "Splash", builder(scene0, "ads-test-scene-0"));
  engine->addScene(1, "AdsTestScene", builder(scene1, "ads-test-scene-1"));
  engine->frame(1.0 / 60);
}

game::AdsNetwork& AdsSceneTest::ads() {
  game::AdsNetwork* a = game::AdsNetwork::instance;
  if (!a) ADD_FAILURE() << "no ad manager";
  return *a;
}

std::vector<std::string> AdsSceneTest::requests() const {
  auto unitOf = [](const std::string& line, size_t at) {
    std::string rest = line.substr(at);
    return rest.substr(0, rest.find(' '));
  };
  std::vector<std::string> out;
  for (const std::string& t : adTrace()) {
    if (t.rfind("createBanner ", 0) == 0) {
      std::string unit = unitOf(t, 13);
      out.push_back((unit == kCustom ? "custom " : "banner ") + unit);
    } else if (t.rfind("loadInterstitial ", 0) == 0) {
      out.push_back("interstitial " + unitOf(t, 17));
    } else if (t.rfind("loadRewarded ", 0) == 0) {
      out.push_back("rewarded " + unitOf(t, 13));
    } else if (t.rfind("load ", 0) == 0) {
      // The space in the prefix keeps loadInterstitial and loadRewarded lines out. The number
      // given to unitOf is the prefix length, here 5.
      out.push_back("secondary " + unitOf(t, 5));
    }
  }
  return out;
}

std::vector<std::string> AdsSceneTest::shown() const {
  std::vector<std::string> out;
  for (const std::string& t : adTrace())
    if (t.rfind("fullScreenShown ", 0) == 0) out.push_back(t.substr(16));
  return out;
}

}  // namespace adstest
