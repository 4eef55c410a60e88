// What each behaviour profile does to loads: outcome, error and latency.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

#include "sim_rig.h"

using namespace adsimtest;
using adnet::AdErrorCode;
using adsim::LoadOutcome;
using adsim::Network;
using adsim::Profile;

namespace {

struct LoadResult {
  bool filled = false;
  std::optional<AdErrorCode> error;
  // Stays at -1 when no callback came, which no real load can produce; the tests check for it
  // before anything else.
  double latency = -1;
};

// One interstitial load, run until its callback arrives (at most 20 s).
LoadResult loadOnce(Rig& rig, double step = 0.01) {
  LoadResult r;
  bool done = false;
  // Latency is measured on the simulation's clock, which moves only with tick, so the speed of the
  // machine has no effect on it.
  double start = rig.sim.now();
  rig.sim.primary().loadInterstitial(
      "unit/1", {},
      adnet::LoadCallback<adnet::InterstitialAd>::unguarded(
          [&](std::shared_ptr<adnet::InterstitialAd> ad, const std::optional<adnet::AdError>& e) {
            done = true;
            r.filled = ad != nullptr;
            if (e) r.error = e->code;
            r.latency = rig.sim.now() - start;
          }));
  // 2000 ticks are 20 s at the default step of 0.01, but 100 s at the 0.05 that flakyFills passes.
  // The loop ends at the tick that delivers the callback, so a measured latency is rounded up to a
  // whole step.
  for (int i = 0; i < 2000 && !done; ++i) rig.sim.tick(step);
  return r;
}

struct ProfileCase {
  const char* name;
  friend void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }
  Profile profile;
  bool offline;
  // Its length also sets how many loads the case makes, one after another on the same rig.
  std::vector<bool> fills;  // outcome of consecutive loads
  // Compared only for loads expected to fail; in rows where all loads fill it is a placeholder.
  AdErrorCode failure;
  double minLatency, maxLatency;
};

class LoadProfile : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(LoadProfile, OutcomesErrorsAndLatency) {
  const auto& c = GetParam();
  adsim::SimConfig config;
  config.profile = c.profile;
  config.offline = c.offline;
  Rig rig(config);
  for (size_t i = 0; i < c.fills.size(); ++i) {
    SCOPED_TRACE("load " + std::to_string(i));
    LoadResult r = loadOnce(rig);
    ASSERT_GE(r.latency, 0) << "no callback";
    EXPECT_EQ(r.filled, c.fills[i]);
    if (!c.fills[i]) {
      ASSERT_TRUE(r.error.has_value());
      EXPECT_EQ(*r.error, c.failure);
    } else {
      EXPECT_FALSE(r.error.has_value());
    }
    EXPECT_GE(r.latency, c.minLatency - 1e-6);
    // A load due at 1.495 s is seen at the 1.50 tick, up to one step of 0.01 late; the remaining
    // 0.001 covers rounding. The lower bound needs no such slack, as nothing arrives early.
    EXPECT_LE(r.latency, c.maxLatency + 0.011);  // one frame of slack
  }
}

// The last two rows show that being offline overrides the profile: even Flaky fails each time, and
// with NetworkError, yet the answer still takes 0.3 to 1.5 s.
INSTANTIATE_TEST_SUITE_P(
    Profiles, LoadProfile,
    ::testing::Values(
        ProfileCase{"fill", Profile::Fill, false, {true, true, true, true}, AdErrorCode::NoFill, 0.3, 1.5},
        ProfileCase{"nofill", Profile::NoFill, false, {false, false, false}, AdErrorCode::NoFill, 0.3, 1.5},
        ProfileCase{"slow", Profile::Slow, false, {true, true, true}, AdErrorCode::NoFill, 5.0, 8.0},
        ProfileCase{"offline", Profile::Fill, true, {false, false}, AdErrorCode::NetworkError, 0.3, 1.5},
        ProfileCase{"offlineFlaky", Profile::Flaky, true, {false, false, false}, AdErrorCode::NetworkError, 0.3, 1.5}),
    [](const auto& info) { return std::string(info.param.name); });

std::vector<double> latencies(uint64_t seed) {
  adsim::SimConfig config;
  config.seed = seed;
  // A new rig for each call starts the random sequence again from the seed, which is what makes
  // two calls comparable.
  Rig rig(config);
  std::vector<double> out;
  for (int i = 0; i < 5; ++i) out.push_back(loadOnce(rig).latency);
  return out;
}

// Flaky: about half the loads fail, the same ones for the same seed.
std::vector<bool> flakyFills(uint64_t seed) {
  adsim::SimConfig config;
  config.profile = Profile::Flaky;
  config.seed = seed;
  Rig rig(config);
  std::vector<bool> out;
  // Only the outcome matters here, so a coarser step gets through a hundred loads in fewer ticks.
  for (int i = 0; i < 100; ++i) out.push_back(loadOnce(rig, 0.05).filled);
  return out;
}

TEST(LoadProfile, FlakyFailsAboutHalfFromTheSeed) {
  auto a = flakyFills(3);
  long fills = std::count(a.begin(), a.end(), true);
  // The seed is fixed, so the count is the same on each run and the wide bounds cannot fail by
  // chance. They accept 31 to 69 fills.
  EXPECT_GT(fills, 30);
  EXPECT_LT(fills, 70);
  EXPECT_EQ(a, flakyFills(3));
}

TEST(LoadProfile, LatenciesFollowTheSeed) {
  EXPECT_EQ(latencies(7), latencies(7));
  // One differing latency out of the five is enough for the lists to be unequal.
  EXPECT_NE(latencies(7), latencies(8));
}

