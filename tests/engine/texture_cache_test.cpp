// The picture cache over a fake backend that hands out numbered textures and plain pixel buffers: which
// textures stay, which go, and how a large picture is filled band by band.
#include "engine/render/texture_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using eng::Raster;
using eng::TextureCache;
using eng::TextureHandle;

// Textures are numbers; pixels are opaque unless told otherwise.
class FakeBackend : public eng::TextureBackend {
 public:
  struct Band {
    TextureHandle texture;
    int y, rows;
  };
  std::set<uintptr_t> live;  // textures made and not destroyed
  std::vector<Band> bands;   // band updates, in order
  std::map<uintptr_t, std::pair<int, int>> sizes;

  int maxTextureSide() const override { return 4096; }
  void setReadable(bool) override {}
  void setOutputFormat(uint32_t) override {}
  bool hasOutputFormat() const override { return false; }
  Raster rasterizePicture(const eng::SpriteInfo&, int w, int h, bool, std::string&) override {
    nowMs += bandOverheadMs + msPerPixel * w * h;
    return raster(w, h);
  }
  Raster rasterizeBand(const std::string&, float, float, float, float, int w, int rows, std::string&) override {
    nowMs += bandOverheadMs + msPerPixel * w * rows;
    return raster(w, rows);
  }
  void free(Raster& r) override {
    delete static_cast<std::vector<uint32_t>*>(r.owner);
    r = {};
  }
  TextureHandle createFrom(const Raster& r, bool, std::string&) override { return make(r.w, r.h); }
  TextureHandle create(int w, int h, bool) override {
    nowMs += msPerCreatedPixel * w * h;
    return make(w, h);
  }
  bool update(TextureHandle t, int, int y, int, int rows, const Raster&, std::string&) override {
    bands.push_back({t, y, rows});
    return t != nullptr;
  }
  void ready(TextureHandle) override {}
  void destroy(TextureHandle t) override {
    if (t) {
      EXPECT_EQ(live.erase(reinterpret_cast<uintptr_t>(t)), 1u) << "destroyed twice or never made";
    }
  }
  TextureHandle shrunkCopy(TextureHandle, int w, int h) override { return make(w / 3, h / 3); }
  TextureHandle makePlaceholder(int n) override { return make(n, n); }
  // A clock that moves only as pictures are made (by nothing unless costs are given) and as a test says.
  double nowMs = 1000, msPerPixel = 0, bandOverheadMs = 0, msPerCreatedPixel = 0;
  uint64_t counter() const override { return static_cast<uint64_t>(nowMs * 1000); }
  double msSince(uint64_t c) const override { return nowMs - static_cast<double>(c) / 1000; }
  void releaseHeap() override {}
  eng::Vec2 viewOrigin(const std::string&) const override { return {}; }

 private:
  uintptr_t next_ = 1;
  static Raster raster(int w, int h) {
    auto* px = new std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xFF000000u);
    Raster r;
    r.owner = px;
    r.pixels = reinterpret_cast<uint8_t*>(px->data());
    r.w = w, r.h = h, r.pitch = w * 4;
    r.alphaMask = 0xFF000000u;
    r.ours = true;
    return r;
  }
  TextureHandle make(int w, int h) {
    uintptr_t id = next_++;
    live.insert(id);
    sizes[id] = {w, h};
    return reinterpret_cast<TextureHandle>(id);
  }
};

eng::SpriteInfo picture(const std::string& name) {
  eng::SpriteInfo info;
  info.name = name;
  info.size = {100, 100};
  info.ok = true;
  info.mended = "<svg viewBox='0 0 100 100'/>";  // never read from a file
  return info;
}

struct Fixture {
  FakeBackend backend;
  std::unique_ptr<TextureCache> cache = std::make_unique<TextureCache>(backend);
  std::vector<eng::SpriteInfo> infos{picture("a"), picture("b"), picture("c"), picture("d"), picture("e")};
  // Draws sprite `id` at 50 x 50 pixels (a bucket texture of 10000 bytes).
  eng::CachedTexture draw(int id, uint64_t frame) {
    return cache->get(id, &infos[static_cast<size_t>(id)], 50, 50, false, frame);
  }
};

