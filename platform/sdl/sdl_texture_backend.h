#pragma once
// The picture cache's backend on SDL2 and SDL2_image.
#include "platform/sdl/texture_backend.h"

struct SDL_Renderer;

namespace plat {

class SdlTextureBackend : public TextureBackend {
 public:
  explicit SdlTextureBackend(SDL_Renderer* renderer) : renderer_(renderer) {}
  int maxTextureSide() const override;
  void setReadable(bool on) override { readable_ = on; }
  void setOutputFormat(uint32_t format) override;
  bool hasOutputFormat() const override { return outputFormat_ != 0; }
  Raster rasterizePicture(const eng::SpriteInfo& info, int w, int h, bool stretch, std::string& error) override;
  Raster rasterizeBand(const std::string& svg, float x, float y, float vw, float vh, int w, int rows,
                       std::string& error) override;
  void free(Raster& raster) override;
  SDL_Texture* createFrom(const Raster& raster, bool opaque, std::string& error) override;
  SDL_Texture* create(int w, int h, bool outputFormat) override;
  bool update(SDL_Texture* texture, int x, int y, int w, int h, const Raster& raster, std::string& error) override;
  void ready(SDL_Texture* texture) override;
  void destroy(SDL_Texture* texture) override;
  SDL_Texture* shrunkCopy(SDL_Texture* big, int w, int h) override;
  SDL_Texture* makePlaceholder(int size) override;
  uint64_t counter() const override;
  double msSince(uint64_t counter) const override;
  void releaseHeap() override;

 private:
  int access() const;  // SDL_TEXTUREACCESS_* of the textures made
  SDL_Renderer* renderer_;
  uint32_t outputFormat_ = 0;  // an opaque picture's format (0: ours)
  bool readable_ = false;
};

}  // namespace plat