TEST(LoadScript, ForcedOutcomesComeFirstThenTheProfile) {
  Rig rig;
  rig.sim.setFixedLatency(0);
  rig.sim.forceNextLoad(Network::Primary, LoadOutcome::NoFill);
  rig.sim.forceNextLoad(Network::Primary, LoadOutcome::NetworkError);
  rig.sim.forceNextLoad(Network::Secondary, LoadOutcome::NoFill);  // other network: no effect here

  // Variables in one declaration are initialised from left to right, so a takes the first forced
  // outcome, b the second, and c finds none left for this network.
  LoadResult a = loadOnce(rig), b = loadOnce(rig), c = loadOnce(rig);
  EXPECT_EQ(a.error, AdErrorCode::NoFill);
  EXPECT_EQ(b.error, AdErrorCode::NetworkError);
  EXPECT_TRUE(c.filled);
  EXPECT_NEAR(c.latency, 0.01, 1e-9);  // latency 0: delivered on the next frame
}

TEST(LoadScript, ForcedFillBeatsOffline) {
  adsim::SimConfig config;
  config.offline = true;
  Rig rig(config);
  rig.sim.forceNextLoad(Network::Primary, LoadOutcome::Fill);
  EXPECT_TRUE(loadOnce(rig).filled);
  // The forced fill counted for one load only; the next one is offline again.
  EXPECT_EQ(loadOnce(rig).error, AdErrorCode::NetworkError);
}

TEST(LoadScript, EmptyUnitIdIsAnInvalidRequest) {
  Rig rig;
  std::optional<AdErrorCode> code;
  rig.sim.primary().loadRewarded("", {},
                                 adnet::LoadCallback<adnet::RewardedAd>::unguarded(
                                     [&](auto, const std::optional<adnet::AdError>& e) { code = e->code; }));
  // No fixed latency is set, yet one frame is enough: a request refused for its empty unit id does
  // not wait for a load time.
  rig.frame();
  EXPECT_EQ(code, AdErrorCode::InvalidRequest);
}

struct OptionCase {
  const char* arg;
  adsim::OptionResult result;
};

TEST(CommandLine, AdOptions) {
  // A known option with a bad value is Invalid, while an option that belongs to someone else is
  // NotAnAdOption. The seed must be a number to its last character: 4x is refused, not read as 4.
  const OptionCase cases[] = {
      {"--ads=fill", adsim::OptionResult::Applied},       {"--ads=nofill", adsim::OptionResult::Applied},
      {"--ads=slow", adsim::OptionResult::Applied},       {"--ads=flaky", adsim::OptionResult::Applied},
      {"--ads=lots", adsim::OptionResult::Invalid},       {"--offline", adsim::OptionResult::Applied},
      {"--consent=stored", adsim::OptionResult::Applied}, {"--consent=yes", adsim::OptionResult::Invalid},
      {"--ad-seed=42", adsim::OptionResult::Applied},     {"--ad-seed=4x", adsim::OptionResult::Invalid},
      {"--ad-seed=", adsim::OptionResult::Invalid},       {"--scene=2", adsim::OptionResult::NotAnAdOption},
  };
  for (auto& c : cases) {
    adsim::SimConfig config;
    EXPECT_EQ(adsim::applyCommandLineOption(config, c.arg), c.result) << c.arg;
  }
  // One config takes all three options in turn, so each must change its own field and leave the
  // others as they were.
  adsim::SimConfig config;
  adsim::applyCommandLineOption(config, "--ads=flaky");
  adsim::applyCommandLineOption(config, "--consent=not-required");
  adsim::applyCommandLineOption(config, "--ad-seed=42");
  EXPECT_EQ(config.profile, Profile::Flaky);
  EXPECT_EQ(config.consent, adsim::ConsentMode::NotRequired);
  EXPECT_EQ(config.seed, 42u);
}

// Requests say who the ads are for, and the simulated networks record it; told to, they refuse any
// request that does not say child-directed for general audiences, on both networks.
TEST(ChildDirected, RequestsCarryTheAudienceAndUnmarkedOnesAreRefused) {
  adsim::SimConfig c = quickConfig();
  c.requireChildDirected = true;
  Rig rig(c);
  rig.sim.setFixedLatency(0);
  // Empty means that no callback has come. Internal serves as the mark for a served request, since
  // the callbacks need some value to store when there is no error.
  std::optional<adnet::AdErrorCode> plain, marked;
  adnet::AdRequest forChildren;
  forChildren.audience = adnet::AdAudience::children();
  adnet::Lifetime life;
  rig.sim.primary().loadInterstitial("i/1", {},
                                     adnet::LoadCallback<adnet::InterstitialAd>(life, [&](auto, const auto& e) {
                                       plain = e ? e->code : adnet::AdErrorCode::Internal;
                                     }));
  rig.sim.primary().loadInterstitial(
      "i/2", forChildren, adnet::LoadCallback<adnet::InterstitialAd>(life, [&](auto ad, const auto& e) {
        // NoFill here would mean a callback with neither an ad nor an error, which the check below
        // would catch.
        marked = e ? e->code : (ad ? adnet::AdErrorCode::Internal : adnet::AdErrorCode::NoFill);
      }));
  rig.run(0.2);
  EXPECT_EQ(plain, adnet::AdErrorCode::InvalidRequest);
  EXPECT_EQ(marked, adnet::AdErrorCode::Internal) << "the marked request is served";
  // The refused request is traced too, so the record shows what was asked for and not just what
  // was served.
  EXPECT_EQ(rig.traced("loadInterstitial i/1 not-child-directed max-rating=unset"), 1);
  EXPECT_EQ(rig.traced("loadInterstitial i/2 child-directed max-rating=G"), 1);
}

}  // namespace