TEST(TextureCache, EvictsTheLeastRecentlyUsedPastTheBudgetButNeverWhatTheFrameDrew) {
  Fixture f;
  f.cache->setBudgetBytes(3 * 10000);
  std::vector<TextureHandle> made;
  for (int id = 0; id < 5; ++id) {
    made.push_back(f.draw(id, 10 + id).texture);
    f.cache->trim(10 + id);
  }
  EXPECT_LE(f.cache->bytes(), 30000u);
  EXPECT_EQ(f.cache->textures(), 3u);
  // The two drawn longest ago went; the last three are there still, drawn again without rasterizing.
  EXPECT_FALSE(f.backend.live.count(reinterpret_cast<uintptr_t>(made[0])));
  EXPECT_FALSE(f.backend.live.count(reinterpret_cast<uintptr_t>(made[1])));
  int before = f.cache->rasterizations();
  for (int id = 2; id < 5; ++id) EXPECT_EQ(f.draw(id, 20).texture, made[static_cast<size_t>(id)]);
  EXPECT_EQ(f.cache->rasterizations(), before);

  // A frame that needs more than the budget goes over it rather than evicting what it draws.
  for (int id = 0; id < 5; ++id) f.draw(id, 30);
  f.cache->trim(30);
  EXPECT_EQ(f.cache->textures(), 5u);
  f.cache->trim(31);  // the next frame draws none of them: back within the budget
  EXPECT_LE(f.cache->bytes(), 30000u);

  f.cache.reset();
  EXPECT_TRUE(f.backend.live.empty()) << "every texture is given back";
}

// A hint pulsing on a screen whose pictures already pass the budget, hidden for a moment between its
// pulses: its sizes are made in its first rounds and kept, not evicted each time it hides and made again
// as it comes round; once it has stopped for a while they go.
TEST(TextureCache, APulsingPicturesSizesAreKeptPastTheBudgetWhileItPulses) {
  Fixture f;
  f.cache->setExactSizes(true);
  f.cache->setBudgetBytes(10000);  // the background alone fills it
  const int round = 30;            // up through 40..49 pixels and down, then hidden for ten frames
  auto frameOf = [&](int r, int k) { return static_cast<uint64_t>(100 + r * round + k); };
  std::vector<int> made;
  for (int r = 0; r < 8; ++r) {
    for (int k = 0; k < round; ++k) {
      uint64_t frame = frameOf(r, k);
      f.draw(0, frame);
      if (k < 20) {
        float px = static_cast<float>(k < 10 ? 40 + k : 59 - k);
        f.cache->get(1, &f.infos[1], px, px, true, frame);
      }
      f.cache->trim(frame);
    }
    made.push_back(f.cache->rasterizations());
  }
  EXPECT_EQ(made[3], made.back()) << "rounds after the first few make nothing";
  EXPECT_LE(f.cache->textures(), 1u + 12u) << "the background, the hint's sizes and its bucket";
  // The hint gone for longer than a pulse comes round: its sizes go, back within the budget.
  for (uint64_t frame = frameOf(8, 0); frame < frameOf(8, 0) + 300; ++frame) {
    f.draw(0, frame);
    f.cache->trim(frame);
  }
  EXPECT_EQ(f.cache->textures(), 1u);
  EXPECT_LE(f.cache->bytes(), 10000u);
}

// A picture growing slowly (dough rising) settles at a new size every few frames and never comes back to
// one: its sizes are not a pulse's, and the budget still holds them to it.
TEST(TextureCache, AGrowingPicturesSizesAreNotKeptPastTheBudget) {
  Fixture f;
  f.cache->setExactSizes(true);
  f.cache->setBudgetBytes(10000);  // the background alone fills it
  for (uint64_t frame = 100; frame < 100 + 4 * 120; ++frame) {
    f.draw(0, frame);
    float px = 40.0f + static_cast<float>((frame - 100) / 4);  // a new whole-pixel size every 4 frames
    f.cache->get(1, &f.infos[1], px, px, true, frame);
    f.cache->trim(frame);
  }
  EXPECT_LE(f.cache->textures(), 1u + 3u) << "the background and the growing picture's last sizes";
}

TEST(TextureCache, AKeptScenesPicturesSurviveASwitchOthersGo) {
  struct Case {
    bool kept;
    bool survives;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    Fixture f;
    f.cache->sceneChanged(100, c.kept);
    TextureHandle first = f.draw(0, 100).texture;
    f.cache->trim(100);
    f.cache->sceneChanged(101);  // another scene, drawing another picture
    f.draw(1, 101);
    f.cache->trim(101);
    EXPECT_EQ(f.backend.live.count(reinterpret_cast<uintptr_t>(first)) == 1, c.survives);
    // Back in the first scene: a kept picture is drawn as it was, without rasterizing again.
    f.cache->sceneChanged(200, c.kept);
    int before = f.cache->rasterizations();
    TextureHandle again = f.draw(0, 200).texture;
    EXPECT_EQ(again == first, c.survives);
    EXPECT_EQ(f.cache->rasterizations() == before, c.survives);
  }
}

