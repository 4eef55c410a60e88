#pragma once
// Draws the engine's DrawList through an SDL_Renderer: a window's (GPU where available) or a software
// renderer on a memory surface (headless runs, tests, screenshots, benchmarks).
#include <SDL_render.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/sprite_catalog.h"
#include "platform/sdl/covered_rects.h"
#include "platform/sdl/pixel_blend.h"
#include "platform/sdl/quad_geometry.h"
#include "platform/sdl/sprite_textures.h"
#include "platform/sdl/text_textures.h"
#include "platform/sdl/triangle_raster.h"
#include "platform/sdl/view_fit.h"

namespace plat {

// Pixels read back from the renderer, 0xAARRGGBB, row-major.
struct PixelImage {
  int w = 0, h = 0;
  std::vector<uint32_t> argb;
  uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * w + x]; }
};

class SdlRenderer {
 public:
  // Neither is owned; both must outlive this. The font is SWEET_FONT_FILE until setFontFile.
  SdlRenderer(SDL_Renderer* renderer, const eng::SpriteCatalog& catalog);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears to list.clear and draws every command in order. Does not present. If the output is not
  // list.screen pixels big, the frame is scaled to fill it.
  void render(const eng::DrawList& list);

  // Rasterizes a sprite ahead of its first draw (the loading screen prepares the next scene with it), a
  // band at a time for a large one: true once it is ready; adds the pixels rasterized to `pixels`. A
  // negative width or height: it will be drawn mirrored that way.
  bool prepareSprite(int sprite, float pixelWidth, float pixelHeight, double& pixels, bool forSceneOnScreen = false);
  // A new scene was entered: what it does not draw in its first frames is released. `kept`: what this
  // scene draws is kept between its visits.
  void sceneChanged(bool kept = false) {
    sprites_.sceneChanged(frame_ + 1, kept);
    textSwitchFrame_ = frame_ + 1;
  }
  // Rasterizing time per frame on the wall clock (a window) or estimated from pixels (headless).
  void setBudgetByWallClock(bool on) { sprites_.setBudgetByWallClock(on); }
  // When the frame's work began (SDL_GetPerformanceCounter), so that work that can wait fits around it.
  void setFrameStart(uint64_t counter) { sprites_.setFrameStart(counter); }
  // After presenting (wall clock): the bands of pictures drawn from a stand-in, in what the frame has left.
  void rasterizeAhead() { sprites_.rasterizeAhead(frame_); }
  double roomAheadMs() const { return sprites_.roomAheadMs(); }
  // Draws the game into this part of the output and the rest dark (a window wider than the game's view);
  // an empty rect, the default, is the whole output.
  void setView(const ViewRect& v) { view_ = v; }

  bool setFontFile(const std::string& path);
  // After the GPU device was lost or reset: every texture is made again on its next use.
  void dropTextures();
  void setTextureBudget(size_t bytes) { sprites_.setBudgetBytes(bytes); }
  // The pixel format of the window or surface drawn into (SDL_PIXELFORMAT_*).
  void setOutputFormat(uint32_t format) {
    outputFormat_ = format;
    if (software_) sprites_.setOutputFormat(format);
  }
  void setTextCacheLimit(size_t entries) { texts_.setLimit(entries); }
  // The memory surface a software renderer draws into (headless), so that the fast paths below write
  // into it directly; a window's surface is found without it. Not owned.
  void setOutputSurface(SDL_Surface* surface) { outputSurface_ = surface; }
  // The software renderer's fast paths, on by default: see-through copies, turned pictures and large
  // see-through fills blended by our own loops straight into the target, the opaque part of a picture on
  // screen copied unblended. Off, SDL draws the same pixels its own slower way.
  void setFastPaths(bool on) { fastPaths_ = on; }

  // Reads what has been drawn (call before presenting a window: its back buffer is undefined after).
  bool readPixels(PixelImage& out) const;
  bool savePng(const std::string& path) const;

  struct Stats {
    int rasterizations = 0;  // SVG rasterizations so far
    int textRenders = 0;     // strings rendered by SDL_ttf so far
    size_t spriteTextures = 0, spriteBytes = 0, textTextures = 0, textBytes = 0;
  };
  Stats stats() const;
  SDL_Renderer* sdl() const { return renderer_; }

