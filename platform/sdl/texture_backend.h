#pragma once
// What the picture cache asks of the graphics library: rasterizing an SVG (whole, or one band of rows),
// making, filling and destroying textures, and a clock. The cache itself decides which textures to make,
// keep and give up; this is only the doing.
#include <cstdint>
#include <string>

#include "engine/render/sprite_catalog.h"

struct SDL_Texture;

namespace plat {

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

// The sprite's SVG text: its mended text, or else its file (empty when unreadable).
std::string svgTextOf(const eng::SpriteInfo& info);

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
  virtual Raster rasterizePicture(const eng::SpriteInfo& info, int w, int h, bool stretch, std::string& error) = 0;
  // The viewBox region x y vw vh of an SVG rasterized over w x rows pixels.
  virtual Raster rasterizeBand(const std::string& svg, float x, float y, float vw, float vh, int w, int rows,
                               std::string& error) = 0;
  virtual void free(Raster& raster) = 0;

  // A texture of a whole picture (kept in the output's format when `opaque` allows); null on failure.
  virtual SDL_Texture* createFrom(const Raster& raster, bool opaque, std::string& error) = 0;
  // An empty texture to be filled band by band, in the output's format or ours.
  virtual SDL_Texture* create(int w, int h, bool outputFormat) = 0;
  // Rows of `raster` (its top-left w x h) copied into the texture at x, y.
  virtual bool update(SDL_Texture* texture, int x, int y, int w, int h, const Raster& raster, std::string& error) = 0;
  // Drawn blended and sampled linearly.
  virtual void ready(SDL_Texture* texture) = 0;
  virtual void destroy(SDL_Texture* texture) = 0;
  // A copy a third of the size across of a readable texture (null when it cannot be made).
  virtual SDL_Texture* shrunkCopy(SDL_Texture* big, int w, int h) = 0;
  // Magenta and white checks in a dark frame: impossible to mistake for art.
  virtual SDL_Texture* makePlaceholder(int size) = 0;

  // A counter for timing rasterizing, and the milliseconds since one of its readings.
  virtual uint64_t counter() const = 0;
  virtual double msSince(uint64_t counter) const = 0;
  // Gives freed heap memory back to the system (the last scene's objects are gone by now).
  virtual void releaseHeap() = 0;
};

}  // namespace plat
