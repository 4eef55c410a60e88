#include "platform/sdl/sprite_textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace plat {

namespace {
constexpr int kSettleFrames = 3;            // same size this many frames in a row: settled
constexpr int kExactMinPixels = 128 * 128;  // smaller sprites gain little from an exact texture

bool allOpaque(SDL_Surface* s) {
  if (s->format->BytesPerPixel != 4 || !s->format->Amask) return !s->format->Amask;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & s->format->Amask) != s->format->Amask) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}
}  // namespace

size_t SpriteTextures::KeyHash::operator()(const Key& k) const {
  uint64_t h = static_cast<uint32_t>(k.id);
  h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.bucket);
  h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.w);
  h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.h);
  return static_cast<size_t>(h ^ (h >> 29));
}

SpriteTextures::SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo ri;
  if (SDL_GetRendererInfo(renderer_, &ri) == 0) {
    int limit = std::min(ri.max_texture_width, ri.max_texture_height);
    if (limit > 0) maxTexture_ = std::min(maxTexture_, limit);
  }
  limit_ = maxTexture_;
}

SpriteTextures::~SpriteTextures() { dropTextures(); }

void SpriteTextures::dropTextures() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.tex.texture);
  entries_.clear();
  streaks_.clear();
  bytes_ = 0;
  if (placeholder_) SDL_DestroyTexture(placeholder_);
  placeholder_ = nullptr;
}

void SpriteTextures::clear() {
  dropTextures();
  failed_.clear();
  reported_.clear();
}

int SpriteTextures::bucketOf(float scale) {
  if (!(scale > 1e-4f)) scale = 1e-4f;  // also NaN
  scale = std::min(scale, 1e6f);
  // The small tolerance keeps an exact step (scale 1, 2, ...) in its own bucket despite rounding.
  return static_cast<int>(std::ceil(4.0 * std::log2(static_cast<double>(scale)) - 1e-4));
}

float SpriteTextures::bucketScale(int bucket) { return static_cast<float>(std::exp2(bucket / 4.0)); }

void SpriteTextures::reportOnce(int id, const std::string& text) {
  if (reported_.insert(id).second) eng::Log::error(text);
}

SpriteTexture SpriteTextures::placeholderTexture() {
  SpriteTexture t;
  t.texture = placeholder();
  t.w = t.h = 32;
  t.placeholder = true;
  return t;
}

const SpriteTextures::Entry* SpriteTextures::find(const Key& key, uint64_t frame) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.lastUsed = frame;
  return &it->second;
}

bool SpriteTextures::settled(const Key& key, uint64_t frame) {
  Streak& s = streaks_[key];
  if (s.lastFrame + 1 == frame)
    ++s.frames;
  else if (s.lastFrame != frame)
    s.frames = 1;
  s.lastFrame = frame;
  return s.frames >= kSettleFrames;
}

SpriteTexture SpriteTextures::get(int id, const eng::SpriteInfo* info, float pxW, float pxH, bool upright,
                                  uint64_t frame, bool ahead) {
  if (id < 0 || !info) {
    reportOnce(id, id < 0 ? "sprite: a sprite is drawn with no picture set; drawing a placeholder"
                          : "sprite: unknown sprite id " + std::to_string(id) + "; drawing a placeholder");
    return placeholderTexture();
  }
  if (!info->ok || failed_.count(id)) return placeholderTexture();

  if (exactSizes_ && upright) {
    int w = static_cast<int>(std::lround(pxW)), h = static_cast<int>(std::lround(pxH));
    if (w > 0 && h > 0 && w <= limit_ && h <= limit_ && w * h >= kExactMinPixels) {
      Key key{id, 0, w, h};
      if (const Entry* e = find(key, frame)) return e->tex;
      if (ahead || settled(key, frame))
        if (const Entry* e = rasterizeInto(key, *info, w, h, frame)) return e->tex;
    }
  }

  float vbW = std::max(info->size.x, 1e-3f), vbH = std::max(info->size.y, 1e-3f);
  int bucket = bucketOf(std::max(pxW / vbW, pxH / vbH));
  float maxScale = limit_ / std::max(vbW, vbH);
  while (bucket > -200 && bucketScale(bucket) > maxScale) --bucket;
  Key key{id, bucket, 0, 0};
  if (const Entry* e = find(key, frame)) return e->tex;
  float s = bucketScale(bucket);
  int w = std::clamp(static_cast<int>(std::ceil(vbW * s - 1e-3f)), 1, limit_);
  int h = std::clamp(static_cast<int>(std::ceil(vbH * s - 1e-3f)), 1, limit_);
  // Entering a scene draws many pictures at once: past this frame's rasterizing budget, a picture of
  // the sprite at another size (prepared ahead, or from before) stands in until a later frame.
  if (!ahead && overRasterBudget(frame))
    if (const Entry* e = nearest(id, w, h, frame)) {
      SpriteTexture stand = e->tex;
      stand.exact = false;  // drawn stretched over the quad, whatever size it was made at
      return stand;
    }
  if (const Entry* e = rasterizeInto(key, *info, w, h, frame)) return e->tex;
  return placeholderTexture();
}

