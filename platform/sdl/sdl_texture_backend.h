/*
 * Declares the SDL side of the texture interface: rasters hold SDL surfaces and handles are SDL
 * textures, both passed as engine types, so this header needs no SDL include. Set the readable
 * flag and output format before making the textures they should apply to.
 */
#pragma once
// The picture cache's backend on SDL2 and SDL2_image.
#include "engine/render/texture_cache.h"

struct SDL_Renderer;

namespace plat {

class SdlTextureBackend : public eng::TextureBackend {
 public:
  explicit SdlTextureBackend(SDL_Renderer* renderer) : renderer_(renderer) {}
  int maxTextureSide() const override;
  void setReadable(bool on) override { readable_ = on; }
  void setOutputFormat(uint32_t format) override;
  bool hasOutputFormat() const override { return outputFormat_ != 0; }
  eng::Raster rasterizePicture(const eng::SpriteInfo& info, int w, int h, bool stretch, std::string& error) override;
  eng::Raster rasterizeBand(const std::string& svg, float x, float y, float vw, float vh, int w, int rows,
                            std::string& error) override;
  void free(eng::Raster& raster) override;
  // Leaves the raster to the caller, who still has to free it.
  eng::TextureHandle createFrom(const eng::Raster& raster, bool opaque, std::string& error) override;
  eng::TextureHandle create(int w, int h, bool outputFormat) override;
  bool update(eng::TextureHandle texture, int x, int y, int w, int h, const eng::Raster& raster,
              std::string& error) override;
  // Sets blending and linear scaling, which createFrom and create leave to this call.
  void ready(eng::TextureHandle texture) override;
  void destroy(eng::TextureHandle texture) override;
  eng::TextureHandle shrunkCopy(eng::TextureHandle big, int w, int h) override;
  eng::TextureHandle makePlaceholder(int size) override;
  uint64_t counter() const override;
  double msSince(uint64_t counter) const override;
  void releaseHeap() override;
  eng::Vec2 viewOrigin(const std::string& svg) const override;

 private:
  int access() const;  // SDL_TEXTUREACCESS_* of the textures made
  // Borrowed: it is never destroyed here and must outlive the calls that use it.
  SDL_Renderer* renderer_;
  uint32_t outputFormat_ = 0;  // an opaque picture's format (0: ours)
  // Makes new textures streaming; while it is false shrunkCopy returns null.
  bool readable_ = false;
};

}  // namespace plat
