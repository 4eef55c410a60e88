// Interstitial, rewarded and app-open ads: can-show lifecycle, presentation, reward order, misuse.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "sim_rig.h"

using namespace adsimtest;
using adnet::AdErrorCode;

namespace {

// One way to load and show each format, so the lifecycle can be checked for all three.
struct Format {
  const char* name;
  // GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
  // it a failure would show the raw bytes of the struct.
  friend void PrintTo(const Format& c, std::ostream* os) { *os << c.name; }
  adsim::AdFormat format;
  // Hands the ad over as its base type, or null if the load failed, so that one test body serves
  // the three formats.
  std::function<void(Rig&, std::function<void(std::shared_ptr<adnet::FullScreenAd>)>)> load;
  // Returns the error of a refused show, or nothing when the ad went on screen.
  std::function<adnet::MaybeError(adnet::FullScreenAd&)> show;
};

template <class Ad>
auto keep(std::function<void(std::shared_ptr<adnet::FullScreenAd>)> out) {
  // The callback owns a copy of out, and the typed pointer converts to the base type on the way.
  // The error is dropped, so callers recognise a failed load by the null pointer.
  return adnet::LoadCallback<Ad>::unguarded([out](std::shared_ptr<Ad> ad, const auto&) { out(ad); });
}

// The casts are to references, so pairing an ad with the wrong row throws std::bad_cast instead of
// going on with a null pointer.
const Format kFormats[] = {
    {"interstitial", adsim::AdFormat::Interstitial,
     [](Rig& r, auto out) { r.sim.primary().loadInterstitial("i/1", {}, keep<adnet::InterstitialAd>(out)); },
     [](adnet::FullScreenAd& a) { return dynamic_cast<adnet::InterstitialAd&>(a).show(); }},
    {"rewarded", adsim::AdFormat::Rewarded,
     [](Rig& r, auto out) { r.sim.primary().loadRewarded("r/1", {}, keep<adnet::RewardedAd>(out)); },
     [](adnet::FullScreenAd& a) { return dynamic_cast<adnet::RewardedAd&>(a).show({}); }},
    {"appOpen", adsim::AdFormat::AppOpen,
     [](Rig& r, auto out) {
       r.sim.primary().loadAppOpen("a/1", adnet::ScreenOrientation::Landscape, {}, keep<adnet::AppOpenAd>(out));
     },
     [](adnet::FullScreenAd& a) { return dynamic_cast<adnet::AppOpenAd&>(a).show(); }},
};

class FullScreenLifecycle : public ::testing::TestWithParam<Format> {};

std::shared_ptr<adnet::FullScreenAd> loadAd(Rig& rig, const Format& f) {
  std::shared_ptr<adnet::FullScreenAd> ad;
  // Relies on the caller having set the latency to 0: the one frame below then delivers the
  // callback. With a longer latency the function would return null while the callback still
  // pointed at its local variable.
  f.load(rig, [&](auto a) { ad = a; });
  rig.frame();
  return ad;
}

TEST_P(FullScreenLifecycle, CanShowUntilShownThenClosesAfterCountdown) {
  const Format& f = GetParam();
  Rig rig(quickConfig());
  rig.sim.setFixedLatency(0);
  auto ad = loadAd(rig, f);
  ASSERT_TRUE(ad);
  int opened = 0, closed = 0;
  adnet::Lifetime life;
  ad->onFullScreenContentOpened(adnet::Callback<>(life, [&] { ++opened; }));
  ad->onFullScreenContentClosed(adnet::Callback<>(life, [&] { ++closed; }));

  EXPECT_TRUE(ad->canShow());
  EXPECT_FALSE(f.show(*ad).has_value());
  // An ad is used up at the moment it is shown, not when it closes.
  EXPECT_FALSE(ad->canShow());
  EXPECT_TRUE(rig.sim.fullScreenShowing());
  ASSERT_TRUE(rig.screen.fullScreen());
  EXPECT_EQ(rig.screen.fullScreen()->format, f.format);
  EXPECT_EQ(rig.screen.fullScreen()->title, "Test advertisement");
  EXPECT_EQ(rig.screen.fullScreen()->unitId, ad->unitId());
  rig.frame();
  EXPECT_EQ(opened, 1);

  // Only a rewarded ad may be closed during its countdown.
  EXPECT_EQ(rig.screen.pressClose(), f.format == adsim::AdFormat::Rewarded);
  if (f.format != adsim::AdFormat::Rewarded) {
    rig.run(0.5);
    // Half a second has run and half a second is left; the next 0.5 uses up the countdown and
    // makes the close button available.
    EXPECT_NEAR(rig.sim.secondsLeft(rig.screen.fullScreen()->id), 0.5, 1e-6);
    rig.run(0.5);
    EXPECT_TRUE(rig.screen.closeAvailable());
    EXPECT_TRUE(rig.screen.pressClose());
  }
  EXPECT_FALSE(rig.sim.fullScreenShowing());
  EXPECT_FALSE(rig.screen.fullScreen());
  EXPECT_EQ(closed, 0);  // the closed notification arrives on the next frame
  rig.frame();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ad->canShow());