const SpriteTextures::Entry* SpriteTextures::nearest(int id, int w, int h, uint64_t frame) {
  Entry* best = nullptr;
  long bestDiff = 0;
  for (auto& [key, e] : entries_) {
    if (key.id != id || !e.tex.texture) continue;
    long diff = std::labs(static_cast<long>(e.tex.w) - w) + std::labs(static_cast<long>(e.tex.h) - h);
    if (!best || diff < bestDiff) best = &e, bestDiff = diff;
  }
  if (best) best->lastUsed = frame;
  return best;
}

const SpriteTextures::Entry* SpriteTextures::rasterizeInto(const Key& key, const eng::SpriteInfo& info, int w, int h,
                                                           uint64_t frame) {
  uint64_t started = SDL_GetPerformanceCounter();
  struct Account {
    SpriteTextures& self;
    uint64_t started, frame;
    ~Account() {
      if (self.rasterFrame_ != frame) self.rasterFrame_ = frame, self.rasterMs_ = 0;
      self.rasterMs_ += 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - started) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
    }
  } account{*this, started, frame};
  std::string error;
  SDL_Surface* surface = nullptr;
  SDL_RWops* rw = info.mended.empty() ? SDL_RWFromFile(info.path.c_str(), "rb")
                                      : SDL_RWFromConstMem(info.mended.data(), static_cast<int>(info.mended.size()));
  if (rw) {
    surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!surface) error = IMG_GetError();
  } else {
    error = SDL_GetError();
  }
  SDL_Texture* tex = nullptr;
  Entry e;
  if (surface) {
    // Into the format the software renderer draws into (a copy without conversion is the fast one).
    // Float rounding in SDL_image can also add a mostly transparent extra column or row: cut it off, so
    // an opaque background stays opaque and the size is the one asked for.
    SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, std::min(w, surface->w), std::min(h, surface->h), 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (cut) {
      SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
      SDL_BlitSurface(surface, nullptr, cut, nullptr);
      SDL_FreeSurface(surface);
      surface = cut;
    }
  }
  if (surface) {
    ++rasterizations_;
    e.tex.opaque = allOpaque(surface);
    e.tex.w = surface->w;
    e.tex.h = surface->h;
    tex = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!tex) error = SDL_GetError();
  }
  if (!tex) {
    failed_.insert(key.id);
    reportOnce(key.id, "sprite '" + info.name + "' (" + info.path + "): cannot rasterize: " + error +
                           "; drawing a placeholder");
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  e.tex.texture = tex;
  // SDL_image keeps the viewBox's aspect, so an exact request may come back a pixel short: close enough.
  e.tex.exact = key.w > 0 && std::abs(e.tex.w - key.w) <= 1 && std::abs(e.tex.h - key.h) <= 1;
  e.bytes = static_cast<size_t>(e.tex.w) * e.tex.h * 4;
  e.lastUsed = frame;
  bytes_ += e.bytes;
  return &entries_.insert_or_assign(key, e).first->second;
}

void SpriteTextures::trim(uint64_t frame) {
  evict(frame);
  // Forget sizes not seen lately, so tweens do not grow the streak table.
  if (frame % 120 == 0) std::erase_if(streaks_, [frame](const auto& kv) { return kv.second.lastFrame + 2 < frame; });
}

void SpriteTextures::evict(uint64_t frame) {
  while (bytes_ > budget_) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.lastUsed < frame && (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == entries_.end()) return;  // everything left is in use this frame
    SDL_DestroyTexture(oldest->second.tex.texture);
    bytes_ -= oldest->second.bytes;
    entries_.erase(oldest);
  }
}

SDL_Texture* SpriteTextures::placeholder() {
  if (placeholder_) return placeholder_;
  constexpr int n = 32, cell = 4, border = 2;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  auto* px = static_cast<uint32_t*>(s->pixels);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      bool edge = x < border || y < border || x >= n - border || y >= n - border;
      bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
      px[y * (s->pitch / 4) + x] = edge ? 0xFF302020u : magenta ? 0xFFFF00FFu : 0xFFFFFFFFu;
    }
  placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (placeholder_) {
    SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
  }
  return placeholder_;
}

}  // namespace plat
