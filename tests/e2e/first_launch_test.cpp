// A first launch played by hand, with the advertising drawn on screen as in the game: the consent form
// comes up over the splash and nobody answers it. No advertisement may come over it (the app-open ad's
// show fails to open and is not replaced), the splash still hands over to the menu, and presses reach
// only the form. "Disagree", tapped where a person would, is an answer: the networks start with
// non-personalised requests and the next launch finds the answer stored.
#include <gtest/gtest.h>

#include "base/scene_index.h"
#include "tests/reliability/reliability_game.h"

namespace {

namespace scene = game::scene;

class FirstLaunch : public reliability::ReliabilityGame {
 protected:
  void runSeconds(float s) {
    for (int f = 0, n = static_cast<int>(s * 60); f < n; ++f) frame();
  }
  int shownFullScreen() const { return adCalls("fullScreenShown"); }
};

TEST_F(FirstLaunch, TheFormLeftAloneKeepsEveryAdvertisementOffAndDisagreeIsKept) {
  adConfig.consent = adsim::ConsentMode::Required;
  adConfig.countdownSeconds = 5;
  start(scene::Splash, true);
  adsim::ScreenPresenter& screen = *adsOnScreen();

  runSeconds(8);  // past the show at 6.25 s and the hand-over at 7.25 s
  EXPECT_TRUE(screen.consentUp());
  EXPECT_FALSE(screen.fullScreenUp());
  EXPECT_EQ(shownFullScreen(), 0);
  EXPECT_EQ(adCalls("appOpenLoaded"), 2);
  EXPECT_EQ(adCalls("appOpenFailedToShow"), 1);
  EXPECT_EQ(engine->activeSceneIndex(), scene::MainMenu);

  // A press beside the form's buttons reaches neither the form nor the menu under it.
  tap({640, 60});
  runSeconds(1);
  EXPECT_TRUE(screen.consentUp());
  EXPECT_EQ(engine->activeSceneIndex(), scene::MainMenu);

  auto disagree = screen.consentButton(adsim::ConsentAnswer::Disagree);
  ASSERT_TRUE(disagree.has_value());
  tap(*disagree);
  runSeconds(3);
  EXPECT_FALSE(screen.consentUp());
  EXPECT_EQ(adCalls("consentAnswered disagree"), 1);
  EXPECT_EQ(shownFullScreen(), 0);  // the splash's ad went with the splash
  int requests = 0;
  for (const std::string& t : adTrace())
    if (t.rfind("loadInterstitial", 0) == 0 || t.rfind("loadRewarded", 0) == 0 || t.rfind("bannerLoadAd", 0) == 0) {
      ++requests;
      EXPECT_NE(t.find("child-directed max-rating=G non-personalized"), std::string::npos) << t;
    }
  EXPECT_GE(requests, 6);

  adsim::AdSimulation nextLaunch(adConfig);
  const adnet::ConsentInformation& stored = nextLaunch.primary().consentInformation();
  EXPECT_TRUE(stored.canRequestAds());
  EXPECT_FALSE(stored.personalizedAdsAllowed());
  EXPECT_EQ(errorsText(), "");
}

}  // namespace
