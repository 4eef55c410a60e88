#include "platform/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "platform/sdl/quad_geometry.h"

#ifndef SWEET_FONT_FILE
#define SWEET_FONT_FILE "ComicNeue-Bold.otf"
#endif

namespace plat {
using eng::Vec2;

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color toSdl(eng::Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }
float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const eng::SpriteCatalog& catalog)
    : renderer_(renderer), catalog_(catalog), sprites_(renderer), texts_(renderer) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::string_view(info.name) == "software";
  sprites_.setExactSizes(software_);
  texts_.setFontFile(SWEET_FONT_FILE);
}

SdlRenderer::~SdlRenderer() = default;

bool SdlRenderer::setFontFile(const std::string& path) { return texts_.setFontFile(path); }

void SdlRenderer::dropTextures() {
  sprites_.dropTextures();
  texts_.clear();
}

void SdlRenderer::render(const eng::DrawList& list) {
  ++frame_;
  int fullW = 0, fullH = 0;
  SDL_GetRendererOutputSize(renderer_, &fullW, &fullH);
  ViewRect view = view_.w > 0 && view_.h > 0 ? view_ : ViewRect{0, 0, fullW, fullH};
  bool barred = view.x > 0 || view.y > 0 || view.w < fullW || view.h < fullH;
  SDL_RenderSetScale(renderer_, 1, 1);
  if (barred) {
    // The bars beside a view narrower than the window.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect r{view.x, view.y, view.w, view.h};
    SDL_RenderSetViewport(renderer_, &r);  // set at scale 1, so in output pixels
  } else {
    SDL_RenderSetViewport(renderer_, nullptr);
  }
  int ow = view.w, oh = view.h;
  float sx = list.screen.x > 0 ? ow / list.screen.x : 1, sy = list.screen.y > 0 ? oh / list.screen.y : 1;
  SDL_RenderSetScale(renderer_, sx, sy);
  sx_ = sx, sy_ = sy;
  scale_ = std::max(sx, sy);
  target_ = {ow / sx, oh / sy};
  sprites_.setSizeLimit(static_cast<int>(1.5f * std::max(ow, oh)));

  // A background that covers the screen with opaque pixels hides the clear: skip it.
  if (list.cmds.empty() || !coversScreen(list.cmds.front())) {
    SDL_Color clear = toSdl(list.clear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    // A clear ignores the viewport: between bars, fill the view instead.
    if (barred)
      SDL_RenderFillRect(renderer_, nullptr);
    else
      SDL_RenderClear(renderer_);
  }
  for (const eng::DrawCmd& cmd : list.cmds) {
    if (!(cmd.color.a > 0)) continue;
    if (cmd.kind == eng::DrawCmd::Kind::Text
            ? !(std::fabs(cmd.corners[0].x) <= kFarPixels && std::fabs(cmd.corners[0].y) <= kFarPixels)
            : farOffTarget(cmd.corners, target_))
      continue;
    switch (cmd.kind) {
      case eng::DrawCmd::Kind::Sprite:
        drawSprite(cmd);
        break;
      case eng::DrawCmd::Kind::Text:
        drawText(cmd);
        break;
      case eng::DrawCmd::Kind::SolidRect:
        drawSolid(cmd);
        break;
    }
  }
  sprites_.trim(frame_);
  if (textSwitchFrame_ && frame_ == textSwitchFrame_ + 1) texts_.releaseUnusedSince(textSwitchFrame_);
}

bool SdlRenderer::prepareSprite(int sprite, float pixelWidth, float pixelHeight, double& pixels) {
  const eng::SpriteInfo* info = catalog_.info(sprite);
  if (info && info->solid) return true;                                  // drawn as a fill
  if (pixelWidth * scale_ < 4 || pixelHeight * scale_ < 4) return true;  // hidden (scaled to nothing) until shown
  return sprites_.prepare(sprite, info, pixelWidth * scale_, pixelHeight * scale_, frame_, pixels);
}

bool SdlRenderer::coversScreen(const eng::DrawCmd& cmd) {
  if (cmd.kind != eng::DrawCmd::Kind::Sprite || channel(cmd.color.a) != 255) return false;
  if (!(cmd.fill == eng::FillMethod::None || cmd.fillAmount >= 1) || !isUprightRect(cmd.corners)) return false;
  const eng::SpriteInfo* info = catalog_.info(cmd.sprite);
  if (!info || !info->ok) return false;
  if (info->solid)
    return info->solidColor.a >= 1 && cmd.corners[0].x <= 0 && cmd.corners[0].y <= 0 && cmd.corners[2].x >= target_.x &&
           cmd.corners[2].y >= target_.y;
  SpriteTexture tex = spriteTexture(cmd, info);
  if (!tex.opaque || tex.placeholder) return false;
  SDL_FRect d = destination(tex, cmd.corners);
  return d.x <= 0 && d.y <= 0 && d.x + d.w >= target_.x && d.y + d.h >= target_.y;
}

SpriteTexture SdlRenderer::spriteTexture(const eng::DrawCmd& cmd, const eng::SpriteInfo* info) {
  float pw = cmd.pixelWidth > 0 ? cmd.pixelWidth : length(cmd.corners[1] - cmd.corners[0]);
  float ph = cmd.pixelHeight > 0 ? cmd.pixelHeight : length(cmd.corners[3] - cmd.corners[0]);
  // A plain copy at the sprite's own size (not foreshortened by a turn about x or y) can use a texture
  // of exactly that size, on output pixels of the same size across and down.
  const Vec2* c = cmd.corners;
  bool upright = (cmd.fill == eng::FillMethod::None || cmd.fillAmount >= 1) && isUprightRect(c) &&
                 std::fabs(c[1].x - c[0].x - pw) <= 0.5f && std::fabs(c[3].y - c[0].y - ph) <= 0.5f && sx_ == sy_;
  return sprites_.get(cmd.sprite, info, pw * scale_, ph * scale_, upright, frame_);
}

SDL_FRect SdlRenderer::destination(const SpriteTexture& tex, const Vec2 c[4]) const {
  SDL_FRect dst{c[0].x, c[0].y, c[1].x - c[0].x, c[3].y - c[0].y};
  // Whole output pixels, so the copy is unscaled.
  if (tex.exact) dst = {std::round(dst.x * sx_) / sx_, std::round(dst.y * sy_) / sy_, tex.w / sx_, tex.h / sy_};
  return dst;
}

void SdlRenderer::drawSprite(const eng::DrawCmd& cmd) {
  const eng::SpriteInfo* info = catalog_.info(cmd.sprite);
  if (info && info->ok && info->solid) {
    // One flat rectangle: a fill of its colour, with no texture to rasterize, keep or copy.
    eng::Color c = info->solidColor;
    drawQuad(SpriteTexture{}, cmd.corners, cmd.fill, cmd.fillAmount,
             {c.r * cmd.color.r, c.g * cmd.color.g, c.b * cmd.color.b, c.a * cmd.color.a});
    return;
  }
  SpriteTexture tex = spriteTexture(cmd, info);
  eng::Color color = cmd.color;
  if (tex.placeholder) color = {1, 1, 1, cmd.color.a};  // untinted, so it stays loud
  drawQuad(tex, cmd.corners, cmd.fill, cmd.fillAmount, color);
}

void SdlRenderer::drawSolid(const eng::DrawCmd& cmd) {
  drawQuad(SpriteTexture{}, cmd.corners, eng::FillMethod::None, 1, cmd.color);
}

void SdlRenderer::drawQuad(const SpriteTexture& tex, const Vec2 c[4], eng::FillMethod fill, float amount,
                           eng::Color color) {
  SDL_Color col = toSdl(color);
  bool whole = fill == eng::FillMethod::None || amount >= 1;
  // Upright rectangles (backgrounds, most of the interface) take the plain copy: the software renderer
  // blits those several times faster than it rasterizes triangles.
  if (whole && isUprightRect(c)) {
    if (!tex.texture) {
      SDL_FRect dst{c[0].x, c[0].y, c[1].x - c[0].x, c[3].y - c[0].y};
      // An opaque fill needs no blending, which the software renderer fills far faster.
      SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
      SDL_RenderFillRectF(renderer_, &dst);
      return;
    }
    SDL_SetTextureColorMod(tex.texture, col.r, col.g, col.b);
    copyUpright(tex, c, col.a);
    return;
  }
  QuadTriangles tris;
  buildFillTriangles(c, fill, amount, tris);
  if (tris.count == 0) return;
  const QuadVertex* verts = tris.v;
  int count = tris.count;
  if (software_) {
    split_.clear();
    clipAndSplitForSoftware(tris.v, tris.count, target_, std::max(tex.w, tex.h), split_);
    verts = split_.data();
    count = static_cast<int>(split_.size());
  }
  if (count == 0) return;
  vertices_.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    vertices_[i] = {{verts[i].pos.x, verts[i].pos.y}, col, {verts[i].uv.x, verts[i].uv.y}};
  if (!tex.texture) SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (tex.texture) {
    // Geometry takes its colour from the vertices; clear what a copy left on the texture.
    SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex.texture, 255);
    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
  }
  SDL_RenderGeometry(renderer_, tex.texture, vertices_.data(), count, nullptr, 0);
}

