// The main menu: Play, the paged recipe selection, the privacy panel, rate us; and the tap button.
#include "app/links.h"
#include "app/parental_gate.h"
#include "app/selection_handler.h"
#include "app/setting_handler.h"
#include "base/my_button.h"
#include "engine/components/animator.h"
#include "engine/components/colliders.h"
#include "engine/components/ui_elements.h"
#include "engine/core/trace.h"
#include "engine/prefs/pref_store.h"
#include "kit/drag_controller.h"
#include "tests/scenes/app_shell_support.h"

namespace {

using game::LoadingScreen;
using game::SelectionHandler;
namespace scene = game::scene;

class ShellMenu : public test::ShellTest {
 protected:
  // The half second lets the board finish growing, after which the time scale is 0. A test that
  // needs the frozen game can assert it straight after this call.
  void openSelection() {
    tapObject("RecipesButton");
    seconds(0.5f);
  }
  // Gives a page index only when exactly one of the four pages is active. None, or two at once,
  // gives -2, so a page left on behind the new one fails the comparison with any expected page.
  int shownPage() const {
    int shown = -1, count = 0;
    for (int i = 0; i < 4; ++i)
      if (SelectionHandler::instance->menu[i].get()->activeSelf()) shown = i, ++count;
    return count == 1 ? shown : -2;
  }
  // An arrow counts as live only when its button takes taps and its animator runs, so a true
  // result vouches for both.
  static bool navOn(const eng::Ref<eng::Button>& b) {
    return b.get()->interactable && b.get()->object().get<eng::Animator>()->enabled();
  }
};

TEST_F(ShellMenu, PlayClearsAdShowCheckAndGoesToTheCake) {
  reachMenu();
  // Set beforehand so that the clearing done by the tap can be seen; Play has to undo it.
  LoadingScreen::AdShowCheck = true;
  tapObject("PlayButton");
  EXPECT_FALSE(LoadingScreen::AdShowCheck);
  // The destination is already recorded when the tap returns, before the loading scene is up.
  EXPECT_EQ(LoadingScreen::count, scene::CakeBaking);
  ASSERT_TRUE(runUntilScene(scene::Loading, 1));
  frames(1);
  EXPECT_TRUE(activeAt("Loading/Message"));
  ASSERT_TRUE(runUntilScene(scene::CakeBaking, 5));
  EXPECT_TRUE(interstitialsAsked().empty());
  EXPECT_EQ(audio.countPlays("pop"), 1);
}

// The page buttons walk pages 0..3; both ends change nothing; the arrows are live only where they lead.
TEST_F(ShellMenu, PageNavigationTable) {
  reachMenu();
  openSelection();
  ASSERT_NE(SelectionHandler::instance, nullptr);
  SelectionHandler& s = *SelectionHandler::instance;
  EXPECT_EQ(shownPage(), 0);
  EXPECT_FALSE(navOn(s.previousButton));
  EXPECT_TRUE(navOn(s.nextButton));

  struct Step {
    const char* press;
    int page;
    bool previousOn, nextOn;
  };
  const Step steps[] = {
      {"previous", 0, false, true},  // already at the first page
      {"next", 1, true, true},      {"next", 2, true, true},      {"next", 3, true, false},
      {"next", 3, true, false},  // already at the last page
      {"previous", 2, true, true},  {"previous", 1, true, true},  {"previous", 0, false, true},
      {"next", 1, true, true},      {"previous", 0, false, true},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(std::string(st.press) + " to page " + std::to_string(st.page));
    // Arrows that are not interactable take no tap, so drive those two by name as well.
    if (std::string(st.press) == "next")
      s.OnClick_Next();
    else
      s.OnClick_Previous();
    // The counter and the visible page are checked separately, since a counter that moved past an
    // end would not show in the page alone.
    EXPECT_EQ(s.menuCounter, st.page);
    EXPECT_EQ(shownPage(), st.page);
    EXPECT_EQ(navOn(s.previousButton), st.previousOn);
    EXPECT_EQ(navOn(s.nextButton), st.nextOn);
  }
}

// The table test calls the handlers directly; here the taps have to reach the arrows through the
// open panel, while the game is frozen.
TEST_F(ShellMenu, ArrowsAreTappedThroughThePanel) {
  reachMenu();
  openSelection();
  tapObject("Next");
  tapObject("Next");
  EXPECT_EQ(shownPage(), 2);
  tapObject("Previous");
  EXPECT_EQ(shownPage(), 1);
  EXPECT_EQ(audio.countPlays("button_click"), 1) << "only the opening clicks; the arrows are silent";
}

// Each page's picture goes to its recipe through the loading screen and leaves AdShowCheck as it was.
TEST_F(ShellMenu, RecipeButtonsRouteAndLeaveAdShowCheckAlone) {
  const struct {
    int page, scene;
  } routes[] = {{0, scene::CakeBaking}, {1, scene::CupCakeBaking}, {2, scene::DonutBaking}, {3, scene::MilkShake}};
  for (bool adShowCheck : {false, true}) {
    for (auto r : routes) {
      SCOPED_TRACE("page " + std::to_string(r.page) + (adShowCheck ? ", AdShowCheck set" : ""));
      // The test framework sets up once per test, so each of the eight combinations rebuilds the
      // game by hand. Otherwise the loading counter and the scene of the previous route would
      // carry over.
      TearDown();
      SetUp();
      reachMenu();
      LoadingScreen::AdShowCheck = adShowCheck;
      openSelection();
      // The selection opens at page 0, so the page number is also the number of taps: three for
      // the milk shake, none for the cake.
      for (int i = 0; i < r.page; ++i) tapObject("Next");
      ASSERT_EQ(engine->time().timeScale, 0);
      tapObject("Picture");
      EXPECT_EQ(LoadingScreen::count, r.scene);
      ASSERT_TRUE(runUntilScene(scene::Loading, 1));
      // Compared while the loading scene is still up, because the cake scene sets the flag itself
      // when it starts.
      EXPECT_EQ(LoadingScreen::AdShowCheck, adShowCheck);
      ASSERT_TRUE(runUntilScene(r.scene, 5));
      // A pass is counted only with the flag set, so the one pass made here leaves 1 or 0.
      EXPECT_EQ(LoadingScreen::loadingCounter, adShowCheck ? 1 : 0);
    }
  }
}

TEST_F(ShellMenu, SelectionPanelLocksInputAndFreezesUntilClosed) {
  reachMenu();
  tapObject("RecipesButton");
  EXPECT_TRUE(game::SettingHandler::inputLocked());
  EXPECT_TRUE(engine->audioDevice().listenerPaused());
  EXPECT_EQ(engine->time().timeScale, 1) << "the board is still growing";
  seconds(0.3f);
  EXPECT_EQ(engine->time().timeScale, 0);
  // This board's full size is 1.8, not 1, so the freeze must not come before the grow has reached
  // it.
  EXPECT_FLOAT_EQ(at("Selection/Panel/Board")->localScale().x, 1.8f);

  // The whole path is needed because the settings and privacy panels have a Close of their own.
  tapPath("Selection/Panel/Board/Close");
  // Closing undoes the lock, the freeze and the audio pause within the tap, while the panel itself
  // is only required to be gone 0.3 s later.
  EXPECT_FALSE(game::SettingHandler::inputLocked());
  EXPECT_EQ(engine->time().timeScale, 1);
  EXPECT_FALSE(engine->audioDevice().listenerPaused());
  seconds(0.3f);
  EXPECT_FALSE(activeAt("Selection/Panel"));
}

TEST_F(ShellMenu, RateUsOpensTheStorePageOfThisGame) {
  const struct {
    const char* id;
    const char* url;
  } cases[] = {
      {"com.sweetsteps.game", "https://store.example.com/store/apps/details?id=com.sweetsteps.game"},
      {"a b&c=d#e/f", "https://store.example.com/store/apps/details?id=a%20b%26c%3Dd%23e%2Ff"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.id);
    TearDown();
    SetUp();
    device.appId = c.id;
    device.openedUrls.clear();
    reachMenu();
    tapObject("RateButton");
    EXPECT_TRUE(device.openedUrls.empty()) << "not before the parental gate";
    ASSERT_EQ(gateCode().size(), 3u);
    tapGateDigits(gateCode());
    ASSERT_EQ(device.openedUrls.size(), 1u);
    EXPECT_EQ(device.openedUrls[0], c.url);
  }
}

// Every way out of the game waits behind the gate: three numbers written in words. A wrong number asks
// again, the close button shuts it and opens nothing; while it is up the game is paused; the right
// numbers open the link once. A release may turn the gate off.
TEST_F(ShellMenu, TheParentalGateStandsBeforeEveryLink) {
  reachMenu();
  for (const char* wayOut : {"RateButton", "VisitWeb"}) {
    SCOPED_TRACE(wayOut);
    device.openedUrls.clear();
    if (std::string(wayOut) == "VisitWeb") {
      tapObject("PrivacyButton");
      seconds(0.5f);
    }
    tapObject(wayOut);
    ASSERT_TRUE(activeAt("ParentalGate/Panel"));
    EXPECT_EQ(engine->time().timeScale, 0);
    EXPECT_TRUE(engine->audioDevice().listenerPaused());
    std::vector<int> code = gateCode();
    ASSERT_EQ(code.size(), 3u);
    tapGateDigits({code[0], (code[1] + 1) % 10});  // a slip on the second number: a new question
    EXPECT_TRUE(activeAt("ParentalGate/Panel"));
    EXPECT_EQ(engine->time().timeScale, 0);
    EXPECT_TRUE(device.openedUrls.empty());
    tapPath("ParentalGate/Panel/Board/Close");
    EXPECT_FALSE(activeAt("ParentalGate/Panel"));
    EXPECT_TRUE(device.openedUrls.empty());

    tapObject(wayOut);
    tapGateDigits(gateCode());
    EXPECT_FALSE(activeAt("ParentalGate/Panel"));
    EXPECT_EQ(device.openedUrls.size(), 1u);
    if (std::string(wayOut) == "VisitWeb") tapPath("Privacy/PrivacyPanel/Board/Close");
  }

  game::ParentalGate::enabled = false;  // a release without the gate
  device.openedUrls.clear();
  tapObject("RateButton");
  EXPECT_FALSE(activeAt("ParentalGate/Panel"));
  EXPECT_EQ(device.openedUrls.size(), 1u);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// Kind to a grown-up who mistaps: a wrong number shakes the keypad and asks a new question; the third
// wrong answer closes the gate. No opening repeats the question asked before it, and every answer is
// in the trace.
TEST_F(ShellMenu, AWrongAnswerAsksAgainAndTheThirdClosesTheGate) {
  reachMenu();
  std::vector<nlohmann::json> answers;
  eng::Trace::global().setSink([&](const nlohmann::json& e) {
    if (e["event"] == "gate" && e["action"] == "answer") answers.push_back(e);
  });
  auto question = [&] { return at("ParentalGate/Panel/Board/Question")->get<eng::Text>()->text; };
  eng::SceneObject* board = at("ParentalGate/Panel/Board");
  const float restX = board->localPosition().x;

  tapObject("RateButton");
  std::string asked = question();
  for (int wrong = 1; wrong <= game::ParentalGate::kTries; ++wrong) {
    SCOPED_TRACE(wrong);
    std::vector<int> code = gateCode();
    ASSERT_EQ(code.size(), 3u);
    tapGateDigits({code[0], code[1], (code[2] + 1) % 10});  // a slip on the last number
    if (wrong == game::ParentalGate::kTries) break;
    EXPECT_TRUE(activeAt("ParentalGate/Panel"));
    EXPECT_NE(question(), asked);
    asked = question();
    frames(6);
    EXPECT_NE(board->localPosition().x, restX) << "the keypad shakes";
    frames(60);  // on real time: the gate has stopped game time
    EXPECT_EQ(board->localPosition().x, restX);
  }
  EXPECT_FALSE(activeAt("ParentalGate/Panel"));
  EXPECT_EQ(engine->time().timeScale, 1);
  EXPECT_TRUE(device.openedUrls.empty());
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0]["for"], "rate-us");
  EXPECT_EQ(answers[0]["right"], false);
  EXPECT_EQ(answers[0]["given"].get<std::string>().size(), 5u);  // "d-d-d"

