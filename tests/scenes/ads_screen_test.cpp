// The on-screen presenter of the simulated networks: what it draws where, and that presses on ads and on
// the consent form work and never reach the game beneath.
#include <gtest/gtest.h>

#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/core/engine.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_catalog.h"
#include "platform/adsim/screen_presenter.h"
#include "tests/support/game_fixture.h"

namespace {

// Sets up its own simulation and presenter on a bare engine, without installing the game, so that
// the tests can press real screen positions and count what reaches a button beneath.
class AdScreen : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The presenter takes its sprites from the content folder, so the root must be set before it
    // is made.
    engine->sprites().setContentRoot(std::string(SWEET_SOURCE_DIR) + "/content");
    adsim::SimConfig c;
    c.initSeconds = 0;
    c.countdownSeconds = 2;
    c.preferenceDir = prefsDir;
    sim = std::make_unique<adsim::AdSimulation>(c);
    // With no start-up time and no latency, the answer to a request arrives within the few frames
    // the tests run.
    sim->setFixedLatency(0);
    screen = std::make_unique<adsim::ScreenPresenter>(*engine, *sim);
    // The simulation advances first, so the presenter works from the state of the same frame.
    engine->onFrameStart = [this](double s) {
      sim->tick(s);
      screen->frame(s);
    };
    // A game button filling the screen, under every ad layer.
    eng::SceneObject& canvas = engine->create("GameCanvas");
    canvas.add<eng::Canvas>();
    eng::SceneObject& b = engine->create("GameButton", &canvas);
    // Covers the whole canvas, so a press that no ad layer takes raises gameClicks wherever it
    // lands.
    b.add<eng::UiRect>().size = {1920, 1080};
    b.add<eng::Button>().onClick = [this] { ++gameClicks; };
    frames(1);
  }
  void TearDown() override {
    // The presenter holds references to the simulation and the engine, so it goes first, and the
    // engine last.
    screen.reset();
    sim.reset();
    GameFixture::TearDown();
  }
  void tapAt(eng::Vec2 px) { tap(px); }

  // Runs a load and waits two frames for its answer. The callback writes to a local variable, so
  // the answer must arrive before this returns; the result is null if no ad came.
  template <class Ad>
  std::shared_ptr<Ad> loaded(std::function<void(adnet::LoadCallback<Ad>)> load) {
    std::shared_ptr<Ad> ad;
    load(adnet::LoadCallback<Ad>::unguarded([&](std::shared_ptr<Ad> a, const auto&) { ad = a; }));
    frames(2);
    return ad;
  }

  std::unique_ptr<adsim::AdSimulation> sim;
  std::unique_ptr<adsim::ScreenPresenter> screen;
  int gameClicks = 0;
};

TEST_F(AdScreen, FullScreenAdPausesTheGameAndClosesOnlyByItsButtonAfterTheCountdown) {
  auto ad = loaded<adnet::InterstitialAd>(
      [&](auto cb) { sim->primary().loadInterstitial("pub-test/inter1", {}, std::move(cb)); });
  ASSERT_TRUE(ad);
  int ticks = 0;
  // Counts the updates the game receives, which shows whether it is really paused.
  struct Counter : eng::Component {
    int* n;
    void update(float) override { ++*n; }
    const char* typeName() const override { return "Counter"; }
  };
  engine->create("Ticker").add<Counter>().n = &ticks;
  frames(1);

  // show() returns an error if it fails, so an empty result means that the ad was accepted.
  ASSERT_FALSE(ad->show().has_value());
  frames(1);
  EXPECT_TRUE(screen->fullScreenUp());
  EXPECT_TRUE(engine->paused());
  int before = ticks;
  EXPECT_FALSE(screen->closeButton());  // not before the countdown ends
  tapAt({1240, 40});                    // where the close button will be
  // The middle of the 1280x720 screen, on the ad itself: this press must not close it either.
  tapAt({640, 360});
  EXPECT_TRUE(screen->fullScreenUp());
  EXPECT_EQ(ticks, before);  // the game stands still

  // Just past the two-second countdown set in SetUp.
  seconds(2.1f);
  auto close = screen->closeButton();
  ASSERT_TRUE(close);
  tapAt(*close);
  EXPECT_FALSE(screen->fullScreenUp());
  frames(2);
  EXPECT_FALSE(engine->paused());
  // The counter moves again, so closing the ad resumed the game's updates.
  EXPECT_GT(ticks, before);
  EXPECT_EQ(gameClicks, 0);  // no press on the overlay reached the game
}