void SdlRenderer::copyUpright(const SpriteTexture& tex, const Vec2 c[4], Uint8 alpha) {
  // SDL's software blitter remaps a texture, which allocates, each time its alpha modulation turns on or
  // off. A blended texture drawn see-through lately (a hint that pulses and fades) stays modulated at full
  // opacity, 254 of 255, which no eye tells apart: it draws frame after frame without allocating.
  constexpr uint64_t kSeeThroughFrames = 600;
  if (software_ && !tex.opaque && tex.seeThrough) {
    if (alpha < 255)
      *tex.seeThrough = frame_;
    else if (*tex.seeThrough && frame_ - *tex.seeThrough <= kSeeThroughFrames)
      alpha = 254;
  }
  SDL_SetTextureAlphaMod(tex.texture, alpha);
  // An opaque texture drawn fully opaque needs no blending, which the software renderer copies far faster.
  SDL_SetTextureBlendMode(tex.texture, tex.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_FRect dst = destination(tex, c);
  if (!software_) {
    SDL_RenderCopyF(renderer_, tex.texture, nullptr, &dst);
    return;
  }
  // The software renderer scales a partly hidden copy through a temporary surface of the whole scaled
  // size (huge for a zoomed sprite), so copy only the visible texels.
  float vx0 = std::max(dst.x, 0.0f), vy0 = std::max(dst.y, 0.0f);
  float vx1 = std::min(dst.x + dst.w, target_.x), vy1 = std::min(dst.y + dst.h, target_.y);
  if (vx0 >= vx1 || vy0 >= vy1) return;
  if (vx0 == dst.x && vy0 == dst.y && vx1 == dst.x + dst.w && vy1 == dst.y + dst.h) {
    SDL_RenderCopyF(renderer_, tex.texture, nullptr, &dst);
    return;
  }
  float kx = tex.w / dst.w, ky = tex.h / dst.h;  // texels per pixel
  int sx0 = std::clamp(static_cast<int>(std::floor((vx0 - dst.x) * kx)), 0, tex.w);
  int sy0 = std::clamp(static_cast<int>(std::floor((vy0 - dst.y) * ky)), 0, tex.h);
  int sx1 = std::clamp(static_cast<int>(std::ceil((vx1 - dst.x) * kx)), sx0, tex.w);
  int sy1 = std::clamp(static_cast<int>(std::ceil((vy1 - dst.y) * ky)), sy0, tex.h);
  if (sx1 <= sx0 || sy1 <= sy0) return;
  SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
  SDL_FRect part{dst.x + sx0 / kx, dst.y + sy0 / ky, src.w / kx, src.h / ky};
  SDL_RenderCopyF(renderer_, tex.texture, &src, &part);
}

void SdlRenderer::drawText(const eng::DrawCmd& cmd) {
  int px = static_cast<int>(std::lround(cmd.textPx));
  int wrap = cmd.maxWidthPx > 0 ? static_cast<int>(std::lround(cmd.maxWidthPx)) : 0;
  SDL_Color col = toSdl(cmd.color);
  uint32_t rgb = (uint32_t{col.r} << 16) | (uint32_t{col.g} << 8) | col.b;
  TextTextures::Text t = texts_.get(cmd.text, px, wrap, cmd.align, rgb, frame_);
  if (!t.texture) return;
  Vec2 p = cmd.corners[0];
  float x = cmd.align < 0 ? p.x : cmd.align > 0 ? p.x - t.w : p.x - t.w * 0.5f;
  // Whole pixels keep glyph edges crisp.
  SDL_FRect dst{std::round(x), std::round(p.y - t.h * 0.5f), static_cast<float>(t.w), static_cast<float>(t.h)};
  SDL_SetTextureAlphaMod(t.texture, col.a);
  SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
}

bool SdlRenderer::readPixels(PixelImage& out) const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  out.w = w;
  out.h = h;
  out.argb.assign(static_cast<size_t>(w) * h, 0);
  // The whole output, bars included: reading goes through the viewport, so widen it for the read.
  SDL_Rect view;
  float sx = 1, sy = 1;
  SDL_RenderGetViewport(renderer_, &view);
  SDL_RenderGetScale(renderer_, &sx, &sy);
  SDL_RenderSetScale(renderer_, 1, 1);
  SDL_RenderSetViewport(renderer_, nullptr);
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.argb.data(), w * 4) == 0;
  if (!ok) eng::Log::error(std::string("renderer: cannot read pixels: ") + SDL_GetError());
  SDL_RenderSetViewport(renderer_, &view);
  SDL_RenderSetScale(renderer_, sx, sy);
  return ok;
}

