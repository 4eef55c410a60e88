#include "platform/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "platform/sdl/quad_geometry.h"
#include "platform/sdl/triangle_raster.h"

#ifndef SWEET_FONT_FILE
#define SWEET_FONT_FILE "ComicNeue-Bold.otf"
#endif

namespace plat {
using eng::Vec2;

namespace {

// Clamping comes first because a Uint8 cannot hold values outside the range: 1.2 gives 255 and
// -0.1 gives 0. Halves round up, so 0.5 becomes 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color toSdl(eng::Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }
float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const eng::SpriteCatalog& catalog)
    : renderer_(renderer), catalog_(catalog), sprites_(renderer), texts_(renderer) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::string_view(info.name) == "software";
  sprites_.setExactSizes(software_);
  sprites_.setReadable(software_);
  texts_.setFontFile(SWEET_FONT_FILE);
}

SdlRenderer::~SdlRenderer() {
  // Their pixels were borrowed: only the surfaces themselves go.
  for (SDL_Surface* w : {wrapSrc_[0], wrapSrc_[1], wrapDst_[0], wrapDst_[1]})
    if (w) w->pixels = nullptr, SDL_FreeSurface(w);
}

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
  viewX_ = view.x, viewY_ = view.y, viewW_ = ow, viewH_ = oh;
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
  lookAhead(list);
  for (drawing_ = 0; drawing_ < list.cmds.size(); ++drawing_) {
    const eng::DrawCmd& cmd = list.cmds[drawing_];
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
  // A scaled copy's buffer larger than a pulse's goes a few seconds after its last use (a zoom).
  constexpr size_t kStretchKeptPixels = 640 * 640;
  if (stretched_.capacity() > kStretchKeptPixels && frame_ > stretchedUsed_ + 120)
    std::vector<uint32_t>().swap(stretched_);
  sprites_.trim(frame_);
  if (textSwitchFrame_ && frame_ == textSwitchFrame_ + 1) texts_.releaseUnusedSince(textSwitchFrame_);
}

bool SdlRenderer::prepareSprite(int sprite, float pixelWidth, float pixelHeight, double& pixels,
                                bool forSceneOnScreen) {
  const eng::SpriteInfo* info = catalog_.info(sprite);
  if (info && info->solid) return true;  // drawn as a fill
  // A negative size: the sprite is drawn mirrored that way.
  int mirror = software_
                   ? (pixelWidth < 0 ? SpriteTextures::kMirrorX : 0) | (pixelHeight < 0 ? SpriteTextures::kMirrorY : 0)
                   : 0;
  pixelWidth = std::fabs(pixelWidth), pixelHeight = std::fabs(pixelHeight);
  if (pixelWidth * scale_ < 4 || pixelHeight * scale_ < 4) return true;  // hidden (scaled to nothing) until shown
  return sprites_.prepare(sprite, info, pixelWidth * scale_, pixelHeight * scale_, frame_, pixels, mirror,
                          forSceneOnScreen);
}

bool SdlRenderer::coversScreen(const eng::DrawCmd& cmd) {
  if (cmd.kind != eng::DrawCmd::Kind::Sprite || channel(cmd.color.a) != 255) return false;
  if (!(cmd.fill == eng::FillMethod::None || cmd.fillAmount >= 1)) return false;
  Vec2 buf[4];
  int mirror = 0;
  const Vec2* c = drawnCorners(cmd, buf, mirror);
  if (!isUprightRect(c)) return false;
  const eng::SpriteInfo* info = catalog_.info(cmd.sprite);
  if (!info || !info->ok) return false;
  if (info->solid)
    return info->solidColor.a >= 1 && c[0].x <= 0 && c[0].y <= 0 && c[2].x >= target_.x && c[2].y >= target_.y;
  SpriteTexture tex = spriteTexture(cmd, info, c, mirror);
  if (tex.placeholder || !(tex.opaque || (software_ && fastPaths_ && tex.exact))) return false;
  SDL_FRect d = destination(tex, c);
  if (!(d.x <= 0 && d.y <= 0 && d.x + d.w >= target_.x && d.y + d.h >= target_.y)) return false;
  if (tex.opaque) return true;
  // Opaque where it is on screen: the texels it shows lie in its opaque core.
  VisibleTexels v = visibleTexels(tex, d);
  return v.src.w > 0 && v.src.x >= tex.coreX0 && v.src.y >= tex.coreY0 && v.src.x + v.src.w <= tex.coreX1 &&
         v.src.y + v.src.h <= tex.coreY1;
}

