// The cupcake's own steps: the counters and guards that let one tag serve two eggs and one spoon two
// trips, the wrappers that can be torn off once, the three cups filled in order, the mixer's vibration
// under the settings panel, the final choices the party reads, the locks, a run with sound off, and a
// damaged copy of the scene whose options and pictures do not agree.
// Driven through pointer events (the autoplayer and the fixture's own) on the real scene.
#include <algorithm>

#include "ads/rewarded_handler.h"
#include "app/setting_handler.h"
#include "base/sound_manager.h"
#include "tests/scenes/cupcake_fixture.h"
#include "tests/support/scene_json.h"

namespace {

using test::CupcakeFixture;

class CupcakeSteps : public CupcakeFixture {
 protected:
  void tapNamed(const char* name) {
    eng::SceneObject* o = find(name);
    ASSERT_NE(o, nullptr) << name;
    tap(screenOf(*o));
    frames(2);
  }
};

TEST_F(CupcakeSteps, TheEggCounterGoesZeroOneTwoAndTheSecondEggReachesItsOwnStep) {
  startCupcake();
  ASSERT_TRUE(playUntil([&] { return draggable(cupcake().egg1); }));
  EXPECT_EQ(cupcake().eggCounter, 0);
  EXPECT_FALSE(draggable(cupcake().egg2));

  ASSERT_TRUE(player->act());  // the first egg onto the bowl: Egg1Collision
  EXPECT_FALSE(shown(cupcake().egg1Indicator));
  seconds(2);  // cracking: the counter waits, and so does the second egg
  EXPECT_EQ(cupcake().eggCounter, 0);
  EXPECT_FALSE(draggable(cupcake().egg2));

  // The second egg becomes draggable in the same completion that sets the counter to 1.
  ASSERT_TRUE(runUntil([&] { return draggable(cupcake().egg2); }, 5));
  EXPECT_EQ(cupcake().eggCounter, 1);
  EXPECT_TRUE(shown(cupcake().egg2Indicator));
  EXPECT_TRUE(shown(cupcake().bowlEgg1));
  EXPECT_FALSE(shown(cupcake().brokenEggSprite1));

  ASSERT_TRUE(player->act());  // the second egg: by the guard, Egg2Collision
  ASSERT_TRUE(runUntil([&] { return cupcake().eggCounter == 2; }, 5));
  EXPECT_TRUE(shown(cupcake().bowlEgg2));
  EXPECT_FALSE(shown(cupcake().brokenEggSprite2));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

TEST_F(CupcakeSteps, AWrapperComesOffOnceAndTheSugarWrapperKeepsItsCollider) {
  startCupcake();
  const int cuts = audio.countPlays("unwrap");
  tapObject(cupcake().milkCover.button);
  EXPECT_EQ(audio.countPlays("unwrap"), cuts + 1);
  EXPECT_FALSE(tapOn(cupcake().milkCover.button));
  EXPECT_FALSE(boxOn(cupcake().milkCover.button));
  seconds(1);
  eng::Vec3 torn = of(cupcake().milkCover.button)->position();
  tap(engine->worldToScreen({torn.x, torn.y}));
  frames(30);
  EXPECT_EQ(audio.countPlays("unwrap"), cuts + 1);
  EXPECT_EQ(of(cupcake().milkCover.button)->position(), torn);

  // The sugar wrapper cannot be tapped before its turn; at its turn only its tap button goes.
  EXPECT_FALSE(tapOn(cupcake().sugarCover));
  ASSERT_TRUE(playUntil([&] { return shown(cupcake().sugarCoverIndicator); }));
  EXPECT_TRUE(tapOn(cupcake().sugarCover));
  ASSERT_TRUE(player->act());
  EXPECT_FALSE(tapOn(cupcake().sugarCover));
  EXPECT_TRUE(boxOn(cupcake().sugarCover));
  const int afterSugar = audio.countPlays("unwrap");
  seconds(1);
  ASSERT_TRUE(draggable(cupcake().sugar));
  eng::Vec3 cover = of(cupcake().sugarCover)->position();
  tap(engine->worldToScreen({cover.x, cover.y}));
  frames(30);
  EXPECT_EQ(audio.countPlays("unwrap"), afterSugar);
  EXPECT_EQ(of(cupcake().sugarCover)->position(), cover);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

TEST_F(CupcakeSteps, TheFullSpoonLetGoShortOfTheTrayComesBackWithItsHint) {
  startCupcake();
  ASSERT_TRUE(playUntil([&] { return draggable(cupcake().spoon); }));
  EXPECT_EQ(cupcake().spoonCounter, 0);
  ASSERT_TRUE(player->act());  // into the bowl: it fills
  ASSERT_TRUE(runUntil([&] { return cupcake().spoonCounter == 1; }, 5));
  EXPECT_TRUE(draggable(cupcake().spoon));
  EXPECT_TRUE(shown(cupcake().spoonIndicator2));
  EXPECT_TRUE(shown(cupcake().spoonBatter));

  // Away from the tray, then back over the bowl (the full spoon takes no second spoonful).
  for (eng::Vec2 away : {eng::Vec2{0, 3}, eng::Vec2{3.19f, -1.9f}}) {
    dragTo(cupcake().spoon, away);
    frames(1);
    eng::Vec3 p = of(cupcake().spoon)->position();
    EXPECT_NEAR(p.x, 3.77f, 1e-4f);
    EXPECT_NEAR(p.y, 1.74f, 1e-4f);
    EXPECT_TRUE(shown(cupcake().spoonIndicator2));
    EXPECT_TRUE(draggable(cupcake().spoon));
    EXPECT_EQ(cupcake().spoonCounter, 1);
  }
  EXPECT_FALSE(shown(cupcake().spoonIndicator1));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

TEST_F(CupcakeSteps, TheCupsFillInOrderAndTheRestOfTheTrayOnlyAfterTheThird) {
  startCupcake();
  ASSERT_TRUE(playUntil([&] { return cupcake().spoonCounter == 1 && draggable(cupcake().spoon); }));
  const int pours = audio.countPlays("pour_batter");
  ASSERT_TRUE(player->act());  // the full spoon onto the tray
  std::vector<eng::ObjectRef> cups{cupcake().batter1, cupcake().batter2, cupcake().batter3};
  for (eng::ObjectRef b : cupcake().CupCakeBatterNew) cups.push_back(b);
  // The first frame each cup starts to fill and the first frame it is full.
  std::vector<int> started(cups.size(), -1), full(cups.size(), -1);
  for (int f = 0; f < 60 * 12; ++f) {
    frames(1);
    for (size_t c = 0; c < cups.size(); ++c) {
      if (started[c] < 0 && alphaOf(cups[c]) > 0) started[c] = f;
      if (full[c] < 0 && alphaOf(cups[c]) >= 1) full[c] = f;
    }
  }
  ASSERT_TRUE(std::none_of(full.begin(), full.end(), [](int f) { return f < 0; }));
  EXPECT_GE(started[1], full[0]);
  EXPECT_GE(started[2], full[1]);
  for (size_t c = 3; c < cups.size(); ++c) EXPECT_GE(started[c], full[2]) << "cup " << c;
  EXPECT_EQ(audio.countPlays("pour_batter"), pours + 3);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

TEST_F(CupcakeSteps, TheMixerVibratesExceptUnderTheSettingsPanel) {
  startCupcake();
  ASSERT_TRUE(playUntil([&] { return tapOn(cupcake().blenderButton.button); }));
  EXPECT_EQ(device.vibrations, 0);
  ASSERT_TRUE(player->act());  // the mixer runs
  ASSERT_TRUE(cupcake().vibration.vibrationCheck);
  int before = device.vibrations;
  frames(30);
  EXPECT_EQ(device.vibrations, before + 30);
  tapNamed("SettingsButton");
  ASSERT_TRUE(game::SettingHandler::inputLocked());
  int held = device.vibrations;
  seconds(3);  // the game stands still and nothing vibrates
  EXPECT_EQ(device.vibrations, held);
  EXPECT_TRUE(cupcake().vibration.vibrationCheck);
  tapNamed("Close");
  int resumed = device.vibrations;
  frames(30);
  EXPECT_EQ(device.vibrations, resumed + 30);
  // The mixer stops 5.1 s of game time after the tap, and its sound lasts as long as it runs.
  eng::AudioSource* sound = cupcake().blenderSound.get();
  ASSERT_TRUE(sound && sound->isPlaying());
  ASSERT_TRUE(runUntil([&] { return !cupcake().vibration.vibrationCheck || !sound->isPlaying(); }, 6));
  EXPECT_FALSE(cupcake().vibration.vibrationCheck) << "the mixer went on in silence";
  int after = device.vibrations;
  frames(60);
  EXPECT_EQ(device.vibrations, after);
}

TEST_F(CupcakeSteps, TheFinalChoicesHoldWhatWasChosenAfterTheSceneHasGone) {
  startCupcake();
  auto tappable = [&](int layer, int i) {
    return test::ScenePlay::tappable(options(layer)[static_cast<size_t>(i)].get());
  };
  auto choose = [&](int layer, int i) {
    tap(screenOf(options(layer)[static_cast<size_t>(i)]->object()));
    frames(2);
  };
  ASSERT_TRUE(playUntil([&] { return tappable(0, 1); }));
  choose(0, 1);
  choose(0, 0);  // a second thought: option 1 is free again, option 0 is the choice
  EXPECT_EQ(game::cupCakeBakingScene::finalSheetNumber, 0);
  EXPECT_TRUE(tappable(0, 1));
  EXPECT_FALSE(tappable(0, 0));
  tapObject(cupcake().decoration.nextButton);
  ASSERT_TRUE(runUntil([&] { return tappable(1, 1); }, 5));
  choose(1, 1);
  EXPECT_EQ(game::cupCakeBakingScene::finalCreamNumber, 1);
  tapObject(cupcake().decoration.nextButton);
  ASSERT_TRUE(runUntil([&] { return tappable(2, 0); }, 5));
  choose(2, 0);
  EXPECT_EQ(game::cupCakeBakingScene::finalSprinkleNumber, 0);
  EXPECT_TRUE(shown(cupcake().cupCakeCream));
  EXPECT_TRUE(shown(cupcake().cupCakeDecor));

  ASSERT_TRUE(playUntil([&] { return engine->activeSceneIndex() == 11; }, 30));
  EXPECT_EQ(game::cupCakeBakingScene::instance, nullptr);
  EXPECT_EQ(game::cupCakeBakingScene::finalSheetNumber, 0);
  EXPECT_EQ(game::cupCakeBakingScene::finalCreamNumber, 1);
  EXPECT_EQ(game::cupCakeBakingScene::finalSprinkleNumber, 0);
}

TEST_F(CupcakeSteps, AnUnlockedOptionStaysOpenAndTheOthersStayLocked) {
  storeBeforeStart("LockCupCake1", 1);
  startCupcake();
  eng::SceneObject* rewarded = find("Rewarded");
  ASSERT_NE(rewarded, nullptr);
  auto* handler = rewarded->get<game::RewardedHandlerCupCakeScene>();
  ASSERT_NE(handler, nullptr);
  ASSERT_EQ(handler->locks.size(), 4u);
  for (size_t i = 0; i < handler->locks.size(); ++i) EXPECT_EQ(shown(handler->locks[i]), i != 1) << "lock " << i;
}

TEST_F(CupcakeSteps, WithSoundOffEveryStepStillReachesTheLevelCompletePanel) {
  storeBeforeStart("Sound", 1);
  startCupcake();
  ASSERT_FALSE(game::SoundManager::isSound);
  const size_t heard = audio.events.size();
  ASSERT_TRUE(playUntil([&] { return shown(cupcake().levelEnd.levelCompletePanel); }, 150)) << errorsText();
  for (size_t e = heard; e < audio.events.size(); ++e)
    EXPECT_NE(audio.events[e].kind, eng::RecordingAudioDevice::Event::Play) << audio.events[e].clip;
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// A damaged copy of the scene: the options and the pictures they choose do not agree. The load says so
// (file, field) where it can tell; a tap on an option with no picture says which option and changes
// nothing; the other options still work and the scene goes on to its end.
struct DamagedOptionsCase {
  const char* name;
  friend void PrintTo(const DamagedOptionsCase& c, std::ostream* os) { *os << c.name; }
  void (*damage)(nlohmann::json& objects);
  std::vector<std::string> loadError;  // fragments of the error the load logs; empty: none
  int layer, bad, good;                // the layer, its option without a picture and one with
  std::vector<std::string> tapError;
  int* finalChoice;
};

const DamagedOptionsCase kDamagedOptions[] = {
    {"MoreOptionButtonsThanPictures",
     [](nlohmann::json& objects) { test::fieldsOf(objects, "cupCakeBakingScene")->at("cupCakeCreamSprites").erase(2); },
     {"04_cupcake_baking.json", "creamButtons", "more option buttons than pictures"},
     1,
     2,
     1,
     {"cream option 2 is not in the scene"},
     &game::cupCakeBakingScene::finalCreamNumber},
    {"OptionIndexOutOfRange",
     [](nlohmann::json& objects) {
       // The second paper case is a button that asks for case 7, laid over the real one.
       nlohmann::json& scroller = *test::objectNamed(objects, "SheetScroller");
       scroller["addChildren"].push_back({{"name", "Option7"},
                                          {"pos", {0, 14}},
                                          {"rect", {{"size", {260, 260}}}},
                                          {"components",
                                           {{{"type", "Image"}, {"sprite", "ui/option_frame"}},
                                            {{"type", "Button"},
                                             {"method", "OnClick_CupCakeSheet"},
                                             {"fields", {{"target", "Controller"}}},
                                             {"arg", 7},
                                             {"enabled", false}}}}});
       test::fieldsOf(objects, "cupCakeBakingScene")->at("sheetButtons")[1] = "Hud/SheetScroller/Option7";
     },
     {},
     0,
     1,
     2,
     {"paper case option 7 is not in the scene"},
     &game::cupCakeBakingScene::finalSheetNumber},
};

class CupcakeDamagedOptions : public CupcakeSteps, public ::testing::WithParamInterface<DamagedOptionsCase> {};

TEST_P(CupcakeDamagedOptions, SayWhatIsWrongAndTheSceneGoesOn) {
  const DamagedOptionsCase& c = GetParam();
  for (int lock = 0; lock < 4; ++lock) storeBeforeStart("LockCupCake" + std::to_string(lock), 1);
  startCupcake([&](nlohmann::json& scene) { c.damage(scene["objects"]); });
  if (c.loadError.empty()) {
    EXPECT_EQ(errorCount(), 0) << errorsText();
  } else {
    EXPECT_EQ(errorsWith(c.loadError), 1) << errorsText();  // and the scene's "failed to build" after it
  }
  int loaded = errorCount();

  auto option = [&](int i) { return options(c.layer)[static_cast<size_t>(i)].get(); };
  ASSERT_TRUE(playUntil([&] { return test::ScenePlay::tappable(option(c.bad)); })) << errorsText();
  *c.finalChoice = 5;  // the choice before the tap, whatever it was
  tapObject(option(c.bad)->object().ref());
  EXPECT_EQ(errorsWith(c.tapError), 1) << errorsText();
  EXPECT_EQ(errorCount(), loaded + 1) << errorsText();
  EXPECT_EQ(*c.finalChoice, 5);
  EXPECT_FALSE(shown(cupcake().decoration.nextButton));

  tapObject(option(c.good)->object().ref());
  EXPECT_EQ(*c.finalChoice, c.good);
  EXPECT_TRUE(shown(cupcake().decoration.nextButton));
  EXPECT_TRUE(playUntil([&] { return shown(cupcake().levelEnd.levelCompletePanel); }, 60)) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(Content, CupcakeDamagedOptions, ::testing::ValuesIn(kDamagedOptions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