namespace {
bool endsWithPngEnd(const std::string& path) {
  static const unsigned char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return false;
  unsigned char tail[12] = {};
  bool ok =
      SDL_RWseek(rw, -12, RW_SEEK_END) >= 0 && SDL_RWread(rw, tail, 1, 12) == 12 && std::memcmp(tail, kEnd, 12) == 0;
  SDL_RWclose(rw);
  return ok;
}
}  // namespace

bool SdlRenderer::savePng(const std::string& path) const {
  PixelImage img;
  if (!readPixels(img)) return false;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(img.argb.data(), img.w, img.h, 32, img.w * 4, SDL_PIXELFORMAT_ARGB8888);
  bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
  std::string why = ok ? "" : IMG_GetError();
  // The PNG writer does not see every failed write (a full disk leaves an empty file and says nothing):
  // the file counts as saved only if it ends with the image's end chunk.
  if (ok && !endsWithPngEnd(path)) {
    ok = false;
    why = "the file was not written whole (is the disk full?)";
  }
  if (!ok) eng::Log::error("renderer: cannot save " + path + ": " + why);
  if (s) SDL_FreeSurface(s);
  return ok;
}

SdlRenderer::Stats SdlRenderer::stats() const {
  Stats s;
  s.rasterizations = sprites_.rasterizations();
  s.textRenders = texts_.renders();
  s.spriteTextures = sprites_.textures();
  s.spriteBytes = sprites_.bytes();
  s.textTextures = texts_.textures();
  s.textBytes = texts_.bytes();
  return s;
}

}  // namespace plat
