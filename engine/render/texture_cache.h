#pragma once
// SVG sprites rasterized into textures and kept, through a backend that does the graphics library's part
// (TextureBackend): the cache decides what to make, keep and give up, with no graphics library here.
//
// Size buckets: a sprite is rasterized at its viewBox size times a scale rounded *up* to the next step of
// 2^(1/4) (about 19 %), so a window resize or a scale tween reuses a texture instead of rasterizing every
// frame, and a texture is never drawn more than 19 % smaller than it was rasterized (the software
// renderer samples nearest, which shows outlines breaking up when shrinking much more).
//
// Settled sizes (software renderer only): a large upright sprite drawn at the same whole-pixel size for a
// few frames in a row also gets a texture of exactly that size, because the software renderer copies an
// unscaled texture about twice as fast as a scaled one. Tweens keep using the buckets.
//
// Memory: textures are evicted least recently used once their bytes pass the budget, but never one
// that was used in the current frame (a frame that needs more than the budget goes over it instead of
// rasterizing in a loop), nor one prepared ahead that has not been drawn yet, nor the sizes of a picture
// drawn at several sizes in the last few seconds (a pulsing hint's). Once a new scene
// has drawn its first frame, what it has not drawn and nobody prepared goes.
//
// Large pictures (backgrounds) are rasterized in bands of rows, one band per call, when prepared ahead;
// one first needed while drawing, with nothing to stand in for it, is drawn from a texture a third of its
// size across for the few frames its full-size texture takes to rasterize band by band. No frame rasterizes a whole
// background at once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/sprite_catalog.h"
#include "engine/render/texture_policy.h"

namespace eng {

// A texture as the backend knows it (null: none).
using TextureHandle = void*;

// The sprite's SVG text: its mended text, or else its file (empty when unreadable).
std::string svgTextOf(const SpriteInfo& info);

// The pixels of a rasterized picture, held by the backend until freed. 32-bit rows in ARGB8888 when
// `ours` (a failed conversion may leave another layout).
struct Raster {
  void* owner = nullptr;  // the backend's own; null: no picture
  uint8_t* pixels = nullptr;
  int w = 0, h = 0, pitch = 0;
  int bytesPerPixel = 4;
  uint32_t alphaMask = 0;
  bool ours = false;
  explicit operator bool() const { return owner != nullptr; }
  uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(pixels + y * pitch); }
};

class TextureBackend {
 public:
  virtual ~TextureBackend() = default;
  // Largest texture side the renderer takes (0: not known).
  virtual int maxTextureSide() const = 0;
  // Textures whose pixels may be read back (a large turned picture is sampled from them).
  virtual void setReadable(bool on) = 0;
  // The format drawn into when an opaque picture may be kept in it (0: ours).
  virtual void setOutputFormat(uint32_t format) = 0;
  virtual bool hasOutputFormat() const = 0;

  // The whole SVG at w x h (stretched to it, or fitted keeping its aspect), cut to at most that size.
  virtual Raster rasterizePicture(const SpriteInfo& info, int w, int h, bool stretch, std::string& error) = 0;
  // The viewBox region x y vw vh of an SVG rasterized over w x rows pixels.
  virtual Raster rasterizeBand(const std::string& svg, float x, float y, float vw, float vh, int w, int rows,
                               std::string& error) = 0;
  virtual void free(Raster& raster) = 0;

  // A texture of a whole picture (kept in the output's format when `opaque` allows); null on failure.
  virtual TextureHandle createFrom(const Raster& raster, bool opaque, std::string& error) = 0;
  // An empty texture to be filled band by band, in the output's format or ours.
  virtual TextureHandle create(int w, int h, bool outputFormat) = 0;
  // Rows of `raster` (its top-left w x h) copied into the texture at x, y.
  virtual bool update(TextureHandle texture, int x, int y, int w, int h, const Raster& raster, std::string& error) = 0;
  // Drawn blended and sampled linearly.
  virtual void ready(TextureHandle texture) = 0;
  virtual void destroy(TextureHandle texture) = 0;
  // A copy a third of the size across of a readable texture (null when it cannot be made).
  virtual TextureHandle shrunkCopy(TextureHandle big, int w, int h) = 0;
  // Magenta and white checks in a dark frame: impossible to mistake for art.
  virtual TextureHandle makePlaceholder(int size) = 0;

