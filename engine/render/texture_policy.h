#pragma once
// What the picture cache decides, apart from any renderer: every budget and the rasterizer's cost in one
// description, the sizes a picture is made at, which sizes have settled or come round again, and how much
// rasterizing a frame still has room for. The renderer's texture cache asks these; they draw nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/core/recycling_allocator.h"

namespace eng {

// Every budget of the picture cache, and its cost model: rasterizing costs `msPerPixel` per pixel (the
// software rasterizer on this machine). Runs on the frame clock (headless) count that figure, so a run
// repeats exactly; on the wall clock it is only the first guess of a pace measured as pictures are made.
struct TextureBudgets {
  double msPerPixel = 45.0 / 1e6;
  size_t cacheBytes = 16u << 20;  // least recently used textures go past this
  double rasterMsPerFrame = 5;    // rasterizing in one frame, the first picture always made
  double frameWorkMs = 12;        // what a frame may take with a picture made while drawing (wall clock)
  int bandPixels = 96 * 1024;     // a band of a large picture: a few milliseconds of rasterizing
  uint64_t bandWaitFrames = 3;    // a band at least every few frames, room or not
  // On the wall clock, what a frame rasterizes ahead after presenting (bands of pictures drawn from a
  // stand-in, and pictures of a scene to come) is cut to what is left of its work until `aheadWorkMs`, a
  // 60 Hz refresh less a margin for the estimates; a band kept waiting `bandWaitFrames` may take the frame
  // up to `aheadLimitMs`, and one kept waiting `starveFrames` is made with the fewest rows whatever the
  // frame has left. A band is sized by the pace measured, at least `minBandRows` rows and at most
  // `maxBandMs` of rows (a band's pixels are not all alike: the estimate may be off by twice that).
  double aheadWorkMs = 13;
  double aheadLimitMs = 14.5;
  uint64_t starveFrames = 30;
  int minBandRows = 8;
  double maxBandMs = 4;
  int maxBandPixels = 2 * 96 * 1024;      // the largest band rasterized at once (its pixels are held meanwhile)
  double msPerCreatedPixel = 1.6 / 1e6;   // an empty texture's first touch (its memory cleared)
  int settleFrames = 3;                   // the same size this many frames in a row: settled
  int returnedSettleFrames = 30;          // so for a size come round again (a pulse lingers at its turns)
  int exactMinPixels = 1;                 // every size: an unscaled copy is faster, sharper and allocates nothing
  uint64_t recurFrames = 240;             // a size seen again within this many frames recurs
  uint64_t streakKeptFrames = 1800;       // a size not seen for this many frames is forgotten
  uint64_t streakSweepFrames = 120;       // how often sizes are looked over to forget
  int recurringPixels = 160 * 160;        // recurring sizes this small each get a texture
  size_t keptMaxBytes = 1u << 20;         // larger kept pictures stay at a third of their size
  size_t pulseMaxBytes = 2u << 20;        // a pulsing picture's sizes up to this each are kept past the budget
  int pulseMaxSizes = 24;                 // a picture drawn lately at more sizes is growing, not pulsing
  size_t pulseMaxSpriteBytes = 8u << 20;  // and the sizes kept past the budget of one picture, together
  int timedMinPixels = 16 * 1024;         // pictures large enough to time the rasterizer's pace by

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
  // This size has come round again since it was first noted (a pulse passes its sizes again and again; a
  // picture growing slowly passes each once).
  bool hasComeRound(const TextureKey& key) const;
  // Forgets sizes not seen for a while (every few frames), so tweens do not grow the table.
  void forgetOld(uint64_t frame);
  void clear() { streaks_.clear(); }

