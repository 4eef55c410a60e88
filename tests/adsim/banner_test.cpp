// Banner views: placement, load, show, hide, destroy, and what the presenter is asked to draw.
#include <gtest/gtest.h>

#include "sim_rig.h"

using namespace adsimtest;
using adnet::AdPosition;
using adnet::AdSize;

namespace {

// Drives banner views against a simulated ad network with a fixed load latency of 0.5 s. A test
// creates a view through the rig, moves time on with run, then compares the callbacks' records
// with what the presenter's latest banner shows. The callbacks are attached before the view is
// handed out, so they are in place for its first load.
struct BannerRig : Rig {
  BannerRig() : Rig(quickConfig()) { sim.setFixedLatency(0.5); }
  std::shared_ptr<adnet::BannerView> create(AdSize size = AdSize::banner(), AdPosition pos = AdPosition::Bottom) {
    auto view = sim.primary().createBanner("b/1", size, pos);
    view->onAdLoaded(adnet::Callback<>(life, [this] { ++loaded; }));
    view->onAdLoadFailed(adnet::Callback<const adnet::AdError&>(life, [this](auto& e) { failures.push_back(e.code); }));
    return view;
  }
  // False both for a banner that is not drawn and for none at all; tests that care about the
  // difference ask latestBanner themselves.
  bool drawn() const {
    auto* b = screen.latestBanner("b/1");
    return b && b->drawn;
  }
  adnet::Lifetime life;
  int loaded = 0;
  std::vector<adnet::AdErrorCode> failures;
};

TEST(Banner, Lifecycle) {
  BannerRig rig;
  auto view = rig.create();
  ASSERT_NE(rig.screen.latestBanner("b/1"), nullptr);  // placed at creation, empty
  EXPECT_FALSE(rig.drawn());

  // The calls return an optional error, so no value means the request was accepted.
  EXPECT_FALSE(view->loadAd({}).has_value());
  // 0.45 s is just short of the 0.5 s latency; the next 0.05 s completes the load.
  rig.run(0.45);
  EXPECT_FALSE(rig.drawn());
  rig.run(0.05);
  EXPECT_EQ(rig.loaded, 1);
  EXPECT_TRUE(view->isLoaded());
  EXPECT_TRUE(rig.drawn());  // a loaded view shows unless hidden

  view->hide();
  EXPECT_FALSE(rig.drawn());
  view->show();
  EXPECT_TRUE(rig.drawn());

  EXPECT_FALSE(view->destroy().has_value());
  EXPECT_EQ(rig.screen.latestBanner("b/1"), nullptr);
  // After destroy every one of these calls, a second destroy included, answers with the Destroyed
  // error.
  for (auto e : {view->show(), view->hide(), view->loadAd({}), view->destroy()}) {
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->code, adnet::AdErrorCode::Destroyed);
  }
}

TEST(Banner, HiddenBeforeItLoadsStaysHidden) {
  BannerRig rig;
  auto view = rig.create();
  view->loadAd({});
  // Hidden while the load is pending: the load still reports, but must not bring the banner up.
  view->hide();
  rig.run(1);
  EXPECT_EQ(rig.loaded, 1);
  EXPECT_FALSE(rig.drawn());
}

TEST(Banner, FailedLoadDrawsNothing) {
  BannerRig rig;
  // The outcome has to be set before loadAd, as it applies to the next load.
  rig.sim.forceNextLoad(adsim::Network::Primary, adsim::LoadOutcome::NoFill);
  auto view = rig.create();
  view->loadAd({});
  rig.run(1);
  EXPECT_EQ(rig.loaded, 0);
  EXPECT_EQ(rig.failures, (std::vector<adnet::AdErrorCode>{adnet::AdErrorCode::NoFill}));
  EXPECT_FALSE(rig.drawn());
}

TEST(Banner, DestroyedWhileLoadingNeverReports) {
  BannerRig rig;
  auto view = rig.create();
  view->loadAd({});
  view->destroy();
  // 1 s runs well past the latency, so a load still pending would have reported by now.
  rig.run(1);
  EXPECT_EQ(rig.loaded, 0);
  EXPECT_EQ(rig.screen.latestBanner("b/1"), nullptr);
}

TEST(Banner, ForgottenViewLeavesTheScreen) {
  BannerRig rig;
  auto view = rig.create();
  view->loadAd({});
  rig.run(1);
  // Drops the test's own reference without calling destroy; the slot must go all the same.
  view.reset();
  EXPECT_EQ(rig.screen.latestBanner("b/1"), nullptr);
}

// Expected values for one size; a full-width banner has width 0 and the flag set.
struct SizeCase {
  AdSize size;
  int width, height;
  bool fullWidth;
};

TEST(Banner, SizesAndPositionsReachThePresenter) {
  const SizeCase sizes[] = {
      {AdSize::banner(), 320, 50, false},
      {AdSize::smartBanner(), 0, 50, true},
      {AdSize::mediumRectangle(), 300, 250, false},
  };
  // The numbers pin the enum's integer values, so reordering AdPosition fails here.
  const std::pair<AdPosition, int> positions[] = {
      {AdPosition::Top, 0},        {AdPosition::Bottom, 1},      {AdPosition::TopLeft, 2}, {AdPosition::TopRight, 3},
      {AdPosition::BottomLeft, 4}, {AdPosition::BottomRight, 5}, {AdPosition::Center, 6},
  };
  for (auto& s : sizes)
    for (auto& [pos, number] : positions) {
      // A fresh rig for each of the 3 x 7 = 21 pairs keeps an earlier banner from being taken for
      // the latest.
      BannerRig rig;
      auto view = rig.create(s.size, pos);
      auto* slot = rig.screen.latestBanner("b/1");
      ASSERT_NE(slot, nullptr);
      EXPECT_EQ(slot->slot.size.widthDp, s.width);
      EXPECT_EQ(slot->slot.size.heightDp, s.height);
      EXPECT_EQ(slot->slot.size.fullWidth, s.fullWidth);
      EXPECT_EQ(static_cast<int>(slot->slot.position), number);
      EXPECT_EQ(slot->slot.label, "Test ad");
      EXPECT_EQ(view->size(), s.size);
      EXPECT_EQ(view->position(), pos);
    }
}

}  // namespace