  // A second show fails with an error and the failed notification; nothing goes on screen.
  std::optional<AdErrorCode> failed;
  ad->onFullScreenContentFailed(adnet::Callback<const adnet::AdError&>(life, [&](auto& e) { failed = e.code; }));
  auto again = f.show(*ad);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->code, AdErrorCode::AlreadyShown);
  EXPECT_FALSE(rig.sim.fullScreenShowing());
  rig.frame();
  // An empty optional never equals a value, so this also fails if the notification does not
  // arrive.
  EXPECT_EQ(failed, AdErrorCode::AlreadyShown);

  ad->destroy();
  auto destroyed = f.show(*ad);
  ASSERT_TRUE(destroyed.has_value());
  // This ad has been both shown and destroyed; Destroyed is the error that wins.
  EXPECT_EQ(destroyed->code, AdErrorCode::Destroyed);
}

// The consent form is modal: an ad asked to show while it is up fails to open (and stays loaded, so it
// can show once the form is answered); nothing is put on screen over the form.
TEST_P(FullScreenLifecycle, NothingOpensOverTheConsentForm) {
  const Format& f = GetParam();
  auto config = quickConfig();
  config.consent = adsim::ConsentMode::Required;
  Rig rig(config);
  rig.sim.setFixedLatency(0);
  // Without a form on screen the show below would succeed, so the test stops here if it did not
  // come up.
  ASSERT_TRUE(putUpConsentForm(rig));

  auto ad = loadAd(rig, f);
  ASSERT_TRUE(ad);
  std::optional<adnet::AdError> failed;
  adnet::Lifetime life;
  ad->onFullScreenContentFailed(
      adnet::Callback<const adnet::AdError&>(life, [&](const adnet::AdError& e) { failed = e; }));
  auto error = f.show(*ad);
  ASSERT_TRUE(error.has_value());
  // The form is reported with the same code as a second ad would be.
  EXPECT_EQ(error->code, AdErrorCode::AnotherAdShowing);
  rig.frame();
  ASSERT_TRUE(failed.has_value());
  EXPECT_FALSE(rig.sim.fullScreenShowing());
  EXPECT_FALSE(rig.screen.fullScreen().has_value());
  // The form is still up at this point: canShow tells whether the ad can still be used, not
  // whether the screen is free.
  EXPECT_TRUE(ad->canShow());

  EXPECT_TRUE(rig.screen.answerConsent(adsim::ConsentAnswer::Disagree));
  // No frame runs between the answer and this show, so the form must give up the screen at once.
  EXPECT_FALSE(f.show(*ad).has_value());
  EXPECT_TRUE(rig.sim.fullScreenShowing());
}

// The names become part of the test names, so they must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, FullScreenLifecycle, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

std::shared_ptr<adnet::RewardedAd> loadRewarded(Rig& rig) {
  std::shared_ptr<adnet::RewardedAd> ad;
  // Sets the latency itself, unlike loadAd, so callers get the ad after a single frame without
  // preparing the rig.
  rig.sim.setFixedLatency(0);
  rig.sim.primary().loadRewarded(
      "r/1", {}, adnet::LoadCallback<adnet::RewardedAd>::unguarded([&](auto a, const auto&) { ad = a; }));
  rig.frame();
  return ad;
}

