// The whole story from the splash, scene by scene through the loading screen: Play, then every scene
// of the story in order, then home. A placeholder is left by its own button; a scene that is built is
// left as its last step would leave it (the transition protocol), since playing it is the autoplayer's
// job. Checks the one-in-three interstitial rotation across the whole run.
#include <gtest/gtest.h>

#include "ads/ad_services.h"  // the fixture holds the networks by pointer
#include "app/loading_screen.h"
#include "app/scene_index.h"
#include "tests/support/game_fixture.h"

namespace {

using game::LoadingScreen;
namespace scene = game::scene;

class ShellStory : public test::GameFixture {
 protected:
  // Leaves the current scene for `next` through the loading screen; false if it never arrived.
  bool leaveFor(int next, bool toMenu = false) {
    if (find("Placeholder"))
      tapObject(toMenu ? "PlaceholderMenu" : "PlaceholderNext");
    else
      LoadingScreen::GoThrough(*engine, next);
    if (!runUntilScene(scene::Loading, 1)) return false;
    return runUntilScene(next, 8);
  }
  int interstitialsShown(const char* unitPrefix) const {
    int n = 0;
    for (auto& t : adTrace()) n += t.rfind(std::string("fullScreenShown ") + unitPrefix, 0) == 0;
    return n;
  }
};

TEST_F(ShellStory, PlayThroughTheStoryAndHome) {
  startAt(scene::Splash);
  ASSERT_TRUE(runUntilScene(scene::MainMenu, 12));
  frames(2);
  tapObject("PlayButton");
  ASSERT_TRUE(runUntilScene(scene::Loading, 1));
  ASSERT_TRUE(runUntilScene(scene::CakeBaking, 6));
  frames(2);
  EXPECT_EQ(LoadingScreen::loadingCounter, 0) << "Play never shows an interstitial";
  LoadingScreen::AdShowCheck = true;  // the cake scene sets it when it starts (its placeholder did not)

  const int story[] = {scene::CakeBaking,         scene::MiniGamePuzzle, scene::CupCakeBaking, scene::MiniGameMatchSame,
                       scene::DonutBaking,        scene::DonutDough,     scene::DonutFrying,   scene::DonutDecor,
                       scene::MiniGameDifference, scene::MilkShake,      scene::Party};
  int passes = 0;
  for (size_t i = 0; i + 1 < std::size(story); ++i) {
    SCOPED_TRACE("leaving scene " + std::to_string(story[i]));
    ASSERT_TRUE(leaveFor(story[i + 1]));
    frames(2);
    EXPECT_EQ(LoadingScreen::loadingCounter, ++passes);
  }
  ASSERT_TRUE(leaveFor(scene::MainMenu, true));
  ++passes;
  EXPECT_EQ(LoadingScreen::loadingCounter, passes) << "a pass to the menu shows an interstitial too";
  seconds(1);
  EXPECT_EQ(interstitialsShown("Interstitial_Android"), passes / 3) << "every third pass: the secondary network";
  EXPECT_EQ(
      interstitialsShown("sim-unit/200000000") - interstitialsShown("sim-unit/2000000007"),
      passes - passes / 3);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