// A kept scene that drew its large picture at two sizes keeps a third of the larger between visits, so
// that it can stand in for the full size while that is made again.
TEST(TextureCache, AKeptScenesLargePictureStaysAsAThirdOfItsLargestSize) {
  for (bool largeFirst : {true, false}) {
    SCOPED_TRACE(largeFirst);
    Fixture f;
    eng::SpriteInfo& info = f.infos[0];
    f.cache->sceneChanged(1, true);
    uint64_t frame = 1;
    double pixels = 0;
    for (float px : largeFirst ? std::vector<float>{1200, 600} : std::vector<float>{600, 1200})
      while (!f.cache->prepare(0, &info, px, px, frame, pixels)) ++frame;
    ++frame;
    eng::CachedTexture big = f.cache->get(0, &info, 1200, 1200, false, frame);
    f.cache->get(0, &info, 600, 600, false, frame);
    f.cache->trim(frame);
    f.cache->sceneChanged(++frame);  // another scene
    f.draw(1, frame);
    f.cache->trim(frame);
    std::vector<std::pair<int, int>> thirds;
    for (uintptr_t t : f.backend.live)
      if (f.backend.sizes[t].first < 600) thirds.push_back(f.backend.sizes[t]);
    EXPECT_EQ(std::count(thirds.begin(), thirds.end(), std::pair{big.w / 3, big.h / 3}), 1);
    EXPECT_FALSE(f.backend.live.count(reinterpret_cast<uintptr_t>(big.texture))) << "the full size goes";
  }
}

// Prepared and not drawn yet, a picture waits over the budget: one for the next scene through the switch
// into it, one for the scene on screen (shown later in it) only until that scene is left.
TEST(TextureCache, APreparedPictureWaitsUndrawnThroughTheSceneItIsFor) {
  Fixture f;
  f.cache->setBudgetBytes(1);
  f.cache->sceneChanged(1);
  double pixels = 0;
  f.cache->prepare(0, &f.infos[0], 50, 50, 1, pixels);           // for the next scene
  f.cache->prepare(1, &f.infos[1], 50, 50, 1, pixels, 0, true);  // for this one, later
  f.draw(2, 1);
  f.cache->trim(1);
  EXPECT_EQ(f.cache->textures(), 3u);
  f.cache->sceneChanged(2);
  f.draw(3, 2);
  f.cache->trim(2);
  int made = f.cache->rasterizations();
  f.draw(0, 3);
  EXPECT_EQ(f.cache->rasterizations(), made) << "the next scene's picture was kept for it";
  f.draw(1, 3);
  EXPECT_EQ(f.cache->rasterizations(), made + 1) << "the last scene's went with it";
}

TEST(TextureCache, APreparedLargePictureIsFilledBandByBandThenDrawnAsItIs) {
  struct Case {
    int mirror;
    bool fromTheBottom;
  } cases[] = {{0, false}, {TextureCache::kMirrorY, true}, {TextureCache::kMirrorX, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mirror);
    Fixture f;
    eng::SpriteInfo& info = f.infos[0];
    double pixels = 0;
    int calls = 0;
    uint64_t frame = 1;
    while (!f.cache->prepare(0, &info, 600, 600, frame++, pixels, c.mirror)) ++calls;
    ASSERT_GT(calls, 0) << "a large picture takes more than one band";
    ASSERT_GT(f.backend.bands.size(), 1u);
    // One texture, its rows each filled once, top down (or bottom up when mirrored down).
    TextureHandle t = f.backend.bands[0].texture;
    auto [w, h] = f.backend.sizes[reinterpret_cast<uintptr_t>(t)];
    std::vector<int> filled(static_cast<size_t>(h), 0);
    for (const auto& b : f.backend.bands) {
      EXPECT_EQ(b.texture, t);
      for (int y = b.y; y < b.y + b.rows; ++y) ++filled[static_cast<size_t>(y)];
    }
    EXPECT_EQ(filled, std::vector<int>(static_cast<size_t>(h), 1));
    EXPECT_EQ(f.backend.bands[0].y == 0, !c.fromTheBottom);
    EXPECT_DOUBLE_EQ(pixels, static_cast<double>(w) * h);
    // The scene then draws it: the same texture, nothing rasterized in that frame.
    int before = f.cache->rasterizations();
    eng::CachedTexture drawn = f.cache->get(0, &info, 600, 600, false, frame, c.mirror);
    EXPECT_EQ(drawn.texture, t);
    EXPECT_EQ(drawn.w, w);
    EXPECT_TRUE(drawn.opaque);
    EXPECT_EQ(f.cache->rasterizations(), before);
  }
}