 private:
  void drawSprite(const eng::DrawCmd& cmd);
  // The corners a command is drawn with: a mirrored rectangle's as an upright one, with its mirror.
  const eng::Vec2* drawnCorners(const eng::DrawCmd& cmd, eng::Vec2 buf[4], int& mirror) const;
  SpriteTexture spriteTexture(const eng::DrawCmd& cmd, const eng::SpriteInfo* info, const eng::Vec2 corners[4],
                              int mirror);
  // True when the command paints every pixel of the screen opaquely (so the clear under it is wasted).
  bool coversScreen(const eng::DrawCmd& cmd);
  SDL_FRect destination(const SpriteTexture& tex, const eng::Vec2 corners[4]) const;
  void drawText(const eng::DrawCmd& cmd);
  void drawSolid(const eng::DrawCmd& cmd);
  void drawQuad(const SpriteTexture& tex, const eng::Vec2 corners[4], eng::FillMethod fill, float amount,
                eng::Color color);
  void copyUpright(const SpriteTexture& tex, const eng::Vec2 corners[4], unsigned char alpha);
  // The texels of a copy to `dst` that land on the screen, and where they land (whole: all of them).
  struct VisibleTexels {
    SDL_Rect src{0, 0, 0, 0};
    SDL_FRect dst{0, 0, 0, 0};
    bool whole = false;
  };
  VisibleTexels visibleTexels(const SpriteTexture& tex, const SDL_FRect& dst) const;
  // An unscaled copy by our own loop, blended (pixel_blend.h) or `copied`, leaving out what an opaque
  // picture drawn later covers. False when SDL draws it.
  bool copyUnscaled(const SpriteTexture& tex, const VisibleTexels& v, unsigned char alpha, bool copied);
  // Fetches ahead the textures of the large upright pictures drawn fully opaque, and the part of each
  // that is opaque on screen (software renderer).
  void lookAhead(const eng::DrawList& list);
  // A copy scaled (a pulse between its sizes, a tween, a stand-in): stretched as SDL stretches it, into a
  // buffer kept from frame to frame (SDL makes and frees a picture of the copy's size each time), then
  // blended by our own loop, or copied. False when SDL draws it itself.
  bool stretchCopy(const SpriteTexture& tex, const VisibleTexels& v, unsigned char alpha, bool blended);
  // A large textured quad turned (software renderer): its triangles sampled as SDL samples them, straight
  // into the target. False when it is small or its texture cannot be read.
  bool drawTurned(const SpriteTexture& tex, const QuadVertex* verts, int count, SDL_Color col);
  // A see-through fill of a large upright rectangle (software renderer): blended by our own loop over what is
  // drawn under it. False when it is small or the target cannot be reached (SDL draws it).
  bool drawBlendedFill(const SDL_FRect& rect, SDL_Color col);
  // The view's pixels in the software renderer's target, once SDL has drawn what it queued: false when
  // they cannot be reached (the target's format is not ours, or no surface is at hand).
  bool targetRows(PixelRows& out);
  // The modulation of a texture's next copy, as pixel_blend.h takes it.
  BlendStyle blendStyle(SDL_Texture* texture, unsigned char alpha) const;

  SDL_Renderer* renderer_;
  const eng::SpriteCatalog& catalog_;
  SpriteTextures sprites_;
  TextTextures texts_;
  uint64_t frame_ = 0;
  ViewRect view_;
  uint64_t textSwitchFrame_ = 0;   // the texts not drawn since are released a frame later
  float scale_ = 1;                // output pixels per DrawList pixel
  float sx_ = 1, sy_ = 1;          // the same across and down
  eng::Vec2 target_;               // DrawList pixels
  bool software_ = false;          // SDL's software renderer: needs the workarounds in quad_geometry.h
  std::vector<QuadVertex> split_;  // reused every frame, so drawing allocates nothing once warm
  std::vector<SDL_Vertex> vertices_;
  std::vector<RasterVertex> turned_;
  // The pictures fetched ahead this frame, by command, with the output pixels each covers opaquely (empty
  // when none): the command being drawn, and the next of them to come.
  struct Ahead {
    size_t cmd = 0;
    SpriteTexture tex;
    SDL_Rect cover{0, 0, 0, 0};
  };
  std::vector<Ahead> ahead_;
  std::vector<SDL_Rect> covers_;
  size_t drawing_ = 0, nextAhead_ = 0;
  std::vector<uint32_t> stretched_;  // a scaled copy's texels, before they are blended
  uint64_t stretchedUsed_ = 0;
  // Surfaces over borrowed pixels, their fields set for each copy: of texels with alpha, of the target's.
  SDL_Surface* wrapSrc_[2] = {nullptr, nullptr};
  SDL_Surface* wrapDst_[2] = {nullptr, nullptr};
  SDL_Surface* outputSurface_ = nullptr;
  bool fastPaths_ = true;
  uint32_t outputFormat_ = 0;  // of the window or surface (SDL_PIXELFORMAT_*)
  int viewX_ = 0, viewY_ = 0;  // where the game's view lies in the output
  int viewW_ = 0, viewH_ = 0;  // its size in output pixels
};

}  // namespace plat