const Vec2* SdlRenderer::drawnCorners(const eng::DrawCmd& cmd, Vec2 buf[4], int& mirror) const {
  // The software renderer draws a mirrored rectangle as a copy of a mirrored picture, many times faster
  // than as textured triangles.
  bool whole = cmd.fill == eng::FillMethod::None || cmd.fillAmount >= 1;
  mirror = software_ && whole ? mirroredRect(cmd.corners, buf) : 0;
  return mirror ? buf : cmd.corners;
}

SpriteTexture SdlRenderer::spriteTexture(const eng::DrawCmd& cmd, const eng::SpriteInfo* info, const Vec2 c[4],
                                         int mirror) {
  float pw = cmd.pixelWidth > 0 ? cmd.pixelWidth : length(c[1] - c[0]);
  float ph = cmd.pixelHeight > 0 ? cmd.pixelHeight : length(c[3] - c[0]);
  // A plain copy at the sprite's own size (not foreshortened by a turn about x or y) can use a texture
  // of exactly that size, on output pixels of the same size across and down.
  bool upright = (cmd.fill == eng::FillMethod::None || cmd.fillAmount >= 1) && isUprightRect(c) &&
                 std::fabs(c[1].x - c[0].x - pw) <= 0.5f && std::fabs(c[3].y - c[0].y - ph) <= 0.5f && sx_ == sy_;
  return sprites_.get(cmd.sprite, info, pw * scale_, ph * scale_, upright, frame_, mirror);
}

SDL_FRect SdlRenderer::destination(const SpriteTexture& tex, const Vec2 c[4]) const {
  SDL_FRect dst{c[0].x, c[0].y, c[1].x - c[0].x, c[3].y - c[0].y};
  // Whole output pixels, so the copy is unscaled.
  if (tex.exact) dst = {std::round(dst.x * sx_) / sx_, std::round(dst.y * sy_) / sy_, tex.w / sx_, tex.h / sy_};
  return dst;
}

void SdlRenderer::drawSprite(const eng::DrawCmd& cmd) {
  const eng::SpriteInfo* info = catalog_.info(cmd.sprite);
  Vec2 buf[4];
  int mirror = 0;
  const Vec2* corners = drawnCorners(cmd, buf, mirror);
  if (info && info->ok && info->solid) {
    // One flat rectangle: a fill of its colour, with no texture to rasterize, keep or copy.
    eng::Color c = info->solidColor;
    drawQuad(SpriteTexture{}, corners, cmd.fill, cmd.fillAmount,
             {c.r * cmd.color.r, c.g * cmd.color.g, c.b * cmd.color.b, c.a * cmd.color.a});
    return;
  }
  while (nextAhead_ < ahead_.size() && ahead_[nextAhead_].cmd < drawing_) ++nextAhead_;
  bool fetched = nextAhead_ < ahead_.size() && ahead_[nextAhead_].cmd == drawing_;
  SpriteTexture tex = fetched ? ahead_[nextAhead_].tex : spriteTexture(cmd, info, corners, mirror);
  eng::Color color = cmd.color;
  if (tex.placeholder) color = {1, 1, 1, cmd.color.a};  // untinted, so it stays loud
  drawQuad(tex, corners, cmd.fill, cmd.fillAmount, color);
}

namespace {
// A texture copied see-through lately stays modulated a while (see copyUpright), so is not opaque.
constexpr uint64_t kSeeThroughFrames = 600;
}  // namespace

