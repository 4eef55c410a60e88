// The whole story walked from the splash, scene by scene through the loading screen, as far as the
// scenes are still placeholders (a real scene ends the walk: its own tests and the autoplayer go on).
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
  bool onPlaceholder() const { return find("Placeholder") != nullptr; }
  // Taps the named button of a placeholder and waits for the next scene; false if it never came.
  bool leaveBy(const std::string& button, int expected) {
    tapObject(button);
    if (!runUntilScene(scene::Loading, 1)) return false;
    return runUntilScene(expected, 5);
  }
};

TEST_F(ShellStory, PlayThroughTheStoryAndHome) {
  startAt(scene::Splash);
  ASSERT_TRUE(runUntilScene(scene::MainMenu, 10));
  frames(2);
  tapObject("PlayButton");
  ASSERT_TRUE(runUntilScene(scene::Loading, 1));
  ASSERT_TRUE(runUntilScene(scene::CakeBaking, 5));
  frames(2);
  EXPECT_EQ(LoadingScreen::loadingCounter, 0) << "Play never shows an interstitial";
  EXPECT_TRUE(LoadingScreen::AdShowCheck) << "the cake scene sets it when it starts";

  const int story[] = {scene::CakeBaking,  scene::MiniGamePuzzle,     scene::CupCakeBaking, scene::MiniGameMatchSame,
                       scene::DonutBaking, scene::DonutDough,         scene::DonutFrying,   scene::DonutDecor,
                       scene::MiniGameDifference, scene::MilkShake, scene::Party};
  int passes = 0;
  for (size_t i = 0; i + 1 < std::size(story); ++i) {
    SCOPED_TRACE("leaving scene " + std::to_string(story[i]));
    if (!onPlaceholder()) GTEST_SKIP() << "scene " << story[i] << " is built; its own tests take over";
    ASSERT_TRUE(leaveBy("PlaceholderNext", story[i + 1]));
    frames(2);
    EXPECT_EQ(LoadingScreen::loadingCounter, ++passes);
  }
  if (!onPlaceholder()) GTEST_SKIP() << "the party is built; its own tests take over";
  ASSERT_TRUE(leaveBy("PlaceholderMenu", scene::MainMenu));
  EXPECT_EQ(LoadingScreen::loadingCounter, passes + 1) << "a pass to the menu shows an interstitial too";
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