  for (int opening = 0; opening < 5; ++opening) {  // never the question asked just before
    tapObject("RateButton");
    EXPECT_NE(question(), asked);
    asked = question();
    tapPath("ParentalGate/Panel/Board/Close");
  }
  tapObject("RateButton");
  tapGateDigits(gateCode());
  EXPECT_EQ(device.openedUrls.size(), 1u);
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[3]["right"], true);
  EXPECT_EQ(answers[3]["asked"], answers[3]["given"]);
  eng::Trace::global().setSink(nullptr);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

TEST_F(ShellMenu, PrivacyPanelOpensTheWebSiteAndLeavesPlayAlone) {
  reachMenu();
  tapObject("PrivacyButton");
  EXPECT_TRUE(activeAt("Privacy/PrivacyPanel"));
  EXPECT_FALSE(game::SettingHandler::inputLocked());
  seconds(0.5f);
  EXPECT_EQ(engine->time().timeScale, 1);
  tapObject("VisitWeb");
  tapGateDigits(gateCode());
  ASSERT_EQ(device.openedUrls.size(), 1u);
  EXPECT_EQ(device.openedUrls[0].rfind("https://", 0), 0u);
  tapPath("Privacy/PrivacyPanel/Board/Close");
  EXPECT_FALSE(activeAt("Privacy/PrivacyPanel"));
  EXPECT_EQ(audio.countPlays("button_click"), 6);  // three of them on the gate
}