  // A counter for timing rasterizing, and the milliseconds since one of its readings.
  virtual uint64_t counter() const = 0;
  virtual double msSince(uint64_t counter) const = 0;
  // Gives freed heap memory back to the system (the last scene's objects are gone by now).
  virtual void releaseHeap() = 0;
  // The top-left corner of an SVG's viewBox ({0, 0} when there is none).
  virtual Vec2 viewOrigin(const std::string& svg) const = 0;
};

// A texture to draw and what is known of its pixels; `Handle` is the backend's own type where it is known.
template <class Handle>
struct TextureView {
  Handle texture = nullptr;
  int w = 0, h = 0;
  bool opaque = false;       // every pixel has full alpha: may be copied without blending
  bool exact = false;        // rasterized at exactly the requested whole-pixel size
  bool placeholder = false;  // the sprite could not be drawn
  // Texels [x0, x1) x [y0, y1) are all opaque (a picture opaque but for an antialiased edge or corner):
  // a copy of them alone needs no blending. Empty when none is known.
  int coreX0 = 0, coreY0 = 0, coreX1 = 0, coreY1 = 0;
  // The last frame the renderer copied it see-through, kept in its cache entry (null: not cached).
  uint64_t* seeThrough = nullptr;
};
using CachedTexture = TextureView<TextureHandle>;

// The same texture under the backend's own handle.
template <class To, class From>
TextureView<To> retyped(const TextureView<From>& f, To handle) {
  return {handle, f.w, f.h, f.opaque, f.exact, f.placeholder, f.coreX0, f.coreY0, f.coreX1, f.coreY1, f.seeThrough};
}

class TextureCache {
 public:
  explicit TextureCache(TextureBackend& backend);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture to draw sprite `id` at about pxW x pxH screen pixels; rasterizes on a miss. A sprite that
  // cannot be drawn (id -1, info null or not ok, the rasterizer fails) gives the placeholder texture.
  // Each is logged once, except a file the catalog found unusable (it logged that, naming the file).
  // `upright`: the quad is drawn as a plain copy, so a settled exact size can help.
  // A large sprite seen for the first time gets its exact-size texture at once.
  // `mirror` (kMirrorX, kMirrorY): the picture is made mirrored, so that a mirrored sprite is drawn as a
  // plain copy too (the software renderer's textured triangles cost many times more).
  CachedTexture get(int id, const SpriteInfo* info, float pxW, float pxH, bool upright, uint64_t frame, int mirror = 0);
  // Gets the texture ready ahead of its first draw, a band at a time for a large picture: true when it is
  // ready (or cannot be made); the pixels rasterized are added to `pixels`. Until drawn it is kept through
  // the next scene (or, `forSceneOnScreen`, through the scene on screen only).
  bool prepare(int id, const SpriteInfo* info, float pxW, float pxH, uint64_t frame, double& pixels, int mirror = 0,
               bool forSceneOnScreen = false);
  static constexpr int kMirrorX = 1, kMirrorY = 2;
  // A scene was entered: after its first frame what it has not drawn is released. `kept`: the pictures
  // this scene draws stay between its visits (neither released at a switch nor evicted).
  void sceneChanged(uint64_t frame, bool kept = false);
  // Magenta and white checks in a dark frame: impossible to mistake for art.
  TextureHandle placeholder();

