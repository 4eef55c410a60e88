#pragma once
// SVG sprites rasterized through SDL2_image and kept as textures.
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
// rasterizing in a loop).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/sprite_catalog.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

struct SpriteTexture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  bool opaque = false;       // every pixel has full alpha: may be copied without blending
  bool exact = false;        // rasterized at exactly the requested whole-pixel size
  bool placeholder = false;  // the sprite could not be drawn
};

class SpriteTextures {
 public:
  explicit SpriteTextures(SDL_Renderer* renderer);
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // The texture to draw sprite `id` at about pxW x pxH screen pixels; rasterizes on a miss. A sprite that
  // cannot be drawn (id -1, info null or not ok, the rasterizer fails) gives the placeholder texture.
  // Each is logged once, except a file the catalog found unusable (it logged that, naming the file).
  // `upright`: the quad is drawn as a plain copy, so a settled exact size can help.
  // `ahead`: a preparation for a scene about to be entered; a large sprite gets its exact-size texture at
  // once instead of after it has kept its size for a few frames.
  SpriteTexture get(int id, const eng::SpriteInfo* info, float pxW, float pxH, bool upright, uint64_t frame,
                    bool ahead = false);
  // Magenta and white checks in a dark frame: impossible to mistake for art.
  SDL_Texture* placeholder();

  void setExactSizes(bool on) { exactSizes_ = on; }
  // Largest texture side to make, whatever the zoom: more texels than the screen shows waste memory.
  void setSizeLimit(int px) { limit_ = std::max(64, std::min(px, maxTexture_)); }
  void setBudgetBytes(size_t bytes) { budget_ = bytes; }
  // Evicts down to the budget, sparing what `frame` used (the renderer calls it after each frame).
  void trim(uint64_t frame);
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
  // A bucket texture has w = h = 0 and its bucket; an exact one has its size and bucket 0.
  struct Key {
    int id, bucket, w, h;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    SpriteTexture tex;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
  };
  struct Streak {
    uint64_t lastFrame = 0;
    int frames = 0;
  };
  SpriteTexture placeholderTexture();
  const Entry* find(const Key& key, uint64_t frame);
  // The cached texture of this sprite closest in size to w x h, if any (stands in while the frame's
  // rasterizing time is used up).
  const Entry* nearest(int id, int w, int h, uint64_t frame);
  bool overRasterBudget(uint64_t frame) const { return rasterFrame_ == frame && rasterMs_ > kRasterBudgetMs; }
  static constexpr double kRasterBudgetMs = 8;
  uint64_t rasterFrame_ = ~0ull;
  double rasterMs_ = 0;
  const Entry* rasterizeInto(const Key& key, const eng::SpriteInfo& info, int w, int h, uint64_t frame);
  bool settled(const Key& exactKey, uint64_t frame);
  void evict(uint64_t frame);
  void reportOnce(int id, const std::string& text);

  SDL_Renderer* renderer_;
  SDL_Texture* placeholder_ = nullptr;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::unordered_map<Key, Streak, KeyHash> streaks_;  // exact sizes seen lately
  std::unordered_set<int> failed_;                    // sprite ids that draw the placeholder
  std::unordered_set<int> reported_;                  // sprite ids already logged
  size_t budget_ = 32u << 20;
  size_t bytes_ = 0;
  int rasterizations_ = 0;
  int maxTexture_ = 4096;  // what the renderer takes
  int limit_ = 4096;
  bool exactSizes_ = false;
};

}  // namespace plat