void SdlRenderer::lookAhead(const eng::DrawList& list) {
  ahead_.clear();
  nextAhead_ = 0;
  if (!software_ || !fastPaths_) return;
  constexpr float kCoverMinPixels = 256 * 256;  // smaller ones hide too little to be worth looking at
  for (size_t i = 0; i < list.cmds.size(); ++i) {
    const eng::DrawCmd& cmd = list.cmds[i];
    if (cmd.kind != eng::DrawCmd::Kind::Sprite || channel(cmd.color.a) != 255 || farOffTarget(cmd.corners, target_) ||
        !(cmd.fill == eng::FillMethod::None || cmd.fillAmount >= 1))
      continue;
    Vec2 buf[4];
    int mirror = 0;
    const Vec2* c = drawnCorners(cmd, buf, mirror);
    if (!isUprightRect(c) || (c[1].x - c[0].x) * sx_ * (c[3].y - c[0].y) * sy_ < kCoverMinPixels) continue;
    const eng::SpriteInfo* info = catalog_.info(cmd.sprite);
    if (!info || !info->ok || info->solid) continue;
    Ahead a;
    a.cmd = i;
    a.tex = spriteTexture(cmd, info, c, mirror);
    const SpriteTexture& t = a.tex;
    bool lately = t.seeThrough && *t.seeThrough && frame_ - *t.seeThrough <= kSeeThroughFrames;
    if (!t.placeholder && t.exact && t.coreX1 > t.coreX0 && t.coreY1 > t.coreY0 && !lately) {
      // Its opaque core where it lands, two pixels in on every side for the copy's rounding.
      SDL_FRect d = destination(t, c);
      int x = static_cast<int>(std::lround(d.x * sx_)), y = static_cast<int>(std::lround(d.y * sy_));
      int x0 = std::max(x + t.coreX0 + 2, 0), y0 = std::max(y + t.coreY0 + 2, 0);
      int x1 = std::min(x + t.coreX1 - 2, viewW_), y1 = std::min(y + t.coreY1 - 2, viewH_);
      if (x0 < x1 && y0 < y1) a.cover = {x0, y0, x1 - x0, y1 - y0};
    }
    ahead_.push_back(a);
  }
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
      // A large see-through fill (a dim, a strip behind a banner) is blended by our own tables, pixel for
      // pixel as SDL blends it, several times faster.
      if (software_ && fastPaths_ && col.a < 255 && drawBlendedFill(dst, col)) return;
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
  if (software_ && fastPaths_ && tex.texture && drawTurned(tex, verts, count, col)) return;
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

bool SdlRenderer::drawTurned(const SpriteTexture& tex, const QuadVertex* verts, int count, SDL_Color col) {
  // The triangles as SDL's software renderer takes them: output half pixels, whole texels.
  turned_.resize(static_cast<size_t>(count));
  int clipW = viewW_, clipH = viewH_;
  int x0 = clipW, y0 = clipH, x1 = 0, y1 = 0;
  for (int i = 0; i < count; ++i) {
    RasterVertex& r = turned_[static_cast<size_t>(i)];
    r.x2 = static_cast<int>(verts[i].pos.x * sx_) * 2;
    r.y2 = static_cast<int>(verts[i].pos.y * sy_) * 2;
    r.u = static_cast<int>(verts[i].uv.x * static_cast<float>(tex.w));
    r.v = static_cast<int>(verts[i].uv.y * static_cast<float>(tex.h));
  }
  for (int i = 0; i + 2 < count; i += 3) {
    int a, b, c, d;
    if (!triangleBounds(&turned_[static_cast<size_t>(i)], clipW, clipH, a, b, c, d)) continue;
    x0 = std::min(x0, a), y0 = std::min(y0, b), x1 = std::max(x1, c), y1 = std::max(y1, d);
  }
  // Small pictures stay on SDL's own path, where the copy's setup would outweigh what is saved.
  constexpr int kTurnedMinPixels = 64 * 64;
  if (x0 >= x1 || y0 >= y1 || (x1 - x0) * (y1 - y0) < kTurnedMinPixels) return false;
  Uint32 format = 0;
  if (SDL_QueryTexture(tex.texture, &format, nullptr, nullptr, nullptr) != 0 ||
      (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888))
    return false;
  PixelRows target;
  if (!targetRows(target)) return false;
  void* srcPixels = nullptr;
  int srcPitch = 0;
  if (SDL_LockTexture(tex.texture, nullptr, &srcPixels, &srcPitch) != 0) return false;  // not readable
  PixelTarget out{target.row(y0) + x0, x1 - x0, y1 - y0, target.pitch, x0, y0};
  TexelStyle style;
  style.setBits = format == SDL_PIXELFORMAT_RGB888 ? 0xFF000000u : 0;
  style.modulate = (uint32_t{col.a} << 24) | (uint32_t{col.r} << 16) | (uint32_t{col.g} << 8) | col.b;
  style.targetAlpha = outputFormat_ == SDL_PIXELFORMAT_ARGB8888;
  for (int i = 0; i + 2 < count; i += 3)
    rasterizeTriangle(static_cast<const uint32_t*>(srcPixels), srcPitch / 4, &turned_[static_cast<size_t>(i)], clipW,
                      clipH, out, style);
  SDL_UnlockTexture(tex.texture);
  return true;
}

bool SdlRenderer::targetRows(PixelRows& out) {
  if (outputFormat_ != SDL_PIXELFORMAT_RGB888 && outputFormat_ != SDL_PIXELFORMAT_ARGB8888) return false;
  SDL_Surface* s = outputSurface_;
  if (!s) {
    // A window's software renderer draws into the window's surface.
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    s = window ? SDL_GetWindowSurface(window) : nullptr;
  }
  if (!s || !s->pixels || SDL_MUSTLOCK(s) || s->format->format != outputFormat_ || viewX_ < 0 || viewY_ < 0 ||
      viewX_ + viewW_ > s->w || viewY_ + viewH_ > s->h)
    return false;
  SDL_RenderFlush(renderer_);  // what SDL has queued lies under what is drawn now
  out.pitch = s->pitch / 4;
  out.pixels = static_cast<uint32_t*>(s->pixels) + static_cast<ptrdiff_t>(viewY_) * out.pitch + viewX_;
  return true;
}

BlendStyle SdlRenderer::blendStyle(SDL_Texture* texture, Uint8 alpha) const {
  Uint8 r = 255, g = 255, b = 255;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  BlendStyle style;
  style.modulate = (uint32_t{alpha} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
  style.targetAlpha = outputFormat_ == SDL_PIXELFORMAT_ARGB8888;
  return style;
}

bool SdlRenderer::drawBlendedFill(const SDL_FRect& r, SDL_Color col) {
  // The rectangle as SDL's software renderer rounds it, in output pixels within the view.
  int x0 = static_cast<int>(r.x * sx_), y0 = static_cast<int>(r.y * sy_);
  int x1 = x0 + std::max(static_cast<int>(r.w * sx_), 1), y1 = y0 + std::max(static_cast<int>(r.h * sy_), 1);
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, viewW_), y1 = std::min(y1, viewH_);
  constexpr int kFillMinPixels = 64 * 64;  // smaller fills stay on SDL's own path
  if (x0 >= x1 || y0 >= y1 || (x1 - x0) * (y1 - y0) < kFillMinPixels) return x0 >= x1 || y0 >= y1 ? true : false;
  PixelRows target;
  if (!targetRows(target)) return false;
  int w = x1 - x0, h = y1 - y0, pitch = target.pitch;
  uint32_t* px = target.row(y0) + x0;
  blendColour({px, pitch}, w, h, uint32_t{col.a} << 24 | uint32_t{col.r} << 16 | uint32_t{col.g} << 8 | col.b,
              outputFormat_ == SDL_PIXELFORMAT_ARGB8888);
  return true;
}

void SdlRenderer::copyUpright(const SpriteTexture& tex, const Vec2 c[4], Uint8 alpha) {
  // SDL's software blitter remaps a texture, which allocates, each time its alpha modulation turns on or
  // off. A blended texture drawn see-through lately (a hint that pulses and fades) stays modulated at full
  // opacity, 254 of 255, which no eye tells apart: it draws frame after frame without allocating.
  if (software_ && !tex.opaque && tex.seeThrough) {
    if (alpha < 255)
      *tex.seeThrough = frame_;
    else if (*tex.seeThrough && frame_ - *tex.seeThrough <= kSeeThroughFrames)
      alpha = 254;
  }
  SDL_SetTextureAlphaMod(tex.texture, alpha);
  SDL_FRect dst = destination(tex, c);
  if (!software_) {
    // An opaque texture drawn fully opaque needs no blending.
    SDL_SetTextureBlendMode(tex.texture, tex.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer_, tex.texture, nullptr, &dst);
    return;
  }
  // The software renderer scales a partly hidden copy through a temporary surface of the whole scaled
  // size (huge for a zoomed sprite), so copy only the visible texels.
  VisibleTexels v = visibleTexels(tex, dst);
  if (v.src.w <= 0 || v.src.h <= 0) return;
  // Texels all opaque drawn fully opaque need no blending, which the software renderer copies far faster:
  // an opaque picture, or the part on screen of one opaque but for its edges (a background wider than
  // the screen, its last column antialiased).
  bool opaque = tex.opaque || (fastPaths_ && tex.exact && v.src.x >= tex.coreX0 && v.src.y >= tex.coreY0 &&
                               v.src.x + v.src.w <= tex.coreX1 && v.src.y + v.src.h <= tex.coreY1);
  bool copied = opaque && alpha == 255;
  SDL_SetTextureBlendMode(tex.texture, copied ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (fastPaths_ && (copyUnscaled(tex, v, alpha, copied) || stretchCopy(tex, v, alpha, !copied))) return;
  if (v.whole)
    SDL_RenderCopyF(renderer_, tex.texture, nullptr, &dst);
  else
    SDL_RenderCopyF(renderer_, tex.texture, &v.src, &v.dst);
}

bool SdlRenderer::copyUnscaled(const SpriteTexture& tex, const VisibleTexels& v, Uint8 alpha, bool copied) {
  // Where SDL's software renderer puts the copy: whole output pixels, truncated; unscaled when as many as
  // the texels, and then clipped to the view.
  SDL_Rect dst{static_cast<int>(v.dst.x * sx_), static_cast<int>(v.dst.y * sy_), static_cast<int>(v.dst.w * sx_),
               static_cast<int>(v.dst.h * sy_)};
  if (dst.w != v.src.w || dst.h != v.src.h) return false;
  SDL_Rect src = v.src;
  int cut = std::max(0, -dst.x);
  src.x += cut, src.w -= cut, dst.x += cut;
  cut = std::max(0, -dst.y);
  src.y += cut, src.h -= cut, dst.y += cut;
  src.w = std::min(src.w, viewW_ - dst.x), src.h = std::min(src.h, viewH_ - dst.y);
  if (src.w <= 0 || src.h <= 0) return true;
  dst.w = src.w, dst.h = src.h;
  Uint32 format = 0;
  if (SDL_QueryTexture(tex.texture, &format, nullptr, nullptr, nullptr) != 0) return false;
  BlendStyle style = blendStyle(tex.texture, alpha);
  // A copy takes texels with alpha or in the target's format, untinted; a blend, texels with alpha.
  if (copied ? (format != SDL_PIXELFORMAT_ARGB8888 && format != outputFormat_) || style.modulate != 0xFFFFFFFFu
             : format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  PixelRows target;
  if (!targetRows(target)) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(tex.texture, nullptr, &pixels, &pitch) != 0) return false;
  covers_.clear();
  for (size_t i = nextAhead_; i < ahead_.size(); ++i)
    if (ahead_[i].cmd > drawing_ && ahead_[i].cover.w > 0) covers_.push_back(ahead_[i].cover);
  UncoveredParts parts;
  uncoveredParts(dst, covers_.data(), static_cast<int>(covers_.size()), parts);
  for (int p = 0; p < parts.count; ++p) {
    const SDL_Rect& r = parts.part[p];
    const uint32_t* texels = static_cast<const uint32_t*>(pixels) +
                             static_cast<ptrdiff_t>(src.y + r.y - dst.y) * (pitch / 4) + (src.x + r.x - dst.x);
    if (!copied) {
      blendPixels(texels, pitch / 4, {target.row(r.y) + r.x, target.pitch}, r.w, r.h, style);
      continue;
    }
    for (int y = 0; y < r.h; ++y)
      std::memcpy(target.row(r.y + y) + r.x, texels + static_cast<ptrdiff_t>(y) * (pitch / 4), sizeof(uint32_t) * r.w);
  }
  SDL_UnlockTexture(tex.texture);
  return true;
}

bool SdlRenderer::stretchCopy(const SpriteTexture& tex, const VisibleTexels& v, Uint8 alpha, bool blended) {
  // Where SDL's software renderer puts the copy: whole output pixels, truncated.
  SDL_Rect dst{static_cast<int>(v.dst.x * sx_), static_cast<int>(v.dst.y * sy_), static_cast<int>(v.dst.w * sx_),
               static_cast<int>(v.dst.h * sy_)};
  if (dst.w <= 0 || dst.h <= 0 || (dst.w == v.src.w && dst.h == v.src.h)) return false;
  int x0 = std::max(dst.x, 0), y0 = std::max(dst.y, 0);
  int x1 = std::min(dst.x + dst.w, viewW_), y1 = std::min(dst.y + dst.h, viewH_);
  bool within = x0 == dst.x && y0 == dst.y && x1 == dst.x + dst.w && y1 == dst.y + dst.h;
  // SDL stretches a copy into a picture of its size and blits that, clipped, when it is blended or lies
  // partly off the output; else it stretches it straight onto the target, which is as quick unless the
  // target's format differs (a window's). One partly off the view between bars it clips its own way.
  Uint32 format = 0;
  if (SDL_QueryTexture(tex.texture, &format, nullptr, nullptr, nullptr) != 0) return false;
  bool barred = viewX_ > 0 || viewY_ > 0;
  if ((!within && barred) || (!blended && within && format == outputFormat_)) return false;
  if (static_cast<int64_t>(dst.w) * dst.h > 2 * static_cast<int64_t>(viewW_) * viewH_) return false;
  if (x0 >= x1 || y0 >= y1) return true;
  Uint8 r = 255, g = 255, b = 255;
  SDL_GetTextureColorMod(tex.texture, &r, &g, &b);
  if (!blended && (r & g & b & alpha) != 255) return false;  // a tinted copy stays SDL's
  // Blended from texels with alpha; copied from those or from texels in the target's own format.
  if (format != SDL_PIXELFORMAT_ARGB8888 && (blended || format != outputFormat_)) return false;
  SDL_Surface*& wrapSrc = wrapSrc_[format == SDL_PIXELFORMAT_ARGB8888 ? 0 : 1];
  SDL_Surface*& wrapDst = wrapDst_[format == SDL_PIXELFORMAT_ARGB8888 ? 0 : 1];
  if (!wrapSrc) wrapSrc = SDL_CreateRGBSurfaceWithFormatFrom(nullptr, 1, 1, 32, 4, format);
  if (!wrapDst) wrapDst = SDL_CreateRGBSurfaceWithFormatFrom(nullptr, 1, 1, 32, 4, format);
  PixelRows target;
  if (!wrapSrc || !wrapDst || !targetRows(target)) return false;
  void* srcPixels = nullptr;
  int srcPitch = 0;
  if (SDL_LockTexture(tex.texture, nullptr, &srcPixels, &srcPitch) != 0) return false;
  stretched_.resize(static_cast<size_t>(dst.w) * dst.h);
  stretchedUsed_ = frame_;
  // The same steps as SDL's: stretched linearly into a picture of the copy's size, which is then blended
  // with the copy's modulation, or copied.
  auto wrap = [](SDL_Surface* w, void* pixels, int width, int height, int pitch) {
    w->pixels = pixels, w->w = width, w->h = height, w->pitch = pitch;
    SDL_SetClipRect(w, nullptr);
  };
  wrap(wrapSrc, srcPixels, tex.w, tex.h, srcPitch);
  wrap(wrapDst, stretched_.data(), dst.w, dst.h, dst.w * 4);
  SDL_Rect src = v.src;
  bool ok = SDL_SoftStretchLinear(wrapSrc, &src, wrapDst, nullptr) == 0;
  SDL_UnlockTexture(tex.texture);
  if (!ok) return false;
  const uint32_t* from = stretched_.data() + static_cast<ptrdiff_t>(y0 - dst.y) * dst.w + (x0 - dst.x);
  if (blended) {
    blendPixels(from, dst.w, {target.row(y0) + x0, target.pitch}, x1 - x0, y1 - y0, blendStyle(tex.texture, alpha));
  } else {
    for (int y = y0; y < y1; ++y)
      std::memcpy(target.row(y) + x0, from + static_cast<ptrdiff_t>(y - y0) * dst.w, sizeof(uint32_t) * (x1 - x0));
  }
  return true;
}

SdlRenderer::VisibleTexels SdlRenderer::visibleTexels(const SpriteTexture& tex, const SDL_FRect& dst) const {
  VisibleTexels v;
  float vx0 = std::max(dst.x, 0.0f), vy0 = std::max(dst.y, 0.0f);
  float vx1 = std::min(dst.x + dst.w, target_.x), vy1 = std::min(dst.y + dst.h, target_.y);
  if (vx0 >= vx1 || vy0 >= vy1) return v;
  if (vx0 == dst.x && vy0 == dst.y && vx1 == dst.x + dst.w && vy1 == dst.y + dst.h) {
    v.whole = true;
    v.src = {0, 0, tex.w, tex.h};
    v.dst = dst;
    return v;
  }
  float kx = tex.w / dst.w, ky = tex.h / dst.h;  // texels per pixel
  int sx0 = std::clamp(static_cast<int>(std::floor((vx0 - dst.x) * kx)), 0, tex.w);
  int sy0 = std::clamp(static_cast<int>(std::floor((vy0 - dst.y) * ky)), 0, tex.h);
  int sx1 = std::clamp(static_cast<int>(std::ceil((vx1 - dst.x) * kx)), sx0, tex.w);
  int sy1 = std::clamp(static_cast<int>(std::ceil((vy1 - dst.y) * ky)), sy0, tex.h);
  if (sx1 <= sx0 || sy1 <= sy0) return v;
  v.src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
  v.dst = {dst.x + sx0 / kx, dst.y + sy0 / ky, v.src.w / kx, v.src.h / ky};
  return v;
}

void SdlRenderer::drawText(const eng::DrawCmd& cmd) {
  int px = static_cast<int>(std::lround(cmd.textPx));
  // 0 turns wrapping off, and so does a width that rounds to 0, such as 0.4.
  int wrap = cmd.maxWidthPx > 0 ? static_cast<int>(std::lround(cmd.maxWidthPx)) : 0;
  SDL_Color col = toSdl(cmd.color);
  // Alpha stays out of the cache key, so fading text reuses one texture and only the alpha mod
  // below changes.
  uint32_t rgb = (uint32_t{col.r} << 16) | (uint32_t{col.g} << 8) | col.b;
  TextTextures::Text t = texts_.get(cmd.text, px, wrap, cmd.align, rgb, frame_);
  if (!t.texture) return;
  Vec2 p = cmd.corners[0];
  // corners[0] is an anchor, not a box: a text 100 wide at x = 300 starts at 300, 250 or 200 for
  // left, centre and right. Vertically it is centred on the anchor.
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
