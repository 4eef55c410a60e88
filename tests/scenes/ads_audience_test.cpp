// Every ad request of the game says it comes from a child-directed service and accepts only ads for
// general audiences: from the splash (app-open, interstitials, rewarded, both networks) into the cake
// (its banner).
#include <gtest/gtest.h>

#include "base/scene_index.h"
#include "tests/support/game_fixture.h"

namespace {

class AdAudience : public test::GameFixture {};

TEST_F(AdAudience, EveryRequestOfTheStoryIsChildDirectedForGeneralAudiences) {
  startAt(game::scene::Splash);
  ASSERT_TRUE(runUntilScene(game::scene::MainMenu, 15));
  tapObject("PlayButton");
  ASSERT_TRUE(runUntilScene(game::scene::CakeBaking, 8));
  seconds(2);
  int requests = 0;
  for (const std::string& t : adTrace()) {
    bool request = t.rfind("load", 0) == 0 || t.rfind("bannerLoadAd", 0) == 0;
    if (!request || t.rfind("loadConsentForm", 0) == 0) continue;
    ++requests;
    EXPECT_NE(t.find("child-directed max-rating=G"), std::string::npos) << t;
    EXPECT_EQ(t.find("not-child-directed"), std::string::npos) << t;
  }
  EXPECT_GE(requests, 6);  // app-open, three interstitials, rewarded, the secondary's two, banners
  EXPECT_EQ(adCalls("interstitialFailedToLoad"), 0);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
