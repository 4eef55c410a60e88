// The whole story played by the autoplayer from a first launch, through pointer events only: splash,
// menu, Play, every recipe and minigame in the story's order, the party, and back to the cake by its
// replay button. Checks the order of the scenes, the one-in-three interstitial rotation of the passes
// through the loading screen, and that the party shows exactly what the autoplayer chose on the way.
// The clumsy player (misses, early releases, a coarse finger) must get through as well, whatever the
// seed, with no press lost.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/loading_screen.h"
#include "base/scene_index.h"
#include "engine/components/sprite_renderer.h"
#include "engine/render/sprite_catalog.h"
#include "tests/reliability/reliability_game.h"

namespace {

using game::LoadingScreen;
namespace scene = game::scene;

// The whole story is about ten minutes of game time played carefully; clumsy play takes longer.
constexpr float kStorySeconds = 1800;

class Story : public reliability::ReliabilityGame {
 protected:
  // Plays from the splash until the party's replay has brought the cake back, keeping what the
  // autoplayer had chosen when it left each scene (an option's operation name can recur in a later scene).
  bool playTheStory() {
    start(scene::Splash);
    size_t seen = 0;
    return autoplayUntil(
        [&] {
          if (entered.size() != seen) {
            if (seen > 0) choicesLeaving[entered[seen - 1]] = autoplayer().choices();
            seen = entered.size();
            if (entered.back() == scene::Party) lookAtTheParty();
          }
          return entriesOf(scene::Party) == 1 && entered.back() == scene::CakeBaking && !engine->loadPending();
        },
        kStorySeconds);
  }

  // The story's scenes from Play on, without the loading screens between them.
  std::vector<int> storyScenes() const {
    std::vector<int> s;
    bool played = false;
    for (int i : entered) {
      played = played || i == scene::CakeBaking;
      if (played && i != scene::Loading) s.push_back(i);
    }
    return s;
  }

  // "Root/Child/..." below an active root, even when inactive.
  eng::SceneObject* at(const std::string& path) const {
    size_t slash = path.find('/');
    eng::SceneObject* root = engine->findByName(path.substr(0, slash));
    return root && slash != std::string::npos ? root->findPath(path.substr(slash + 1)) : root;
  }
  // What the party shows, by layer: the index of the active variant, or the variant number of a sprite.
  void lookAtTheParty() {
    auto activeOf = [&](const std::string& prefix, int count) {
      int shown = -1;
      for (int i = 0; i < count; ++i)
        if (eng::SceneObject* o = at(prefix + std::to_string(i)); o && o->activeInHierarchy())
          shown = shown < 0 ? i : 99;  // 99: more than one
      return shown;
    };
    auto spriteOf = [&](const std::string& path) {
      eng::SceneObject* o = at(path);
      auto* s = o ? o->get<eng::SpriteRenderer>() : nullptr;
      const eng::SpriteInfo* info = s ? engine->sprites().info(s->sprite) : nullptr;
      return info ? info->name.back() - '0' : -1;
    };
    party["cake"] = activeOf("CakeStand/Shape", 3);
    party["cake cream"] = activeOf("CakeStand/Cream", 3);
    party["cake topping"] = activeOf("CakeStand/Topping", 3);
    party["cupcake case"] = spriteOf("CupCake/Sheet");
    party["cupcake cream"] = spriteOf("CupCake/Cream");
    party["cupcake topping"] = spriteOf("CupCake/Sprinkle");
    party["donut cream"] = spriteOf("DonutPlate/Donut/Cream");
    party["donut nuts"] = spriteOf("DonutPlate/Donut/Nuts");
    party["donut sprinkles"] = spriteOf("DonutPlate/Donut/Sprinkles");
    party["milkshake"] = at("Glass/ShakeStrawberry")->activeSelf() ? 0 : at("Glass/ShakeBanana")->activeSelf() ? 1 : -1;
    party["straw"] = spriteOf("Glass/Straw");
    party["shake cream"] = spriteOf("Glass/Cream");
    party["sticker"] = spriteOf("Glass/Sticker");
  }

  int chosen(int sceneIndex, const char* operation) const {
    auto s = choicesLeaving.find(sceneIndex);
    if (s == choicesLeaving.end()) return -1;
    auto c = s->second.find(operation);
    return c == s->second.end() ? -1 : c->second;
  }