TEST(ShellLinks, OnlySecureAddressesWithAPlainHostAreOpened) {
  eng::Log::setConsole(false);
  eng::LogCapture log;
  const struct {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://www.example.com/sweetsteps/", true},
      {"https://example.com", true},
      {"https://example.com?x=1", true},
      {"http://example.com/", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https://user@example.com/", false},
      {"https://example.com:8443/", false},
      {"https://exa mple.com/", false},
      {"https://example.com/a b", false},
      {"HTTPS://example.com/", false},
      {"file:///etc/passwd", false},
  };
  for (auto c : cases) EXPECT_EQ(game::isSecureWebUrl(c.url), c.ok) << c.url;
  EXPECT_EQ(game::storeDetailsUrl("evil.example/x?id=", "id"), "");
  EXPECT_EQ(game::storeDetailsUrl("store.example.com", ""), "");
  EXPECT_EQ(log.count(eng::LogLevel::Error), 2);
  eng::Log::setConsole(true);
}

// --- the tap button, on world objects built here ---------------------------------------------------

struct Receiver : eng::Component {
  std::vector<int> calls;  // -1: called without argument
  void Ping() { calls.push_back(-1); }
  void Count(int n) { calls.push_back(n); }
  // The button finds its operation by name in this table, which is built once and shared by all
  // receivers.
  const eng::MethodTable* methods() const override {
    static const eng::MethodTable t = [] {
      eng::MethodTable m;
      m.add("Ping", &Receiver::Ping);
      m.add("Count", &Receiver::Count);
      return m;
    }();
    return &t;
  }
  const char* typeName() const override { return "Receiver"; }
};

class ShellTapButton : public test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    startAt(scene::Loading);  // any scene: the buttons are built here
    receiverObject = &engine->create("Receiver");
    receiver = &receiverObject->add<Receiver>();
    spot = &engine->create("Spot");
    spot->add<eng::BoxCollider>().size = {2, 2};
    button = &spot->add<game::MyButton>();
    // The button holds a reference, not a bare pointer, so after the receiver is destroyed it
    // finds no target and can log that.
    button->targetObject = receiverObject->ref();
    frames(1);
  }
  eng::SceneObject* receiverObject = nullptr;
  Receiver* receiver = nullptr;
  eng::SceneObject* spot = nullptr;
  game::MyButton* button = nullptr;
};