// On the wall clock (a window), as this machine's rasterizer goes: every band pays 1 ms, then 40 ns a pixel.
struct PacedFixture : Fixture {
  PacedFixture() {
    cache->setBudgetByWallClock(true);
    backend.msPerPixel = 40e-6, backend.bandOverheadMs = 1, backend.msPerCreatedPixel = 1.6e-6;
  }
  // A frame whose drawing and presenting take `drawMs`, drawing sprite 0 at 600 x 600 pixels, then what it
  // has left rasterized ahead: the texture drawn, and the whole frame's work in `workMs`.
  eng::CachedTexture frame(uint64_t n, double drawMs, double& workMs) {
    double start = backend.nowMs;
    cache->setFrameStart(backend.counter());
    eng::CachedTexture t = cache->get(0, &infos[0], 600, 600, false, n);
    backend.nowMs += drawMs;
    size_t bands = backend.bands.size();
    cache->trim(n);
    EXPECT_EQ(backend.bands.size(), bands) << "no band while drawing on the wall clock";
    cache->rasterizeAhead(n);
    workMs = backend.nowMs - start;
    return t;
  }
};

TEST(TextureCache, OnTheWallClockAStandInGivesWayBandByBandInWhatEachFrameLeaves) {
  struct Case {
    double drawMs;
    int withinFrames;  // the full picture drawn by then
  } cases[] = {{4, 8}, {9, 12}};
  eng::TextureBudgets budgets;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawMs);
    PacedFixture f;
    double work = 0;
    eng::CachedTexture first = f.frame(1, c.drawMs, work);
    EXPECT_LT(first.w, 300) << "first sight of a large picture: a third-size stand-in at once";
    uint64_t n = 2;
    for (; n < 60; ++n) {
      eng::CachedTexture t = f.frame(n, c.drawMs, work);
      if (t.w >= 600) break;
      // The drawing and a band of the picture together stay within the frame's work ahead.
      EXPECT_LE(work, budgets.aheadWorkMs + 0.01) << "frame " << n;
    }
    EXPECT_LE(n, static_cast<uint64_t>(c.withinFrames));
  }
}

TEST(TextureCache, OnTheWallClockPreparationWaitsForAFrameWithRoomButNotLong) {
  eng::TextureBudgets budgets;
  eng::TextureSize full;  // the size bucket above 600 pixels
  eng::textureBucket({100, 100}, 600, 600, 4096, full);
  // Frames whose drawing leaves no room for a band at the frame's work ahead: nothing is made until the
  // wait is long enough; then a band within the limit of a frame kept waiting (11.5 ms drawn), or, when
  // even that has no room (13.5 ms drawn), the fewest rows after a long wait.
  struct Case {
    double drawnMs;
    uint64_t waitFrames;
    double limitMs;  // the frame's work with the band, at most
    int mostRows;
  } cases[] = {{11.5, budgets.bandWaitFrames, budgets.aheadLimitMs, full.h},
               {13.5, budgets.starveFrames, 13.5 + 1 + 1.6e-6 * full.w * full.h + 40e-6 * full.w * budgets.minBandRows,
                budgets.minBandRows}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawnMs);
    PacedFixture f;
    double pixels = 0;
    auto prepare = [&](uint64_t frame, double drawnMs) {
      double start = f.backend.nowMs, before = pixels;
      f.cache->setFrameStart(f.backend.counter());
      f.backend.nowMs += drawnMs;
      bool done = f.cache->prepare(0, &f.infos[0], 600, 600, frame, pixels);
      return std::make_tuple(done, pixels - before, f.backend.nowMs - start);
    };
    for (uint64_t frame = 10; frame < 10 + c.waitFrames; ++frame) {
      auto [done, made, work] = prepare(frame, c.drawnMs);
      EXPECT_FALSE(done);
      EXPECT_EQ(made, 0) << "frame " << frame;
    }
    auto [done, made, work] = prepare(10 + c.waitFrames, c.drawnMs);
    EXPECT_FALSE(done);
    EXPECT_GT(made, 0);
    EXPECT_LE(made, static_cast<double>(full.w) * c.mostRows);
    EXPECT_LE(work, c.limitMs + 0.01);
    // Frames with room: bands sized to it, the picture whole within a few frames.
    uint64_t frame = 100;
    for (bool whole = false; !whole && frame < 130; ++frame) {
      auto [d, m, w] = prepare(frame, 4);
      whole = d;
      EXPECT_GT(m, 0);
      EXPECT_LE(w, budgets.aheadWorkMs + 0.01);
    }
    EXPECT_LT(frame, 110u);
    EXPECT_DOUBLE_EQ(pixels, static_cast<double>(full.w) * full.h);
  }
}

}  // namespace