  std::map<int, std::map<std::string, int>> choicesLeaving;
  std::map<std::string, int> party;
};

TEST_F(Story, TheAutoplayerPlaysTheWholeStoryFromAFirstLaunchToThePartyAndBack) {
  ASSERT_TRUE(playTheStory()) << "stuck in scene " << engine->activeSceneIndex() << " after "
                              << autoplayer().lastAction() << "; scenes: " << enteredText();

  // Played straight through; find the difference comes twice, once for each of its pictures.
  const std::vector<int> order{scene::CakeBaking,         scene::MiniGamePuzzle, scene::CupCakeBaking,
                               scene::MiniGameMatchSame,  scene::DonutBaking,    scene::DonutDough,
                               scene::DonutFrying,        scene::DonutDecor,     scene::MiniGameDifference,
                               scene::MiniGameDifference, scene::MilkShake,      scene::Party,
                               scene::CakeBaking};
  EXPECT_EQ(storyScenes(), order) << "scenes: " << enteredText();

  // Play showed no interstitial; each of the twelve passes after it asked for one, the primary network
  // twice and then the secondary.
  EXPECT_EQ(LoadingScreen::loadingCounter, 12);
  for (int pass = 1; pass <= 12; ++pass) {
    std::string line = "loading screen: interstitial pass " + std::to_string(pass) +
                       (pass % 3 == 0 ? " (secondary network)" : " (primary network)");
    EXPECT_EQ(log->countContaining(line), 1) << line;
  }
  // ...and each came on screen: P a primary interstitial unit, S the secondary network's placement.
  std::string shown;
  for (const std::string& t : adTrace())
    if (t == "fullScreenShown Interstitial_Android")
      shown += 'S';
    else if (t.rfind("fullScreenShown sim-unit/200000000", 0) == 0 && t.back() >= '3' && t.back() <= '5')
      shown += 'P';
  EXPECT_EQ(shown, "PPSPPSPPSPPS");

  // The party as the autoplayer decorated each dessert (the fruit: 1 strawberry, which is glass 0).
  const std::map<std::string, int> made{{"cake", chosen(scene::CakeBaking, "OnClick_CakeOption")},
                                        {"cake cream", chosen(scene::CakeBaking, "OnClick_CakeCream")},
                                        {"cake topping", chosen(scene::CakeBaking, "OnClick_CakeDecor")},
                                        {"cupcake case", chosen(scene::CupCakeBaking, "OnClick_CupCakeSheet")},
                                        {"cupcake cream", chosen(scene::CupCakeBaking, "OnClick_CupCakeCream")},
                                        {"cupcake topping", chosen(scene::CupCakeBaking, "OnClick_CupCakeDecor")},
                                        {"donut cream", chosen(scene::DonutDecor, "OnClick_Cream")},
                                        {"donut nuts", chosen(scene::DonutDecor, "OnClick_Nuts")},
                                        {"donut sprinkles", chosen(scene::DonutDecor, "OnClick_Sprinkles")},
                                        {"milkshake", chosen(scene::MilkShake, "OnClick_Fruit") == 1 ? 0 : 1},
                                        {"straw", chosen(scene::MilkShake, "OnClick_Straw")},
                                        {"shake cream", chosen(scene::MilkShake, "OnClick_Cream")},
                                        {"sticker", chosen(scene::MilkShake, "OnClick_Sticker")}};
  EXPECT_EQ(party, made);
  EXPECT_EQ(errorsText(), "");
  RecordProperty("longestQuietSeconds", std::to_string(longestQuiet));
}

// A scene that can never be finished (the bowl's collider moved far above it: every pour misses and the
// milk goes back to its shelf, again and again) fails the story within a minute of game time, naming the
// scene and the step it waits on, instead of playing on to the story's time limit.
TEST_F(Story, AStoryGoingRoundInALoopFailsSoonNamingTheSceneAndItsStep) {
  startAt(scene::CakeBaking, [](nlohmann::json& file) {
    for (auto& o : file["objects"])
      if (o.value("name", "") == "Bowl")
        for (auto& c : o["components"])
          if (c.value("type", "") == "BoxCollider") c["offset"] = {0, 40};
  });
  ::testing::TestPartResultArray failures;
  bool done;
  long long before = engine->time().frameCount;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    done = autoplayUntil([] { return false; }, kStorySeconds);
  }
  EXPECT_FALSE(done);
  EXPECT_LT(engine->time().frameCount - before, 90 * 60) << "it played on";
  ASSERT_EQ(failures.size(), 1);
  const std::string why = failures.GetTestPartResult(0).message();
  EXPECT_NE(why.find("\"CakeBaking\" (3) made no progress"), std::string::npos) << why;
  EXPECT_NE(why.find("drag Milk"), std::string::npos) << why;
}

class ClumsyStory : public Story, public ::testing::WithParamInterface<int> {};

TEST_P(ClumsyStory, CompletesWhateverTheSeed) {
  playerOptions = {true, static_cast<uint64_t>(GetParam()), 20};
  ASSERT_TRUE(playTheStory()) << "seed " << GetParam() << ": stuck in scene " << engine->activeSceneIndex() << " after "
                              << autoplayer().lastAction() << "; scenes: " << enteredText();
  EXPECT_EQ(entriesOf(scene::MiniGameDifference), 2);
  // Its finger lands up to a third of a unit off every mark: each press still reaches what it meant.
  EXPECT_EQ(autoplayer().lostPresses(), 0) << "seed " << GetParam();
  EXPECT_EQ(errorsText(), "");
  RecordProperty("longestQuietSeconds", std::to_string(longestQuiet));
}

// Ten seeds; the sanitizer build (many times slower) plays two of them.
#if defined(__SANITIZE_ADDRESS__)
INSTANTIATE_TEST_SUITE_P(Seeds, ClumsyStory, ::testing::Range(1, 3));
#else
INSTANTIATE_TEST_SUITE_P(Seeds, ClumsyStory, ::testing::Range(1, 11));
#endif

}  // namespace