  void setExactSizes(bool on) { exactSizes_ = on; }
  // Textures whose pixels the renderer may read (the software renderer's own memory):
  // a large turned picture is sampled from them.
  void setReadable(bool on);
  // The pixel format drawn into. An opaque picture is kept in it when it has the same layout as ours
  // (a window without alpha): the software renderer then copies it row by row, with no conversion.
  void setOutputFormat(uint32_t format);
  // Largest texture side to make, whatever the zoom: more texels than the screen shows waste memory.
  void setSizeLimit(int px) { limit_ = std::max(64, std::min(px, maxTexture_)); }
  void setBudgetBytes(size_t bytes) { budgets_.cacheBytes = bytes; }
  // The rasterizing time of a frame measured on the wall clock (a window) or estimated from the pixels
  // (headless, the default: a run then repeats exactly).
  void setBudgetByWallClock(bool on) { meter_.setWallClock(on); }
  // When the frame's work began (the backend's counter; 0: not known). On the wall clock, pictures
  // being upgraded to full size get a band only while the frame's work stays well within a 60 Hz refresh.
  void setFrameStart(uint64_t counter) { frameStart_ = counter; }
  // Continues the bands of pictures being upgraded to full size, within what is left of the frame's
  // rasterizing time (on the frame clock; on the wall clock rasterizeAhead does); then evicts down to the
  // budget, sparing what `frame` used (the renderer calls it after each frame).
  void trim(uint64_t frame);
  // On the wall clock, after the frame is presented: the bands of pictures drawn from a stand-in, each cut
  // to what is left of the frame's work (TextureBudgets::aheadWorkMs), one kept waiting a few frames
  // allowed a little more. Nothing on the frame clock.
  void rasterizeAhead(uint64_t frame);
  // What is left of the frame's work for rasterizing and preparing ahead, in milliseconds (wall clock).
  double roomAheadMs() const;
  size_t bytes() const { return bytes_; }
  size_t textures() const { return entries_.size(); }
  int rasterizations() const { return rasterizations_; }
  // Forgets everything, including which sprites failed (so a fixed file is read again).
  void clear();
  // Destroys every texture (the renderer lost them) but remembers which sprites failed.
  void dropTextures();

  // The bucket step for a scale (viewBox units to pixels): the smallest k with 2^(k/4) >= scale.
  static int bucketOf(float scale);
  static float bucketScale(int bucket);

