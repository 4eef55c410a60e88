// Start-up and the loading screen: the splash sequence, the one way of changing scene, and which passes
// through the loading screen ask for an interstitial on which network.
#include "app/setting_handler.h"
#include "tests/scenes/app_shell_support.h"

namespace {

using game::LoadingScreen;
namespace scene = game::scene;

class ShellLoading : public test::ShellTest {
 protected:
  // From the menu back to the menu through the settings' Home: one pass through the loading screen.
  void passHome() {
    openSettings();
    tapSettings("Home");
    ASSERT_TRUE(runUntilScene(scene::Loading, 1));
    frames(1);
  }
};

TEST_F(ShellLoading, FirstPlayShowsThePlainMessageAsksNoAdAndLoadsTheCakeFourSecondsLater) {
  reachMenu();
  tapObject("PlayButton");
  ASSERT_TRUE(runUntilScene(scene::Loading, 1));
  frames(1);
  EXPECT_TRUE(activeAt("Loading/Message"));
  EXPECT_FALSE(activeAt("Loading/AdMessage"));
  EXPECT_EQ(LoadingScreen::count, scene::CakeBaking);
  EXPECT_EQ(LoadingScreen::instance, at("Loading")->get<LoadingScreen>());

  EXPECT_NEAR(framesUntilScene(scene::CakeBaking, 6), 241, 2) << "the loading screen waits 4 s";
  EXPECT_EQ(LoadingScreen::loadingCounter, 0);
  EXPECT_TRUE(interstitialsAsked().empty());
  EXPECT_TRUE(interstitialsShown().empty());
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// Once the cake scene has started, every pass asks; a pass back to the menu counts as well.
TEST_F(ShellLoading, PassesRotatePrimaryPrimarySecondary) {
  reachMenu();
  seconds(3);                         // every placement loaded
  LoadingScreen::AdShowCheck = true;  // what the cake scene does when it starts
  for (int pass = 0; pass < 4; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass + 1));
    passHome();
    EXPECT_TRUE(activeAt("Loading/AdMessage"));
    EXPECT_FALSE(activeAt("Loading/Message"));
    ASSERT_TRUE(runUntilScene(scene::MainMenu, 8));
    seconds(3);  // the ad closes, the used slot loads again
  }
  EXPECT_EQ(LoadingScreen::loadingCounter, 4);
  const std::vector<std::string> expected{"primary", "primary", "secondary", "primary"};
  EXPECT_EQ(interstitialsAsked(), expected);
  EXPECT_EQ(interstitialsShown(), expected);
}

// Without a network the plain message shows, but the pass still counts and the ad manager is still asked:
// an interstitial loaded before the network went shows all the same.
TEST_F(ShellLoading, OfflineShowsThePlainMessageButStillCountsAndAsks) {
  reachMenu();
  seconds(3);
  device.reachable = false;
  LoadingScreen::AdShowCheck = true;
  passHome();
  EXPECT_TRUE(activeAt("Loading/Message"));
  EXPECT_FALSE(activeAt("Loading/AdMessage"));
  ASSERT_TRUE(runUntilScene(scene::MainMenu, 8));
  EXPECT_EQ(LoadingScreen::loadingCounter, 1);
  EXPECT_EQ(interstitialsAsked(), std::vector<std::string>{"primary"});
  EXPECT_EQ(interstitialsShown(), std::vector<std::string>{"primary"});
}

// The recipe selection freezes the game (time scale 0); a recipe chosen from it still arrives.
TEST_F(ShellLoading, EnteredWithTheGameFrozenTheWaitStillEnds) {
  reachMenu();
  tapObject("RecipesButton");
  seconds(0.5f);
  ASSERT_EQ(engine->time().timeScale, 0);
  tapObject("Picture");  // the cake, page 0
  ASSERT_TRUE(runUntilScene(scene::Loading, 1));
  frames(1);
  EXPECT_EQ(engine->time().timeScale, 1);
  EXPECT_FALSE(engine->audioDevice().listenerPaused());
  EXPECT_NEAR(framesUntilScene(scene::CakeBaking), 241, 2);
}

// The menu comes 7.25 s of game time after start whether or not the app-open ad arrived; the time the
// game spends paused behind the ad (a 2 s countdown here) is no game time.
TEST_F(ShellLoading, SplashReachesTheMenuAfterSevenAndAQuarterSecondsOfGameTime) {
  for (bool adArrives : {true, false}) {
    SCOPED_TRACE(adArrives ? "with the app-open ad" : "no ad arrives");
    TearDown();
    SetUp();
    adConfig.countdownSeconds = 2;
    if (!adArrives) adConfig.profile = adsim::Profile::NoFill;
    startAt(scene::Splash);
    int all = 0;
    int gameFrames = framesUntilScene(scene::MainMenu, 12, &all) + 1;  // startAt ran the first frame
    EXPECT_NEAR(gameFrames, 435, 2);
    EXPECT_EQ(engine->time().frameCount, gameFrames);
    EXPECT_EQ(fullScreenAds(), adArrives ? std::vector<std::string>{"app-open"} : std::vector<std::string>{});
    if (adArrives) {
      EXPECT_GE(all - gameFrames, 2 * 60 - 2) << "the game stood still behind the ad";
    }
  }
}

}  // namespace