// Follows the order the consent flow needs: update the information, load the form, show it, then
// answer it by a press on its button.
TEST_F(AdScreen, ConsentButtonsAnswerTheForm) {
  auto& info = sim->primary().consentInformation();
  bool updated = false;
  info.requestConsentInfoUpdate({}, adnet::ConsentDoneCallback::unguarded([&](const auto&) { updated = true; }));
  frames(2);
  ASSERT_TRUE(updated);
  std::shared_ptr<adnet::ConsentForm> form;
  sim->primary().loadConsentForm(adnet::ConsentFormLoadCallback::unguarded([&](auto f, const auto&) { form = f; }));
  frames(2);
  ASSERT_TRUE(form);
  form->show({});
  frames(1);
  ASSERT_TRUE(screen->consentUp());
  tapAt({640, 100});  // on the dimmed game: nothing
  EXPECT_TRUE(screen->consentUp());
  tapAt(*screen->consentButton(adsim::ConsentAnswer::Agree));
  EXPECT_FALSE(screen->consentUp());
  // The press has to change the consent state itself and not just remove the form.
  EXPECT_TRUE(info.canRequestAds());
  EXPECT_EQ(gameClicks, 0);
}

TEST_F(AdScreen, BannersTakeTheirSlotsAndTheirPresses) {
  struct Case {
    eng::Vec2 screenPx;
    adnet::AdSize size;
    adnet::AdPosition position;
    eng::Vec2 centre, extent;  // canvas units
  } cases[] = {
      // 1 dp = 3 canvas units: 320x50 dp is 960x150, 300x250 dp is 900x750.
      {{1280, 720}, adnet::AdSize::banner(), adnet::AdPosition::Bottom, {0, -465}, {960, 150}},
      // A medium rectangle at the bottom rises by its border's overhang (35 + 1 of its 450), 60 units here,
      // so the border round it is not cut off by the screen's edge.
      {{1280, 720}, adnet::AdSize::mediumRectangle(), adnet::AdPosition::Bottom, {0, -105}, {900, 750}},
      {{1280, 720}, adnet::AdSize::banner(), adnet::AdPosition::TopRight, {480, 465}, {960, 150}},
      {{1024, 768}, adnet::AdSize::smartBanner(), adnet::AdPosition::Top, {0, 465}, {1440, 150}},
      {{1280, 720}, adnet::AdSize::mediumRectangle(), adnet::AdPosition::Center, {0, 0}, {900, 750}},
  };
  for (auto& c : cases) {
    engine->setScreenSize(c.screenPx.x, c.screenPx.y);
    auto slot = screen->bannerSlot(c.size, c.position);
    EXPECT_NEAR(slot.centre.x, c.centre.x, 0.01f);
    EXPECT_NEAR(slot.centre.y, c.centre.y, 0.01f);
    EXPECT_NEAR(slot.size.x, c.extent.x, 0.01f);
    EXPECT_NEAR(slot.size.y, c.extent.y, 0.01f);
  }
  engine->setScreenSize(1280, 720);

  auto view = sim->primary().createBanner("pub-test/banner", adnet::AdSize::banner(), adnet::AdPosition::Bottom);
  view->loadAd({});
  frames(2);
  ASSERT_EQ(screen->drawnBanners(), 1);
  tapAt({640, 700});  // on the banner
  EXPECT_EQ(gameClicks, 0);
  tapAt({640, 300});  // above it
  EXPECT_EQ(gameClicks, 1);
  view->hide();
  tapAt({640, 700});
  EXPECT_EQ(gameClicks, 2);
  EXPECT_EQ(screen->drawnBanners(), 0);

  // Drawn above the game, as a "Test ad".
  view->show();
  frames(1);
  eng::DrawList list;
  engine->buildDrawList(list);
  ASSERT_FALSE(list.cmds.empty());
  bool labelled = false;
  for (auto& cmd : list.cmds) labelled = labelled || cmd.text == "Test ad";
  EXPECT_TRUE(labelled);
}

}  // namespace