 private:
  using Key = TextureKey;
  struct Entry {
    CachedTexture tex;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
    bool fresh = false;  // prepared ahead and not drawn yet
    int epoch = 0;       // the scene switches counted when it was prepared
    uint64_t seeThrough = 0;
    bool kept = false;  // drawn by a scene whose pictures stay between its visits
  };
  // A picture rasterized band by band into its texture.
  struct Job {
    Key key;
    SpriteInfo info;                  // a copy: the catalog may move its entries while the job runs
    TextureHandle texture = nullptr;  // filled band by band; made with its first band
    int w = 0, h = 0;
    bool opaque = true;             // every band so far
    std::vector<uint8_t> rowEdges;  // per row: how far its see-through edges reach (rowEdgesOf)
    bool outputFormat = false;      // made in the output's format, foreseeing an opaque picture
    Vec2 unitsPerPixel;             // of the viewBox, across and down
    std::string text;               // the SVG
    Vec2 origin;                    // of its viewBox
    int nextRow = 0, bandRows = 1;
    int epoch = 0;
    uint64_t lastWanted = 0;    // the last frame that drew from a stand-in for it
    bool upgrade = false;       // a stand-in is drawn meanwhile
    BandPace pace;              // on the wall clock, learnt from its bands
    uint64_t waitingSince = 0;  // the frame of its last band (or when it first waited for one)
  };
  // A mirrored picture is cached as a sprite of its own: its id with the mirror in the high bits.
  static constexpr int kMirrorShift = 28;
  static int spriteOf(int id) { return id & ((1 << kMirrorShift) - 1); }
  static int mirrorOf(int id) { return id >> kMirrorShift; }
  CachedTexture placeholderTexture();
  const Entry* find(const Key& key, uint64_t frame);
  Entry* madeFor(const Key& key);                        // without marking it used
  static CachedTexture drawn(Entry& e, uint64_t frame);  // marked used and drawn
  // An exact texture of the sprite a pixel off the size asked for, or null.
  const Entry* besideExact(const Key& exact, uint64_t frame);
  // The bucket texture's key and size for drawing at about pxW x pxH.
  Key bucketKey(int id, const SpriteInfo& info, float pxW, float pxH, int& w, int& h) const;
  // The exact-size key when the sprite is large enough to gain from one (software renderer only).
  bool exactKey(int id, float pxW, float pxH, Key& key) const;
  bool hasAny(int id) const;
  // The cached texture of this sprite closest in size to w x h and at least a quarter of it across, if
  // any (stands in while the frame's rasterizing time is used up).
  const Entry* nearest(int id, int w, int h, uint64_t frame);
  // Rasterizing `pixels` more would take the frame past its rasterizing time (never for its first picture).
  bool wouldOverrun(uint64_t frame, double pixels) const;
  void account(uint64_t frame, uint64_t startedCounter, double pixels);
  uint64_t frameStart_ = 0;
  uint64_t lastBandFrame_ = 0;
  // Whether a band of `pixels` more still fits in the frame's work (always, off the wall clock).
  bool fitsInFrame(double pixels) const;
  bool fitsInFrameMs(double ms) const;  // the same, for work expected to take `ms`
  const Entry* rasterizeInto(const Key& key, const SpriteInfo& info, int w, int h, uint64_t frame);
  const Entry* store(const Key& key, const SpriteInfo& info, Raster& surface, uint64_t frame, bool fresh);
  const Entry* storeTexture(const Key& key, TextureHandle tex, int w, int h, bool opaque, uint64_t frame, bool fresh,
                            const std::vector<uint8_t>& rowEdges);
  void fail(int id, const SpriteInfo& info, const std::string& error);
  // Whether a picture of this sprite is foreseen to be opaque, from what was seen of it (its pictures
  // made before, or else the first band of this one).
  bool foreseenOpaque(int id, bool firstBandOpaque) const;
  // Makes a large picture band by band (its job started unless it is being made) and gives a small quick
  // texture of it to draw meanwhile.
  CachedTexture quickStandIn(const Key& key, const SpriteInfo& info, int w, int h, uint64_t frame);
  Job* jobFor(const Key& key);
  Job* startJob(const Key& key, const SpriteInfo& info, int w, int h);
  // Rasterizes the job's next band (of `rows` rows; 0: its usual band); true when the picture is whole
  // (the job is then done and stored).
  bool advance(Job& job, uint64_t frame, bool fresh, double& pixels, int rows = 0);
  // The rows of the job's next band that fit in what is left of the frame's work ahead (0: none); when it
  // has waited `bandWaitFrames` since `waitingSince`, what fits a little further, or at least the fewest.
  int bandRowsAhead(const Job& job, uint64_t frame, uint64_t waitingSince) const;
  uint64_t lastPrepareFrame_ = 0;   // the last frame a preparation rasterized in (wall clock)
  uint64_t prepareAskedFrame_ = 0;  // the last frame a preparation was asked for
  void finishJob(const Key& key, uint64_t frame);
  void dropJob(size_t index);
  // A texture of a picture drawn at several sizes in the last few seconds (a pulsing hint or button, a
  // rocking title drawn upright and turned), none past `pulseMaxBytes` (not a zooming background),
  // itself drawn in the last half minute (the bucket drawn between the pulse's sizes may go unused a
  // while): kept past the budget, since it would be made again the moment the pulse came round.
  bool pulseSize(const Key& key, const Entry& e, uint64_t frame) const;
  void evict(uint64_t frame);
  void release(uint64_t frame);
  void reportOnce(int id, const std::string& text);

  TextureBackend& backend_;
  TextureBudgets budgets_;
  SizeStreaks streaks_{budgets_};  // exact sizes seen lately
  RasterMeter meter_{budgets_};
  TextureHandle placeholder_ = nullptr;
  std::unordered_map<Key, Entry, TextureKeyHash> entries_;
  std::unordered_set<int> failed_;            // sprite ids that draw the placeholder
  std::unordered_set<int> reported_;          // sprite ids already logged
  std::unordered_map<int, bool> opaqueSeen_;  // sprite id -> its pictures were opaque so far
  std::vector<Job> jobs_;
  int epoch_ = 0;  // scene switches seen
  bool keptScene_ = false;
  static constexpr int kKeptStandIn = -1000;  // the bucket of such a third-size picture's key
  uint64_t switchFrame_ = 0, releaseFrame_ = 0;
  size_t bytes_ = 0;
  int rasterizations_ = 0;
  int maxTexture_ = 4096;  // what the renderer takes
  int limit_ = 4096;
  bool exactSizes_ = false;
};

}  // namespace eng
