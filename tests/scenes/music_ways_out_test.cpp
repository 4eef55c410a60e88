// Every way out of the scenes that play a tune of their own (the three minigames and the party) gives
// the game's music back: on the loading screen that follows, the scene's tune has stopped and the game's
// music plays at its tune's level (the kitchen tune quieter than the menu's), never at full volume.
#include <map>
#include <string>

#include "base/bg_sound_controller.h"
#include "base/scene_index.h"
#include "base/story.h"
#include "engine/components/audio_source.h"
#include "engine/components/ui_elements.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_play.h"

namespace {

namespace scene = game::scene;

struct WayOut {
  int index;
  const char* name;
  const char* way;  // "next": the scene played to its end; "home": the settings panel's home button; or the
                    // operation of the button tapped
};
void PrintTo(const WayOut& w, std::ostream* out) { *out << w.name; }

class WaysOut : public test::GameFixture, public ::testing::WithParamInterface<WayOut> {
 protected:
  eng::SceneObject* buttonWith(const std::string& method) const {
    eng::SceneObject* found = nullptr;
    engine->forEachObject([&](eng::SceneObject& o) {
      auto* b = o.activeInHierarchy() ? o.get<eng::Button>() : nullptr;
      if (!found && b && b->method == method && test::ScenePlay::tappable(b)) found = &o;
    });
    return found;
  }
  void tapOn(const eng::SceneObject& o) {
    tap(screenOf(o));
    frames(2);
  }
};

TEST_P(WaysOut, GiveTheGamesMusicBackAtItsLevel) {
  const WayOut w = GetParam();
  // The story comes to these scenes from a recipe: the kitchen tune is the game's music then.
  startAt(scene::Splash);  // where the game's music begins
  ASSERT_TRUE(runUntilScene(scene::MainMenu, 15));
  game::goThrough(*engine, scene::CakeBaking);
  ASSERT_TRUE(runUntilScene(scene::CakeBaking, 10));
  frames(10);
  eng::SceneObject* player = find(game::BgSoundController::kObjectName);
  ASSERT_NE(player, nullptr);
  auto* music = player->get<eng::AudioSource>();
  ASSERT_EQ(music->clip, "music_kitchen");
  const float level = music->volume;
  game::goThrough(*engine, w.index);
  ASSERT_TRUE(runUntilScene(w.index, 10));
  frames(120);
  ASSERT_FLOAT_EQ(music->volume, 0) << "the scene's tune plays instead";

  test::ScenePlay play(*engine, [this] { frames(1); });
  const std::string way = w.way;
  if (way == "next") {
    ASSERT_TRUE(play.playUntil([&] { return engine->activeSceneIndex() != w.index; }, 120));
  } else if (way == "home") {
    tapOn(*find("SettingsButton"));
    frames(20);
    tapOn(*find("Home"));
  } else {
    ASSERT_TRUE(runUntil([&] { return buttonWith(way) != nullptr; }, 20)) << "no button for " << way;
    tapOn(*buttonWith(way));
  }
  ASSERT_TRUE(runUntil([&] { return engine->activeSceneIndex() == scene::Loading && !engine->loadPending(); }, 10));
  frames(30);
  EXPECT_EQ(music->clip, "music_kitchen");
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->volume, level) << "the game's music at its level";
  // The scene's tune has stopped: as many stops as plays of every tune but the game's.
  std::map<std::string, int> playing;
  for (const auto& e : audio.events)
    if (e.clip.find("music") != std::string::npos && e.clip != "music_kitchen" && e.clip != "music_menu")
      playing[e.clip] += e.kind == eng::RecordingAudioDevice::Event::Play ? 1 : -1;
  for (const auto& [tune, left] : playing) EXPECT_EQ(left, 0) << tune << " still plays";
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(EveryWay, WaysOut,
                         ::testing::Values(WayOut{scene::MiniGamePuzzle, "puzzle_finished", "next"},
                                           WayOut{scene::MiniGamePuzzle, "puzzle_home", "home"},
                                           WayOut{scene::MiniGameMatchSame, "match_same_finished", "next"},
                                           WayOut{scene::MiniGameMatchSame, "match_same_home", "home"},
                                           WayOut{scene::MiniGameDifference, "find_difference_finished", "next"},
                                           WayOut{scene::MiniGameDifference, "find_difference_home", "home"},
                                           WayOut{scene::Party, "party_replay", "OnClick_Replay"},
                                           WayOut{scene::Party, "party_home", "OnClick_MainMenu"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
