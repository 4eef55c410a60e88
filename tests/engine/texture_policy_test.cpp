// The picture cache's decisions without a renderer: the sizes pictures are made at, which sizes have
// settled or come round again, and how much rasterizing a frame has room for.
#include "engine/render/texture_policy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

using eng::TextureBudgets;
using eng::TextureKey;
using eng::TextureSize;

TEST(TexturePolicy, BucketsRoundTheScaleUpToQuarterSteps) {
  struct Case {
    float scale;
    int bucket;
  } cases[] = {{1, 0},
               {2, 4},
               {0.5f, -4},
               {1.01f, 1},
               {1.18f, 1},
               {1.19f, 2},
               {0, -53},
               {-3, -53},
               {std::numeric_limits<float>::quiet_NaN(), -53},
               {std::numeric_limits<float>::infinity(), 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    int b = eng::textureBucketOf(c.scale);
    EXPECT_EQ(b, c.bucket);
    // Never drawn smaller than it was made by more than one step.
    if (c.scale > 1e-4f && c.scale < 1e6f) {
      EXPECT_GE(eng::textureBucketScale(b), c.scale * 0.9999f);
      EXPECT_LT(eng::textureBucketScale(b - 1), c.scale);
    }
  }
}

TEST(TexturePolicy, BucketSizeKeepsTheViewBoxWithinTheLimit) {
  struct Case {
    eng::Vec2 viewBox;
    float pxW, pxH;
    int limit, w, h;
  } cases[] = {
      {{100, 50}, 100, 50, 4096, 100, 50},      // an exact step
      {{100, 50}, 110, 40, 4096, 119, 60},      // the wider need rounds up a step
      {{100, 50}, 9000, 4500, 1024, 952, 476},  // stepped down below the largest side
      {{0, 0}, 0, 0, 4096, 1, 1},               // nothing to draw still gives a picture
  };
  for (const Case& c : cases) {
    TextureSize size;
    eng::textureBucket(c.viewBox, c.pxW, c.pxH, c.limit, size);
    EXPECT_EQ(size.w, c.w) << c.pxW;
    EXPECT_EQ(size.h, c.h) << c.pxW;
    EXPECT_LE(std::max(size.w, size.h), c.limit);
  }
}

TEST(TexturePolicy, ExactAndRasterizedSizes) {
  TextureBudgets budgets;
  TextureSize size;
  EXPECT_TRUE(eng::textureExactSize(99.6f, 20.4f, 4096, budgets, size));
  EXPECT_EQ(size.w, 100);
  EXPECT_EQ(size.h, 20);
  for (float bad : {0.f, -5.f, 5000.f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_FALSE(eng::textureExactSize(bad, 20, 4096, budgets, size)) << bad;

  bool stretched = true;
  TextureSize fitted = eng::rasterizedSize({200, 100}, 100, 100, false, stretched);
  EXPECT_FALSE(stretched);
  EXPECT_EQ(fitted.w, 100);
  EXPECT_EQ(fitted.h, 50);
  TextureSize exact = eng::rasterizedSize({200, 100}, 100, 100, true, stretched);
  EXPECT_TRUE(stretched);
  EXPECT_EQ(exact.w, 100);
  EXPECT_EQ(exact.h, 100);
  eng::rasterizedSize({200, 100}, 100, 51, true, stretched);  // a pixel off: kept, not stretched
  EXPECT_FALSE(stretched);
}

// `first`, then `count` frames in a row from `start`.
std::vector<uint64_t> framesFrom(uint64_t start, int count, std::vector<uint64_t> first) {
  for (int i = 0; i < count; ++i) first.push_back(start + static_cast<uint64_t>(i));
  return first;
}

// A size drawn on the listed frames: whether it has settled after each, and whether it recurs on the next.
TEST(TexturePolicy, SizesSettleAndComeRound) {
  TextureBudgets budgets;  // settles after 3 frames in a row; recurs within 240 frames
  struct Case {
    const char* what;
    std::vector<uint64_t> frames;
    bool settled;
    uint64_t askedAt;
    bool recurs;
  } cases[] = {
      {"three frames in a row", {10, 11, 12}, true, 13, false},
      {"a gap breaks the streak", {10, 11, 13}, false, 20, true},
      {"drawn twice in a frame counts once", {10, 10, 11}, false, 11, false},
      {"comes round within the window", {10}, false, 250, true},
      {"too long ago to recur", {10}, false, 251, false},
      {"just drawn: asked again in the frame", {10, 100}, false, 100, true},
      // A pulse passing a size again lingers a few frames at its slow turns: not a rest.
      {"come round, staying a few frames", {10, 100, 101, 102, 103, 104}, false, 200, true},
      {"come round, staying on", framesFrom(100, 30, {10}), true, 200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::SizeStreaks streaks(budgets);
    TextureKey key{7, 0, 40, 30};
    bool settled = false;
    for (uint64_t f : c.frames) settled = streaks.settled(key, f);
    EXPECT_EQ(settled, c.settled);
    EXPECT_EQ(streaks.recurs(key, c.askedAt), c.recurs);
    EXPECT_FALSE(streaks.recurs({7, 0, 41, 30}, c.askedAt));  // another size is not this one
  }
}

TEST(TexturePolicy, OldSizesAreForgottenOnlyAfterTheirTime) {
  TextureBudgets budgets;
  budgets.recurFrames = 100000;  // so that recurs() shows whether the size is still noted
  eng::SizeStreaks streaks(budgets);
  TextureKey key{1, 0, 10, 10};
  streaks.settled(key, 100);
  streaks.forgetOld(1800);  // 1700 frames later: still noted
  EXPECT_TRUE(streaks.recurs(key, 1900));
  streaks.forgetOld(1921);  // not a sweep frame
  EXPECT_TRUE(streaks.recurs(key, 1930));
  streaks.forgetOld(1920);  // past 1800 frames, on a sweep
  EXPECT_FALSE(streaks.recurs(key, 1930));
}

TEST(TexturePolicy, FrameClockCountsThePixelsAndAlwaysMakesTheFirstPicture) {
  TextureBudgets budgets;
  eng::RasterMeter meter(budgets);
  const double budgetPixels = budgets.rasterMsPerFrame / budgets.msPerPixel;
  EXPECT_FALSE(meter.wouldOverrun(1, 10 * budgetPixels));  // nothing made yet in the frame
  meter.account(1, budgetPixels / 2, 999);                 // the measured time is ignored on this clock
  EXPECT_FALSE(meter.wouldOverrun(1, budgetPixels / 4));
  EXPECT_TRUE(meter.wouldOverrun(1, budgetPixels * 3 / 4));
  EXPECT_FALSE(meter.wouldOverrun(2, 10 * budgetPixels));  // a new frame starts afresh
  EXPECT_TRUE(meter.fitsInFrame(1000, 1e9));               // the frame's work is not timed off the wall clock
}

TEST(TexturePolicy, WallClockLearnsTheRasterizersPace) {
  TextureBudgets budgets;
  eng::RasterMeter meter(budgets);
  meter.setWallClock(true);
  // A machine four times slower than the model: pictures large enough to time teach it.
  const double px = 100000, slowMs = 4 * budgets.costMs(px);
  for (uint64_t f = 1; f <= 20; ++f) meter.account(f, px, slowMs);
  // 1 ms spent in frame 21 (less than measured, to leave room): 20 000 more pixels cost about 3.6 ms here.
  meter.account(21, 1, 1.0);
  EXPECT_FALSE(meter.wouldOverrun(21, 20000 * 0.9));
  EXPECT_TRUE(meter.wouldOverrun(21, 20000 * 1.2));
  // A small picture says nothing of the pace.
  eng::RasterMeter steady(budgets);
  steady.setWallClock(true);
  steady.account(1, 100, 50);
  EXPECT_TRUE(steady.fitsInFrame(budgets.frameWorkMs - budgets.costMs(20000) - 0.01, 20000));
  EXPECT_FALSE(steady.fitsInFrame(budgets.frameWorkMs - budgets.costMs(20000) + 0.01, 20000));
  EXPECT_TRUE(steady.fitsInFrame(-1, 1e9));  // no start known
}

TEST(TexturePolicy, ABandIsSizedByThePicturesOwnPaceToFitWhatIsLeft) {
  TextureBudgets budgets;
  eng::RasterMeter meter(budgets);
  meter.setWallClock(true);
  // A picture 1000 pixels wide whose bands each pay 2 ms (its shapes read again) and 40 ns a pixel: two
  // bands of sizes well apart tell the two parts apart.
  eng::BandPace pace;
  meter.learnBand(pace, 20000, 2 + 0.8);
  meter.learnBand(pace, 60000, 2 + 2.4);
  EXPECT_NEAR(meter.bandMs(pace, 0), 2, 1e-9);
  EXPECT_NEAR(meter.bandMs(pace, 100000), 6, 1e-9);
  const double perRow = 1000 * 40e-6;
  struct Case {
    double ms;
    int rowsLeft;
    bool create;
    int most, least;  // the rows expected, within
  } cases[] = {
      {6, 1000, false, static_cast<int>((6 * 5 / 6.0 - 2) / perRow), static_cast<int>((6 * 5 / 6.0 - 2) / perRow) - 1},
      {2.1, 1000, false, 0, 0},  // the part every band pays leaves no room for the fewest rows
      {8, 5, false, 5, 5},       // only five rows left: they are the band
      {2.1, 5, false, 0, 0},
      // Never more than a few milliseconds of rows: a band's pixels are not all alike.
      {100, 1000, false, static_cast<int>(budgets.maxBandMs / perRow),
       static_cast<int>(budgets.maxBandMs / perRow) - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    int rows = meter.bandRowsWithin(c.ms, 1000, 1000, c.rowsLeft, c.create, pace);
    EXPECT_LE(rows, c.most);
    EXPECT_GE(rows, c.least);
  }
  // Its first band also makes the empty texture: a million pixels take 1.6 ms of the room.
  int withTexture = meter.bandRowsWithin(8, 1000, 1000, 1000, true, pace);
  EXPECT_NEAR(withTexture, static_cast<int>(((8 - 1.6) * 5 / 6 - 2) / perRow), 1);
  // A picture with no band made yet is sized by what the last one taught; the frame clock counts pixels.
  eng::BandPace fresh;
  EXPECT_GT(meter.bandMs(fresh, 0), 1);  // from the first guess of 1 ms towards this picture's 2
  EXPECT_LT(meter.bandMs(fresh, 0), 2);
  eng::RasterMeter frameClock(budgets);
  frameClock.learnBand(fresh, 1000, 50);  // nothing learnt off the wall clock
  EXPECT_DOUBLE_EQ(frameClock.bandMs(fresh, 1000), budgets.costMs(1000));
}

using eng::TextureAction;
using eng::TextureFact;

struct Choice {
  TextureAction action;
  std::vector<TextureFact> asked;
};
// Chooses from `rules` with `holding` the facts that hold, noting what was asked.
template <size_t N>
Choice choose(const eng::TextureRule (&rules)[N], std::set<TextureFact> holding) {
  Choice c{};
  c.action = eng::chooseTexture(rules, [&](TextureFact f) {
    c.asked.push_back(f);
    return holding.count(f) > 0;
  });
  return c;
}

TEST(TextureRules, AnExactSizeIsMadeUsedOrStoodInFor) {
  using F = TextureFact;
  using A = TextureAction;
  struct Case {
    const char* what;
    std::set<F> holding;
    A action;
  } cases[] = {
      {"made already, whatever else holds", {F::Made, F::FirstSight, F::Settled}, A::UseMade},
      {"prepared in part: finished now", {F::PreparedInPart, F::Large}, A::FinishPrepared},
      {"being upgraded: a stand-in", {F::Upgrading, F::FirstSight}, A::StandInUpgrading},
      {"a kept scene's large picture", {F::Large, F::KeptStandIn, F::FirstSight}, A::UseKeptStandIn},
      {"a small kept copy does not count", {F::KeptStandIn, F::FirstSight}, A::MakeNow},
      {"first sight of a large picture", {F::FirstSight, F::Large}, A::QuickStandIn},
      {"a pulse a pixel off", {F::Recurring, F::PixelOff, F::Room}, A::UseNeighbour},
      {"a pulse with room", {F::Recurring, F::Room}, A::MakeRecurring},
      {"a pulse without room, not settled", {F::Recurring}, A::Next},
      {"settled, one band, room", {F::Settled, F::OneBand, F::Room}, A::MakeSettled},
      {"settled, one band, no room", {F::Settled, F::OneBand}, A::Next},
      {"settled, many bands", {F::Settled, F::ManyBands}, A::StartUpgrade},
      {"a size still moving", {F::OneBand, F::Room}, A::Next},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Choice got = choose(eng::kExactTextureRules, c.holding);
    EXPECT_EQ(got.action, c.action);
    std::set<F> once(got.asked.begin(), got.asked.end());
    EXPECT_EQ(once.size(), got.asked.size()) << "a fact asked twice";
  }
}

// Some facts note what they saw (a size's streak, a texture's last use): they are asked only when a rule
// reaches them, so the streak moves once per frame and a texture not drawn is not kept alive.
TEST(TextureRules, FactsThatNoteAreAskedOnlyWhenReached) {
  using F = TextureFact;
  auto asked = [](const Choice& c, F f) { return std::count(c.asked.begin(), c.asked.end(), f) > 0; };
  Choice made = choose(eng::kExactTextureRules, {F::Made});
  EXPECT_EQ(made.asked, std::vector<F>{F::Made});
  Choice first = choose(eng::kExactTextureRules, {F::FirstSight});
  EXPECT_FALSE(asked(first, F::Settled));
  Choice moving = choose(eng::kExactTextureRules, {});
  EXPECT_TRUE(asked(moving, F::Settled));  // a size not yet settled is noted
  EXPECT_FALSE(asked(moving, F::PixelOff));
  EXPECT_FALSE(asked(moving, F::KeptStandIn));
  Choice pulse = choose(eng::kExactTextureRules, {F::Recurring, F::PixelOff});
  EXPECT_FALSE(asked(pulse, F::Settled));  // the action notes it itself

  Choice small = choose(eng::kBucketTextureRules, {});
  EXPECT_EQ(small.action, TextureAction::MakeNow);
  EXPECT_FALSE(asked(small, F::Nearest));  // room and one band: nothing stands in, nothing is touched
  EXPECT_EQ(choose(eng::kBucketTextureRules, {F::Overrun, F::Nearest}).action, TextureAction::StandIn);
  EXPECT_EQ(choose(eng::kBucketTextureRules, {F::ManyBands, F::Overrun, F::Nearest}).action,
            TextureAction::StandInAndUpgrade);
  EXPECT_EQ(choose(eng::kBucketTextureRules, {F::ManyBands, F::Large, F::FirstSight}).action,
            TextureAction::QuickStandIn);
  EXPECT_EQ(choose(eng::kBucketTextureRules, {F::ManyBands, F::Large}).action, TextureAction::MakeNow);
}

}  // namespace
