#pragma once
// What the picture cache decides, apart from any renderer: every budget and the rasterizer's cost in one
// description, the sizes a picture is made at, which sizes have settled or come round again, and how much
// rasterizing a frame still has room for. The renderer's texture cache asks these; they draw nothing.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/core/math.h"

namespace eng {

// Every budget of the picture cache, and its cost model: rasterizing costs `msPerPixel` per pixel (the
// software rasterizer on this machine). Runs on the frame clock (headless) count that figure, so a run
// repeats exactly; on the wall clock it is only the first guess of a pace measured as pictures are made.
struct TextureBudgets {
  double msPerPixel = 45.0 / 1e6;
  size_t cacheBytes = 16u << 20;     // least recently used textures go past this
  double rasterMsPerFrame = 5;       // rasterizing in one frame, the first picture always made
  double frameWorkMs = 12;           // what a frame may take with an upgrade's band (wall clock)
  int bandPixels = 96 * 1024;        // a band of a large picture: a few milliseconds of rasterizing
  uint64_t bandWaitFrames = 3;       // a band at least every few frames, room or not
  int settleFrames = 3;              // the same size this many frames in a row: settled
  int exactMinPixels = 1;            // every size: an unscaled copy is faster, sharper and allocates nothing
  uint64_t recurFrames = 240;        // a size seen again within this many frames recurs
  uint64_t streakKeptFrames = 1800;  // a size not seen for this many frames is forgotten
  uint64_t streakSweepFrames = 120;  // how often sizes are looked over to forget
  int recurringPixels = 160 * 160;   // recurring sizes this small each get a texture
  size_t keptMaxBytes = 1u << 20;    // larger kept pictures stay at a third of their size
  int timedMinPixels = 16 * 1024;    // pictures large enough to time the rasterizer's pace by

  constexpr double costMs(double pixels) const { return pixels * msPerPixel; }
};

// A cached picture: a bucket texture has w = h = 0 and its bucket; an exact one has its size and bucket 0.
struct TextureKey {
  int id, bucket, w, h;
  friend bool operator==(const TextureKey&, const TextureKey&) = default;
};
struct TextureKeyHash {
  size_t operator()(const TextureKey& k) const;
};

// Size buckets: a scale (viewBox units to pixels) rounded up to the next step of 2^(1/4).
int textureBucketOf(float scale);
float textureBucketScale(int bucket);

struct TextureSize {
  int w = 0, h = 0;
};
// The bucket for drawing a viewBox of `viewBox` units at about pxW x pxH, no side past `limit`; its size in `size`.
int textureBucket(Vec2 viewBox, float pxW, float pxH, int limit, TextureSize& size);
// The whole-pixel size for an exact texture, or false when the size cannot have one.
bool textureExactSize(float pxW, float pxH, int limit, const TextureBudgets& budgets, TextureSize& size);
// The size the rasterizer makes for w x h: the viewBox fitted inside, its proportions kept; or exactly
// w x h, stretched, when `stretch` and the proportions differ by more than a pixel.
TextureSize rasterizedSize(Vec2 viewBox, int w, int h, bool stretch, bool& stretched);

// The exact sizes drawn lately: which have settled (drawn a few frames in a row) and which come round
// again (a pulse or a swing).
class SizeStreaks {
 public:
  explicit SizeStreaks(const TextureBudgets& budgets) : budgets_(&budgets) {}
  // Notes the size drawn in `frame`; true once it has been drawn the settling frames in a row.
  bool settled(const TextureKey& key, uint64_t frame);
  // Drawn at this size before, though not in the last frame.
  bool recurs(const TextureKey& key, uint64_t frame) const;
  // Forgets sizes not seen for a while (every few frames), so tweens do not grow the table.
  void forgetOld(uint64_t frame);
  void clear() { streaks_.clear(); }

 private:
  struct Streak {
    uint64_t lastFrame = 0;
    int frames = 0;
    bool cameRound = false;  // this streak began as the size came round again
  };
  const TextureBudgets* budgets_;
  std::unordered_map<TextureKey, Streak, TextureKeyHash> streaks_;
};

// The rasterizing time of each frame: counted from the pixels on the frame clock, measured on the wall clock.
class RasterMeter {
 public:
  explicit RasterMeter(const TextureBudgets& budgets) : budgets_(&budgets), msPerPixel_(budgets.msPerPixel) {}
  void setWallClock(bool on) { wallClock_ = on; }
  bool wallClock() const { return wallClock_; }
  // `pixels` were rasterized in `frame`, in `measuredMs` on the wall clock (unused on the frame clock).
  void account(uint64_t frame, double pixels, double measuredMs);
  // Rasterizing `pixels` more would take the frame past its rasterizing time (never for its first picture).
  bool wouldOverrun(uint64_t frame, double pixels) const;
  // Whether `pixels` more still fit in a frame whose work has taken `elapsedMs` (always off the wall clock,
  // or with no start known: elapsedMs < 0).
  bool fitsInFrame(double elapsedMs, double pixels) const;

 private:
  const TextureBudgets* budgets_;
  double msPerPixel_;  // the pace measured on the wall clock
  bool wallClock_ = false;
  uint64_t frame_ = ~0ull;
  double ms_ = 0;
};

}  // namespace eng
