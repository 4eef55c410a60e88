// The match-the-same game on its real content: lay-out, a match, a mismatch, the guards and the end.
#include <algorithm>
#include <cmath>
#include <set>

#include "app/loading_screen.h"
#include "engine/components/audio_source.h"
#include "engine/components/particle_system.h"
#include "engine/content/files.h"
#include "engine/content/scene_loader.h"
#include "tests/scenes/match_same_fixture.h"

namespace {

using test::MatchSameFixture;

bool near(eng::Vec3 a, eng::Vec3 b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f; }

class MatchSame : public MatchSameFixture {};

TEST_F(MatchSame, LaysOutFourOfSixKindsEachInAPlaceOfItsOwn) {
  startMatch();
  EXPECT_EQ(errorCount(), 0) << errorsText();
  auto kinds = tappableByTag();
  ASSERT_EQ(kinds.size(), 6u);
  for (auto& [tag, list] : kinds) EXPECT_EQ(list.size(), 4u) << tag;
  std::set<std::pair<int, int>> places;
  for (eng::SceneObject* o : laidOut()) {
    places.insert({static_cast<int>(std::lround(o->position().x)), static_cast<int>(std::lround(o->position().y))});
    EXPECT_EQ(canvasOrder(*o), game::MinigameMatching::kPanelOrder);
    EXPECT_FALSE(marked(*o));
  }
  EXPECT_EQ(places.size(), 24u);
  // The card has come and gone.
  EXPECT_FLOAT_EQ(game().instructionPanel.get()->localPosition().y, 1400);
}

TEST_F(MatchSame, FourOfAKindCountOneMatchWhileTheMatchStepRunsFourTimes) {
  startMatch();
  auto kinds = tappableByTag();
  auto four = kinds.begin()->second;
  int fireworkSounds = audio.countPlays("firework");
  for (size_t i = 0; i < four.size(); ++i) {
    tapTile(four[i]);
    EXPECT_EQ(game().counter, static_cast<int>(i) + 1);
    EXPECT_EQ(game().lowerBarObjects[i], four[i]->ref());
    EXPECT_EQ(canvasOrder(*four[i]), game::MinigameMatching::kBarOrder);
  }
  // Arrived in the bar (0.5 s): each wears its mark; then they slide together and shrink (0.5 s each).
  seconds(0.55f);
  for (eng::SceneObject* o : four) EXPECT_TRUE(marked(*o));
  seconds(1.0f);
  EXPECT_EQ(game().correctCounter, 1);
  EXPECT_TRUE(game().correctCounterCheck);
  EXPECT_EQ(game().counter, 0);
  EXPECT_EQ(audio.countPlays("firework") - fireworkSounds, 4);
  EXPECT_EQ(game().fireworks.get()->particles().size(), 4u * 40u) << "four bursts at once";
  for (eng::SceneObject* o : four) {
    EXPECT_FLOAT_EQ(o->localPosition().x, -51);
    EXPECT_FLOAT_EQ(o->localScale().y, 0);
  }
  // Everything else can be tapped again, back at the panel's order.
  for (eng::SceneObject* o : laidOut()) {
    EXPECT_TRUE(o->get<eng::Button>()->enabled());
    EXPECT_EQ(canvasOrder(*o), game::MinigameMatching::kPanelOrder);
  }
  EXPECT_EQ(tappableByTag().size(), 5u);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

TEST_F(MatchSame, ThreeAndOneOtherFlyBackToTheirOwnPlacesAndTheGroupStartsAgain) {
  startMatch();
  auto kinds = tappableByTag();
  auto it = kinds.begin();
  std::vector<eng::SceneObject*> bar(it->second.begin(), it->second.begin() + 3);
  bar.push_back(std::next(it)->second.front());
  std::vector<eng::Vec3> places;
  for (eng::SceneObject* o : bar) places.push_back(o->position());
  for (eng::SceneObject* o : bar) tapTile(o);
  seconds(0.6f);
  EXPECT_TRUE(log->contains("RESET"));
  EXPECT_EQ(audio.countPlays("wrong_soft"), 1);
  for (eng::SceneObject* o : bar) EXPECT_FALSE(marked(*o)) << "the mark goes as they fly back";
  seconds(0.6f);
  for (size_t i = 0; i < bar.size(); ++i) {
    EXPECT_TRUE(near(bar[i]->position(), places[i])) << bar[i]->tag();
    EXPECT_TRUE(near(home(*bar[i]), places[i]));
    EXPECT_EQ(canvasOrder(*bar[i]), game::MinigameMatching::kPanelOrder);
  }
  EXPECT_EQ(game().counter, 0);
  EXPECT_EQ(game().correctCounter, 0);
  EXPECT_EQ(tappableByTag().size(), 6u);
  // The next group starts from the first bar place.
  tapTile(bar[0]);
  seconds(0.6f);
  EXPECT_EQ(game().counter, 1);
  EXPECT_FLOAT_EQ(bar[0]->localPosition().x, -304);
  EXPECT_FLOAT_EQ(bar[0]->localPosition().y, -501);
}

// An object in the bar cannot be tapped again, and while the bar is judged no other object can be.
TEST_F(MatchSame, TapsOnABarObjectOrWhileTheBarIsJudgedDoNothing) {
  startMatch();
  auto kinds = tappableByTag();
  auto four = kinds.begin()->second;
  eng::SceneObject* other = std::next(kinds.begin())->second.front();
  eng::Vec3 otherPlace = other->position();
  tapTile(four[0]);
  seconds(0.6f);
  tapTile(four[0]);  // in the bar now
  EXPECT_EQ(game().counter, 1);
  for (int i = 1; i < 4; ++i) tapTile(four[i]);
  EXPECT_EQ(game().counter, 4);
  for (eng::SceneObject* o : laidOut()) EXPECT_FALSE(o->get<eng::Button>()->enabled());
  tapTile(other);  // while the fourth flies in
  seconds(0.5f);
  tapTile(other);  // while the four slide together
  EXPECT_EQ(game().counter, 4);
  EXPECT_TRUE(near(other->position(), otherPlace));
  seconds(1.0f);
  EXPECT_EQ(game().correctCounter, 1);
  EXPECT_EQ(game().counter, 0);
}

// The jingle follows every counted match by 0.5 s; the panels leave and the level is complete only
// after the sixth, and its tap leads to the donut through the loading screen.
TEST_F(MatchSame, JingleAfterEveryMatchPanelsOnlyAfterTheSixth) {
  startMatch();
  for (int match = 1; match <= 6; ++match) {
    auto four = tappableByTag().begin()->second;
    for (eng::SceneObject* o : four) tapTile(o);
    seconds(1.55f);  // in the bar, slid, shrunk: counted now
    EXPECT_EQ(game().correctCounter, match);
    EXPECT_EQ(audio.countPlays("success_jingle"), match - 1) << "not before 0.5 s";
    seconds(0.55f);
    EXPECT_EQ(audio.countPlays("success_jingle"), match);
    if (match < 6) {
      EXPECT_FLOAT_EQ(game().mainPanel.get()->localPosition().y, 70);
      EXPECT_FALSE(game().levelCompletePanel.get()->activeSelf());
    }
  }
  seconds(0.6f);
  EXPECT_FLOAT_EQ(game().mainPanel.get()->localPosition().y, 1400);
  EXPECT_FLOAT_EQ(game().lowerPanel.get()->localPosition().y, -1400);
  ASSERT_TRUE(game().levelCompletePanel.get()->activeInHierarchy());
  int clicks = audio.countPlays("button_click");
  press(screenOf(*find("Dim")));
  frames(1);
  release(screenOf(*find("Dim")));
  press(screenOf(*find("Dim")));
  release(screenOf(*find("Dim")));  // a second tap in the same frame: the scene has not gone yet
  frames(1);
  EXPECT_EQ(audio.countPlays("button_click") - clicks, 1);
  EXPECT_EQ(game::LoadingScreen::count, 5);
  EXPECT_TRUE(runUntilScene(5, 10));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// The game's own tune instead of the background music; the settings' music switch reaches it, and the
// background music comes back when the game is left.
TEST_F(MatchSame, OwnTuneReplacesTheMusicAndFollowsTheMusicSwitch) {
  startAt(0);
  ASSERT_TRUE(runUntilScene(1, 30));
  eng::AudioSource* bg = find("BackgroundMusic")->get<eng::AudioSource>();
  ASSERT_TRUE(bg->isPlaying());
  engine->loadScene(11);
  ASSERT_TRUE(runUntilScene(11));
  frames(2);
  eng::AudioSource* own = game().bgSound.get();
  float ownVolume = own->volume;
  EXPECT_TRUE(own->isPlaying());
  EXPECT_EQ(audio.countPlays("minigame_start"), 1);
  EXPECT_FLOAT_EQ(bg->volume, 0);
  auto tapPath = [this](const char* path) { tap(screenOf(*engine->findByName("Settings")->findPath(path))); };
  tapPath("SettingsButton");
  seconds(0.3f);
  tapPath("Panel/Board/MusicOn");  // music off
  EXPECT_FLOAT_EQ(own->volume, 0);
  tapPath("Panel/Board/MusicOff");  // music on again: still only this game's tune
  EXPECT_FLOAT_EQ(own->volume, ownVolume);
  EXPECT_FLOAT_EQ(bg->volume, 0);
  tapPath("Panel/Board/Close");
  seconds(3.5f);
  for (int match = 0; match < 6; ++match) matchOneKind();
  seconds(1);
  tapObject("Dim");  // the scene (and its tune) has gone after this frame; the music player stays
  EXPECT_FLOAT_EQ(bg->volume, 1);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

TEST_F(MatchSame, TwoGamesInARowChooseKindsAndPlacesAfresh) {
  auto layout = [] {
    std::vector<std::pair<std::string, std::pair<long, long>>> l;
    for (eng::SceneObject* o : laidOut())
      l.push_back({o->tag(), {std::lround(o->position().x), std::lround(o->position().y)}});
    std::sort(l.begin(), l.end());
    return l;
  };
  startMatch();
  auto first = layout();
  engine->loadScene(11);
  frames(2);
  ASSERT_TRUE(runUntilScene(11));
  auto second = layout();
  EXPECT_EQ(second.size(), 24u);
  EXPECT_NE(first, second);
}

// Scene files the game cannot lay out: the game says so and lays nothing out, and the card stays away.
TEST_F(MatchSame, MissingTemplatesOrPlacesLogTheErrorAndLayOutNothing) {
  for (const char* field : {"objectCollection", "spawnPoints"}) {
    SCOPED_TRACE(field);
    TearDown();
    SetUp();
    startWithField(field, nlohmann::json::array());
    ASSERT_TRUE(runUntilScene(11));
    seconds(1);
    EXPECT_EQ(errorCount(), 1) << errorsText();
    EXPECT_TRUE(log->contains("Object collection or spawn points are not defined!"));
    EXPECT_TRUE(laidOut().empty());
    EXPECT_FLOAT_EQ(game().instructionPanel.get()->localPosition().y, 1400);
  }
}

// Counts the scene cannot hold (once: a hundred thousand copies of each kind, or two thousand million, made
// the layout never end): refused at load, and the game lays out what its places hold.
TEST_F(MatchSame, CountsBeyondWhatTheSceneHoldsAreRefusedAndTheGameGoesOn) {
  struct Case {
    const char* field;
    nlohmann::json value;
    const char* message;
  };
  const Case cases[] = {
      {"objectsToSpawnPerType", 30, "need more places than the 24 spawnPoints"},
      {"objectsToSpawnPerType", 100000, "must be a whole number from 0 to 20000"},
      {"objectsToSpawnPerType", 2000000000, "must be a whole number from 0 to 20000"},
      {"objectsToSelect", -3, "must be a whole number from 0 to 20000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value.dump());
    TearDown();
    SetUp();
    startWithField(c.field, c.value);
    ASSERT_TRUE(runUntilScene(11));
    seconds(1);
    EXPECT_EQ(errorCount(), 2) << errorsText();  // and that the scene was built with an error
    EXPECT_TRUE(log->contains(c.message) && log->contains(c.field)) << errorsText();
    EXPECT_LE(laidOut().size(), 24u);
  }
}

}  // namespace
