#pragma once
// SVG sprites as SDL textures: the picture cache (engine/render/texture_cache.h, which decides what to
// rasterize, keep and give up) over its SDL backend, handing the renderer SDL textures.
#include <cstddef>
#include <cstdint>

#include "engine/render/texture_cache.h"
#include "platform/sdl/sdl_texture_backend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

using SpriteTexture = eng::TextureView<SDL_Texture*>;

// What each call does is told in engine/render/texture_cache.h.
class SpriteTextures {
 public:
  explicit SpriteTextures(SDL_Renderer* renderer) : backend_(renderer), cache_(backend_) {}

  SpriteTexture get(int id, const eng::SpriteInfo* info, float pxW, float pxH, bool upright, uint64_t frame,
                    int mirror = 0) {
    return sdl(cache_.get(id, info, pxW, pxH, upright, frame, mirror));
  }
  bool prepare(int id, const eng::SpriteInfo* info, float pxW, float pxH, uint64_t frame, double& pixels,
               int mirror = 0, bool forSceneOnScreen = false) {
    return cache_.prepare(id, info, pxW, pxH, frame, pixels, mirror, forSceneOnScreen);
  }
  static constexpr int kMirrorX = eng::TextureCache::kMirrorX, kMirrorY = eng::TextureCache::kMirrorY;
  void sceneChanged(uint64_t frame, bool kept = false) { cache_.sceneChanged(frame, kept); }
  SDL_Texture* placeholder() { return static_cast<SDL_Texture*>(cache_.placeholder()); }
  void setExactSizes(bool on) { cache_.setExactSizes(on); }
  void setReadable(bool on) { cache_.setReadable(on); }
  void setOutputFormat(uint32_t format) { cache_.setOutputFormat(format); }
  void setSizeLimit(int px) { cache_.setSizeLimit(px); }
  void setBudgetBytes(size_t bytes) { cache_.setBudgetBytes(bytes); }
  void setBudgetByWallClock(bool on) { cache_.setBudgetByWallClock(on); }
  void setFrameStart(uint64_t counter) { cache_.setFrameStart(counter); }
  void trim(uint64_t frame) { cache_.trim(frame); }
  void rasterizeAhead(uint64_t frame) { cache_.rasterizeAhead(frame); }
  double roomAheadMs() const { return cache_.roomAheadMs(); }
  size_t bytes() const { return cache_.bytes(); }
  size_t textures() const { return cache_.textures(); }
  int rasterizations() const { return cache_.rasterizations(); }
  void clear() { cache_.clear(); }
  void dropTextures() { cache_.dropTextures(); }

 private:
  static SpriteTexture sdl(const eng::CachedTexture& t) {
    return eng::retyped(t, static_cast<SDL_Texture*>(t.texture));
  }
  SdlTextureBackend backend_;  // before the cache, which gives its textures back to it
  eng::TextureCache cache_;
};

}  // namespace plat