TEST_F(ShellTapButton, ArgumentMinusOneCallsWithoutArgumentAndZeroPassesZero) {
  button->methodName = "Ping";
  button->parameterInt = -1;
  // Press and release are sent apart so that the call can be seen before the finger lifts.
  press(screenOf(*spot));
  frames(1);
  EXPECT_EQ(receiver->calls, std::vector<int>{-1}) << "calls on press, before the release";
  release(screenOf(*spot));
  frames(1);
  button->methodName = "Count";
  button->parameterInt = 0;
  tap(screenOf(*spot));
  button->parameterInt = 7;
  tap(screenOf(*spot));
  EXPECT_EQ(receiver->calls, (std::vector<int>{-1, 0, 7}));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

TEST_F(ShellTapButton, SwitchedOffItForwardsNothing) {
  button->methodName = "Ping";
  button->setEnabled(false);
  tap(screenOf(*spot));
  EXPECT_TRUE(receiver->calls.empty());
  // The same tap on the same spot now arrives, which proves the silence above came from the switch
  // and not from a missed collider.
  button->setEnabled(true);
  tap(screenOf(*spot));
  EXPECT_EQ(receiver->calls.size(), 1u);
}

TEST_F(ShellTapButton, AMissingReceiverIsLogged) {
  button->methodName = "NoSuchOperation";
  tap(screenOf(*spot));
  EXPECT_EQ(errorCount(), 1);
  EXPECT_TRUE(log->contains("Receiver: no operation named 'NoSuchOperation'")) << errorsText();

  // From here on receiverObject and receiver must not be used. Ping is a valid name again, so the
  // second error can only come from the missing target.
  engine->destroy(receiverObject);
  frames(1);
  button->methodName = "Ping";
  tap(screenOf(*spot));
  EXPECT_EQ(errorCount(), 2);
  EXPECT_TRUE(log->contains("Spot: tap button has no target object")) << errorsText();
}

}  // namespace