 private:
  struct Streak {
    uint64_t lastFrame = 0;
    int frames = 0;
    bool cameRound = false;     // this streak began as the size came round again (this frame)
    bool returned = false;      // this streak began as the size came round again
    bool everReturned = false;  // some streak of it did, while it was noted
  };
  const TextureBudgets* budgets_;
  // Sizes come and go as pictures move: their entries are reused from a pool kept as it grew, so that
  // noting a new size once the pool has grown allocates nothing (a drawn frame is allocation-free).
  RecycledBlocks pool_;
  using StreakEntry = std::pair<const TextureKey, Streak>;
  std::unordered_map<TextureKey, Streak, TextureKeyHash, std::equal_to<TextureKey>, RecyclingAllocator<StreakEntry>>
      streaks_{0, TextureKeyHash{}, std::equal_to<TextureKey>{}, RecyclingAllocator<StreakEntry>(&pool_)};
};

// What a band of one picture costs on the wall clock: a part paid whatever its size (the whole SVG is read
// and all its shapes made ready for every band) and a part per pixel, learnt from the picture's own bands.
struct BandPace {
  double overheadMs = -1;  // -1: no band of it made yet
  double msPerPixel = 0;
  double lastPixels = 0, lastMs = 0;
};

// The rasterizing time of each frame: counted from the pixels on the frame clock, measured on the wall clock.
class RasterMeter {
 public:
  explicit RasterMeter(const TextureBudgets& budgets)
      : budgets_(&budgets), msPerPixel_(budgets.msPerPixel), msPerCreatedPixel_(budgets.msPerCreatedPixel) {}
  void setWallClock(bool on) { wallClock_ = on; }
  bool wallClock() const { return wallClock_; }
  // `pixels` were rasterized in `frame`, in `measuredMs` on the wall clock (unused on the frame clock).
  void account(uint64_t frame, double pixels, double measuredMs);
  // Rasterizing `pixels` more would take the frame past its rasterizing time (never for its first picture).
  bool wouldOverrun(uint64_t frame, double pixels) const;
  // Whether `pixels` more still fit in a frame whose work has taken `elapsedMs` (always off the wall clock,
  // or with no start known: elapsedMs < 0).
  bool fitsInFrame(double elapsedMs, double pixels) const;
  // An empty texture of `pixels` made in `measuredMs` (wall clock): the pace of making one is learnt.
  void accountCreated(double pixels, double measuredMs);
  double createMsFor(double pixels) const { return pixels * msPerCreatedPixel_; }
  // A band of a picture, `pixels` rasterized in `measuredMs` (wall clock): its pace learnt, and the part
  // every band pays taken as the first guess for the next picture.
  void learnBand(BandPace& pace, double pixels, double measuredMs);
  // What a band (or a whole picture) of `pixels` is expected to take at the picture's pace, or at the
  // pace measured for a picture with no band made yet (counted from the pixels off the wall clock).
  double bandMs(const BandPace& pace, double pixels) const;
  // The rows of a band `width` pixels wide that fit in `ms`, with an empty texture of `width` x `height`
  // made first when `create`: at most `rowsLeft` and the largest band, 0 when not even the fewest rows fit
  // (or all that are left, when fewer). A part of `ms` is kept back for the estimate's error.
  int bandRowsWithin(double ms, int width, int height, int rowsLeft, bool create, const BandPace& pace) const;

