/*
 * Rasterizes SVG pictures into SDL surfaces and turns those into textures of one renderer.
 * rasterizePicture or rasterizeBand yields a Raster holding a surface; createFrom makes a whole
 * texture from one, or create makes an empty texture that update fills piece by piece. The caller
 * hands each raster back to free and each texture to destroy. The readable and output format
 * settings are read when a texture is made, so a change leaves existing textures as they were.
 */
#include "platform/sdl/sdl_texture_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/render/texture_policy.h"
#include "platform/sdl/heap_release.h"
#include "platform/sdl/svg_view.h"

namespace plat {

using eng::Raster;
using eng::TextureHandle;

namespace {
SDL_Texture* sdl(TextureHandle t) { return static_cast<SDL_Texture*>(t); }

// The Raster points into the surface's pixels and keeps the surface in `owner`, so `pixels` is
// valid only until free. A null surface gives a default Raster, which is how the rasterize methods
// report failure.
Raster rasterOf(SDL_Surface* s) {
  Raster r;
  if (!s) return r;
  r.owner = s;
  r.pixels = static_cast<uint8_t*>(s->pixels);
  r.w = s->w, r.h = s->h, r.pitch = s->pitch;
  r.bytesPerPixel = s->format->BytesPerPixel;
  r.alphaMask = s->format->Amask;
  r.ours = s->format->format == SDL_PIXELFORMAT_ARGB8888;
  return r;
}
}  // namespace

eng::Vec2 SdlTextureBackend::viewOrigin(const std::string& svg) const { return svgViewOrigin(svg); }

// The smaller limit, so a texture of this side fits both ways. 0 means the query failed or the
// renderer reported 0 for a side.
int SdlTextureBackend::maxTextureSide() const {
  SDL_RendererInfo ri;
  if (SDL_GetRendererInfo(renderer_, &ri) != 0) return 0;
  return std::min(ri.max_texture_width, ri.max_texture_height);
}

void SdlTextureBackend::setOutputFormat(uint32_t format) {
  outputFormat_ = format == SDL_PIXELFORMAT_RGB888 ? format : 0;  // ARGB8888 is ours already
}

// Only streaming textures can be locked, which shrunkCopy depends on.
int SdlTextureBackend::access() const { return readable_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC; }

Raster SdlTextureBackend::rasterizePicture(const eng::SpriteInfo& info, int w, int h, bool stretch,
                                           std::string& error) {
  SDL_Surface* surface = nullptr;
  bool stretched = false;
  eng::rasterizedSize(info.size, w, h, stretch, stretched);
  std::string text;
  if (stretched) {
    text = eng::svgTextOf(info);
    eng::Vec2 o = svgViewOrigin(text);
    // The view covers the whole picture but is given the proportions of w x h. The 1e-3 floor
    // keeps a zero size from making an empty view.
    text = svgWithView(text, o.x, o.y, std::max(info.size.x, 1e-3f), std::max(info.size.y, 1e-3f), w, h);
  }
  // SDL_RWFromConstMem reads the memory in place, so `text` is declared outside the block above to
  // outlive the stream.
  SDL_RWops* rw = stretched             ? SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()))
                  : info.mended.empty() ? SDL_RWFromFile(info.path.c_str(), "rb")
                                        : SDL_RWFromConstMem(info.mended.data(), static_cast<int>(info.mended.size()));
  if (rw) {
    surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!surface) error = IMG_GetError();
  } else {
    error = SDL_GetError();
  }
  if (!surface) return {};
  // Into the format the software renderer draws into (a copy without conversion is the fast one).
  // Float rounding in SDL_image can also add a mostly transparent extra column or row: cut it off, so
  // an opaque background stays opaque and the size is the one asked for.
  SDL_Surface* cut =
      SDL_CreateRGBSurfaceWithFormat(0, std::min(w, surface->w), std::min(h, surface->h), 32, SDL_PIXELFORMAT_ARGB8888);
  if (cut) {
    // Without this the blit would blend onto the empty target and multiply colours by alpha: half
    // transparent white, 0x80FFFFFF, would come out near 0x80808080.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(surface, nullptr, cut, nullptr);
    SDL_FreeSurface(surface);
    surface = cut;
  }
  return rasterOf(surface);
}

// x, y, vw and vh are in the SVG's own units, w and rows in pixels: at 0.5 units a pixel, 16 rows
// need a vh of 8. The result is not cut to size, so its w and h may differ from those asked for.
Raster SdlTextureBackend::rasterizeBand(const std::string& svg, float x, float y, float vw, float vh, int w, int rows,
                                        std::string& error) {
  std::string text = svgWithView(svg, x, y, vw, vh, w, rows);
  SDL_Surface* band = nullptr;
  if (SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()))) {
    band = IMG_LoadSizedSVG_RW(rw, w, rows);
    SDL_RWclose(rw);
    if (!band) error = IMG_GetError();
  } else {
    error = SDL_GetError();
  }
  if (band && band->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(band, SDL_PIXELFORMAT_ARGB8888, 0);
    // The old surface goes whether or not the conversion worked; on failure `band` is null and an
    // empty Raster is returned with the error.
    SDL_FreeSurface(band);
    band = converted;
    if (!band) error = SDL_GetError();
  }
  return rasterOf(band);
}