namespace {

// The grown-ups' page, behind the gate: play without dragging is stored and applied at once; start
// again forgets every stored unlock only after its confirmation, and keeps the switches.
TEST_F(ShellMenu, GrownUpsPageStoresTapsAndStartAgainForgetsUnlocks) {
  reachMenu();
  eng::PrefStore& prefs = *game::Services::get().prefs;
  prefs.setInt("LockCake1", 1);
  prefs.setInt("LockShake2", 1);
  tapObject("PrivacyButton");
  seconds(0.5f);
  tapObject("GrownUpsButton");
  EXPECT_FALSE(activeAt("GrownUps/Panel")) << "not before the gate";
  tapGateDigits(gateCode());
  ASSERT_TRUE(activeAt("GrownUps/Panel"));

  tapPath("GrownUps/Panel/Board/Taps");
  EXPECT_TRUE(kit::DragController::playByTaps);
  EXPECT_EQ(prefs.getInt("TapToMove"), 1);

  tapPath("GrownUps/Panel/Board/StartAgain");
  ASSERT_TRUE(activeAt("GrownUps/Panel/Board/Confirm"));
  tapPath("GrownUps/Panel/Board/Confirm/No");
  EXPECT_EQ(prefs.getInt("LockCake1"), 1);
  tapPath("GrownUps/Panel/Board/StartAgain");
  tapPath("GrownUps/Panel/Board/Confirm/Yes");
  EXPECT_FALSE(prefs.hasKey("LockCake1"));
  EXPECT_FALSE(prefs.hasKey("LockShake2"));
  EXPECT_EQ(prefs.getInt("Sound"), 2);
  EXPECT_EQ(prefs.getInt("TapToMove"), 1);

  tapPath("GrownUps/Panel/Board/Close");
  EXPECT_FALSE(activeAt("GrownUps/Panel"));
  kit::DragController::playByTaps = false;
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// Privacy choices on the grown-ups' page show the ad network's form again and the network keeps the new
// answer; the page says which answer stands. A refusal at the first launch is kept, not asked again.
TEST_F(ShellMenu, PrivacyChoicesChangeTheStoredAnswer) {
  adConfig.consent = adsim::ConsentMode::Required;
  adScreen().setAutoConsent(adsim::ConsentAnswer::Disagree);
  reachMenu();
  adScreen().setAutoConsent(std::nullopt);
  tapObject("PrivacyButton");
  seconds(0.5f);
  tapObject("GrownUpsButton");
  tapGateDigits(gateCode());
  ASSERT_TRUE(activeAt("GrownUps/Panel"));
  auto answer = [&] { return at("GrownUps/Panel/Board/PrivacyText")->get<eng::Text>()->text; };
  EXPECT_EQ(answer(), "Advertising answer: Disagree");

  tapPath("GrownUps/Panel/Board/PrivacyChoices");
  ASSERT_TRUE(runUntil([&] { return adScreen().consentForm().has_value(); }, 2));
  EXPECT_TRUE(adScreen().answerConsent(adsim::ConsentAnswer::Agree));
  frames(2);
  EXPECT_EQ(answer(), "Advertising answer: Agree");
  EXPECT_EQ(adCalls("showConsentForm"), 2);  // the first launch's and this one

  // What the next launch finds: answered, so no form; ads requested, never personalised by the game.
  adsim::AdSimulation nextLaunch(adConfig);
  EXPECT_EQ(nextLaunch.primary().consentInformation().consentStatus(), adnet::ConsentStatus::Obtained);
  EXPECT_TRUE(nextLaunch.primary().consentInformation().personalizedAdsAllowed());

  adSim().setOffline(true);  // a form that cannot come says so on the page
  tapPath("GrownUps/Panel/Board/PrivacyChoices");
  seconds(1);
  EXPECT_EQ(answer(), "Could not open them now; try again later");
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

}  // namespace