 private:
  const TextureBudgets* budgets_;
  double msPerPixel_;          // the pace measured on the wall clock
  double msPerCreatedPixel_;   // of an empty texture, measured on the wall clock
  double bandOverheadMs_ = 1;  // what a band pays whatever its size, as last learnt
  bool wallClock_ = false;
  uint64_t frame_ = ~0ull;
  double ms_ = 0;
};

// Which texture draws a picture, as a table of rules: the first rule whose facts all hold gives the
// action. Facts are asked in the table's order, each at most once, and only as far as a rule needs them
// (some are costly or note what they saw).
enum class TextureFact : uint8_t {
  Made,            // the texture of this key is there
  PreparedInPart,  // being made band by band ahead of its first draw
  Upgrading,       // being made band by band while a stand-in draws it
  Large,           // more than two bands: too much to make in one frame
  ManyBands,       // more than one band
  OneBand,         // one band at most
  KeptStandIn,     // a kept scene's third-size copy of it is there
  FirstSight,      // no texture of the sprite at all
  Recurring,       // a small size come round again (a pulse)
  PixelOff,        // an exact texture a pixel off this size is there
  Room,            // the frame has rasterizing time and work time left for it
  Overrun,         // the frame's rasterizing time is used up
  Settled,         // drawn at this size a few frames in a row (noting this frame)
  Nearest,         // a texture of the sprite at another size can stand in
  Count
};
enum class TextureAction : uint8_t {
  UseMade,
  FinishPrepared,     // the rest of its bands now, since it is needed
  StandInUpgrading,   // the nearest texture while the bands are made
  UseKeptStandIn,     // the third-size copy, and the full size started in bands
  QuickStandIn,       // a third-size texture now, the full size started in bands
  MakeNow,            // rasterized now (the placeholder if it cannot be)
  UseNeighbour,       // the texture a pixel off, copied unscaled (the size noted)
  MakeRecurring,      // rasterized now (the size noted); else the bucket rules
  MakeSettled,        // rasterized now; else the bucket rules
  StartUpgrade,       // started in bands; the bucket rules draw it meanwhile
  StandInAndUpgrade,  // the nearest texture, the full size started in bands
  StandIn,            // the nearest texture
  Next,               // nothing here: the next table (exact sizes), or make it now (buckets)
};
struct TextureRule {
  TextureAction then;
  uint8_t count;
  TextureFact when[3];
};

// An exact-size texture for an upright picture (whole pixels, copied unscaled).
inline constexpr TextureRule kExactTextureRules[] = {
    {TextureAction::UseMade, 1, {TextureFact::Made}},
    {TextureAction::FinishPrepared, 1, {TextureFact::PreparedInPart}},
    {TextureAction::StandInUpgrading, 1, {TextureFact::Upgrading}},
    // A kept scene's large picture at its next visit: its third-size copy while the full size is made.
    {TextureAction::UseKeptStandIn, 2, {TextureFact::Large, TextureFact::KeptStandIn}},
    // First sight: the exact size at once (no bucket texture first); a very large one from a quick texture.
    {TextureAction::QuickStandIn, 2, {TextureFact::FirstSight, TextureFact::Large}},
    {TextureAction::MakeNow, 1, {TextureFact::FirstSight}},
    // A pulse rarely comes round on the very same whole-pixel sizes: a texture a pixel off stands for it,
    // so the pulse settles on the textures of its first rounds.
    {TextureAction::UseNeighbour, 2, {TextureFact::Recurring, TextureFact::PixelOff}},
    // Each size of a pulse gets its own texture once, in a frame with room for it.
    {TextureAction::MakeRecurring, 2, {TextureFact::Recurring, TextureFact::Room}},
    // Settled at a new size: a small picture at once if the frame has room; a larger one band by band.
    {TextureAction::MakeSettled, 3, {TextureFact::Settled, TextureFact::OneBand, TextureFact::Room}},
    {TextureAction::StartUpgrade, 2, {TextureFact::Settled, TextureFact::ManyBands}},
    {TextureAction::Next, 0, {}},
};
// A bucket texture (sizes rounded up a step), or whatever stands in for it.
inline constexpr TextureRule kBucketTextureRules[] = {
    {TextureAction::UseMade, 1, {TextureFact::Made}},
    // Past the frame's rasterizing time, or a picture made in bands: another size stands in meanwhile.
    {TextureAction::StandInAndUpgrade, 2, {TextureFact::ManyBands, TextureFact::Nearest}},
    {TextureAction::StandIn, 2, {TextureFact::Overrun, TextureFact::Nearest}},
    {TextureAction::QuickStandIn, 2, {TextureFact::Large, TextureFact::FirstSight}},
    {TextureAction::MakeNow, 0, {}},
};

// The first rule of `rules` whose facts hold; `ask(fact)` is called once per fact at most.
template <class Ask>
TextureAction chooseTexture(std::span<const TextureRule> rules, Ask&& ask) {
  int8_t known[static_cast<size_t>(TextureFact::Count)] = {};  // 0: not asked, 1: holds, -1: does not
  for (const TextureRule& rule : rules) {
    bool holds = true;
    for (uint8_t i = 0; i < rule.count && holds; ++i) {
      int8_t& k = known[static_cast<size_t>(rule.when[i])];
      if (!k) k = ask(rule.when[i]) ? 1 : -1;
      holds = k > 0;
    }
    if (holds) return rule.then;
  }
  return TextureAction::Next;
}

}  // namespace eng