void SdlTextureBackend::free(Raster& raster) {
  SDL_FreeSurface(static_cast<SDL_Surface*>(raster.owner));
  // Clearing `owner` makes a second call free nothing, as SDL_FreeSurface ignores null.
  raster = {};
}

// Tries up to three ways, each failure falling through to the next; `error` is set only when the
// last one fails. The raster must hold a surface, which stays the caller's.
TextureHandle SdlTextureBackend::createFrom(const Raster& raster, bool opaque, std::string& error) {
  auto* surface = static_cast<SDL_Surface*>(raster.owner);
  int w = surface->w, h = surface->h;
  SDL_Texture* tex = nullptr;
  if (opaque && outputFormat_ && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // The same layout without alpha: the pixels go in as they are.
    tex = SDL_CreateTexture(renderer_, outputFormat_, access(), w, h);
    if (tex && SDL_UpdateTexture(tex, nullptr, surface->pixels, surface->pitch) != 0) {
      SDL_DestroyTexture(tex);
      tex = nullptr;
    }
  }
  // SDL_CreateTextureFromSurface makes static textures, so a readable one has to be created and
  // filled by hand.
  if (!tex && readable_ && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access(), w, h);
    if (tex && SDL_UpdateTexture(tex, nullptr, surface->pixels, surface->pitch) != 0) {
      SDL_DestroyTexture(tex);
      tex = nullptr;
    }
  }
  if (!tex) tex = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!tex) error = SDL_GetError();
  return tex;
}

// Pass outputFormat only while hasOutputFormat() is true, since 0 names no pixel layout. The
// pixels are undefined until update has written them.
TextureHandle SdlTextureBackend::create(int w, int h, bool outputFormat) {
  return SDL_CreateTexture(renderer_, outputFormat ? outputFormat_ : uint32_t{SDL_PIXELFORMAT_ARGB8888}, access(), w,
                           h);
}

// Copies from the raster's first pixel, whatever the target: y 32 and h 16 put its rows 0 to 15
// into texture rows 32 to 47. The raster needs at least w x h pixels in the texture's own layout,
// as nothing is converted.
bool SdlTextureBackend::update(TextureHandle handle, int x, int y, int w, int h, const Raster& raster,
                               std::string& error) {
  SDL_Texture* texture = sdl(handle);
  SDL_Rect dst{x, y, w, h};
  if (!texture || SDL_UpdateTexture(texture, &dst, raster.pixels, raster.pitch) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

void SdlTextureBackend::ready(TextureHandle handle) {
  SDL_Texture* texture = sdl(handle);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

void SdlTextureBackend::destroy(TextureHandle texture) {
  if (texture) SDL_DestroyTexture(sdl(texture));
}

// Makes a copy a third of the size across, at least one pixel each way: 1000 x 601 becomes 333 x
// 200. w and h must be the texture's real size, because the locked pixels are read by them.
TextureHandle SdlTextureBackend::shrunkCopy(TextureHandle handle, int w, int h) {
  SDL_Texture* big = sdl(handle);
  Uint32 format = 0;
  void* pixels = nullptr;
  int pitch = 0;
  // The lock comes last, so an early return leaves nothing to unlock.
  if (!readable_ || SDL_QueryTexture(big, &format, nullptr, nullptr, nullptr) != 0 || SDL_BYTESPERPIXEL(format) != 4 ||
      SDL_LockTexture(big, nullptr, &pixels, &pitch) != 0)
    return nullptr;
  SDL_Texture* out = nullptr;
  // Wraps the locked pixels without copying them, so the texture must stay locked until the
  // stretch is done.
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w / 3), std::max(1, h / 3), 32, format);
  if (from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0) {
    out = SDL_CreateTexture(renderer_, format, access(), to->w, to->h);
    if (out && SDL_UpdateTexture(out, nullptr, to->pixels, to->pitch) != 0) {
      SDL_DestroyTexture(out);
      out = nullptr;
    }
    if (out) ready(out);
  }
  SDL_FreeSurface(to);
  SDL_FreeSurface(from);
  SDL_UnlockTexture(big);
  return out;
}

TextureHandle SdlTextureBackend::makePlaceholder(int n) {
  constexpr int cell = 4, border = 2;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  auto* px = static_cast<uint32_t*>(s->pixels);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      bool edge = x < border || y < border || x >= n - border || y >= n - border;
      // Cells alternate by the parity of their column plus row: pixel (5, 5) is in cell (1, 1),
      // sum 2, magenta; (9, 5) is in cell (2, 1), sum 3, white.
      bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
      // The pitch is in bytes, hence the division by 4 to step in pixels.
      px[y * (s->pitch / 4) + x] = edge ? 0xFF302020u : magenta ? 0xFFFF00FFu : 0xFFFFFFFFu;
    }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Nearest keeps the checks sharp when scaled; ready() would set linear.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  }
  return t;
}

uint64_t SdlTextureBackend::counter() const { return SDL_GetPerformanceCounter(); }

// `counter` must be an earlier value of counter(). With 10,000,000 ticks a second, 3,000,000 ticks
// give 300 ms.
double SdlTextureBackend::msSince(uint64_t counter) const {
  return 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - counter) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlTextureBackend::releaseHeap() { releaseFreeHeap(); }

}  // namespace plat