TEST(RewardedAd, RewardComesBeforeClosed) {
  // The order must hold both when the presenter closes the ad and when a press does it. One second
  // completes the countdown; an ad that is not closed automatically then stays up until the press.
  for (bool autoClose : {false, true}) {
    SCOPED_TRACE(autoClose ? "auto-closed" : "closed by hand");
    Rig rig(quickConfig());
    rig.screen.setAutoClose(autoClose);
    auto ad = loadRewarded(rig);
    std::vector<std::string> events;
    adnet::Lifetime life;
    ad->onFullScreenContentClosed(adnet::Callback<>(life, [&] { events.push_back("closed"); }));
    ASSERT_FALSE(ad->show(adnet::Callback<const adnet::Reward&>(
                              life, [&](const adnet::Reward& r) { events.push_back("reward " + r.type); }))
                     .has_value());
    rig.run(1.0);
    if (!autoClose) {
      EXPECT_TRUE(rig.sim.fullScreenShowing());
      EXPECT_TRUE(rig.screen.pressClose());
    }
    rig.frame();
    // Comparing the whole list checks the order and also that each notification came exactly once.
    EXPECT_EQ(events, (std::vector<std::string>{"reward " + ad->reward().type, "closed"}));
    EXPECT_FALSE(rig.sim.fullScreenShowing());
  }
}

TEST(RewardedAd, ClosedDuringCountdownGivesNoReward) {
  Rig rig(quickConfig());
  auto ad = loadRewarded(rig);
  int rewards = 0, closed = 0;
  adnet::Lifetime life;
  ad->onFullScreenContentClosed(adnet::Callback<>(life, [&] { ++closed; }));
  ad->show(adnet::Callback<const adnet::Reward&>(life, [&](auto&) { ++rewards; }));
  // Half of the one-second countdown, so the reward has not been earned when the ad is closed.
  rig.run(0.5);
  EXPECT_TRUE(rig.screen.pressClose());
  // Runs well past the end of the original countdown, so a reward that was merely delayed would
  // show up here.
  rig.run(2);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closed, 1);
}

TEST(FullScreen, OneAdAtATime) {
  Rig rig(quickConfig());
  auto first = loadRewarded(rig);
  auto second = loadRewarded(rig);
  ASSERT_FALSE(first->show({}).has_value());
  auto e = second->show({});
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->code, AdErrorCode::AnotherAdShowing);
  // Being refused does not use up the ad, unlike a show that succeeds.
  EXPECT_TRUE(second->canShow());  // it can still be shown later
  EXPECT_EQ(rig.screen.shownAds().size(), 1u);
}

TEST(FullScreen, DestroyedWhileShowingLeavesTheScreenQuietly) {
  Rig rig(quickConfig());
  auto ad = loadRewarded(rig);
  int closed = 0, rewards = 0;
  adnet::Lifetime life;
  ad->onFullScreenContentClosed(adnet::Callback<>(life, [&] { ++closed; }));
  ad->show(adnet::Callback<const adnet::Reward&>(life, [&](auto&) { ++rewards; }));
  ad->destroy();
  EXPECT_FALSE(rig.sim.fullScreenShowing());
  EXPECT_FALSE(rig.screen.fullScreen());
  rig.run(2);
  // The Lifetime is still alive, so the zeros mean that destroying the ad sent nothing, not that a
  // bound callback was dropped.
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(rewards, 0);
}

// The game's slot reload: the closed notification destroys the ad and drops the last reference to it.
TEST(FullScreen, ClosedCallbackMayReleaseItsOwnAd) {
  Rig rig(quickConfig());
  rig.screen.setAutoClose(true);
  rig.sim.setFixedLatency(0);
  std::shared_ptr<adnet::InterstitialAd> slot;
  int reloads = 0;
  adnet::Lifetime life;
  rig.sim.primary().loadInterstitial(
      "i/1", {}, adnet::LoadCallback<adnet::InterstitialAd>(life, [&](auto ad, const auto&) { slot = ad; }));
  rig.frame();
  ASSERT_TRUE(slot);
  std::string seen;
  // The capture is large enough to live on the heap, so running a freed copy would be caught.
  slot->onFullScreenContentClosed(adnet::Callback<>(life, [&, note = std::string(64, 'x')] {
    slot->destroy();
    slot.reset();  // the last owner goes while its own notification runs
    // Reads the capture after the last reference to the ad has gone. The running callback must
    // therefore be kept alive by something other than the ad, or this would touch freed memory.
    seen = note;
    ++reloads;
  }));
  slot->show();
  // Long enough for the one-second countdown, the automatic close and the closed notification that
  // follows it.
  rig.run(1.5);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(seen.size(), 64u);
  EXPECT_FALSE(slot);
}

}  // namespace
