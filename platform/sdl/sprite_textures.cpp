#include "platform/sdl/sprite_textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/content/files.h"
#include "engine/core/log.h"
#include "platform/sdl/heap_release.h"
#include "platform/sdl/svg_view.h"

namespace plat {

namespace {
constexpr double kMsPerPixel = 45.0 / 1e6;    // the rasterizer's cost here, for runs on the frame clock
constexpr int kSettleFrames = 3;              // same size this many frames in a row: settled
constexpr int kExactMinPixels = 1;            // every size: an unscaled copy is faster, sharper and allocates nothing
constexpr uint64_t kRecurFrames = 240;        // a size seen again within this many frames recurs
constexpr uint64_t kStreakKeptFrames = 1800;  // a size not seen for this many frames is forgotten
constexpr int kRecurringPixels = 160 * 160;   // recurring sizes this small each get a texture

std::string svgText(const eng::SpriteInfo& info) {
  if (!info.mended.empty()) return info.mended;
  std::string error;
  auto text = eng::readTextFile(info.path, &error, 4u << 20);
  return text ? *text : std::string();
}

// Whether the top-left w x h pixels of `s` (all of it by default) have full alpha.
bool allOpaque(SDL_Surface* s, int w = -1, int h = -1) {
  if (s->format->BytesPerPixel != 4 || !s->format->Amask) return !s->format->Amask;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  w = w < 0 ? s->w : std::min(w, s->w);
  h = h < 0 ? s->h : std::min(h, s->h);
  bool opaque = true;
  for (int y = 0; y < h && opaque; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x)
      if ((row[x] & s->format->Amask) != s->format->Amask) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}
// Per row of the top-left w x h pixels: how many see-through pixels lead it and trail it (2 bits each, 3
// meaning more than two) and whether all between are opaque (bit 4). Appended to `out`.
void rowEdgesOf(SDL_Surface* s, int w, int h, std::vector<uint8_t>& out) {
  if (s->format->BytesPerPixel != 4 || !s->format->Amask || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)) {
    out.insert(out.end(), static_cast<size_t>(h), s->format->Amask ? 0 : 0x10);
    return;
  }
  const uint32_t mask = s->format->Amask;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    int lead = 0, trail = 0;
    while (lead < 3 && lead < w && (row[lead] & mask) != mask) ++lead;
    while (trail < 3 && trail < w - lead && (row[w - 1 - trail] & mask) != mask) ++trail;
    bool ok = lead < 3 && trail < 3;
    for (int x = lead; ok && x < w - trail; ++x) ok = (row[x] & mask) == mask;
    out.push_back(static_cast<uint8_t>(lead | trail << 2 | (ok ? 0x10 : 0)));
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

// The opaque inner rectangle from the rows' edges: the see-through rows above and below cut off, then
// the columns the others' edges reach. Empty when a row inside is not opaque between its edges.
void opaqueCore(const std::vector<uint8_t>& rows, int w, SpriteTexture& t) {
  int h = static_cast<int>(rows.size()), top = 0, bottom = h;
  while (top < h && !(rows[top] & 0x10)) ++top;
  while (bottom > top && !(rows[bottom - 1] & 0x10)) --bottom;
  int lead = 0, trail = 0;
  for (int y = top; y < bottom; ++y) {
    if (!(rows[y] & 0x10)) return;
    lead = std::max(lead, rows[y] & 3), trail = std::max(trail, (rows[y] >> 2) & 3);
  }
  if (top >= bottom || lead + trail >= w) return;
  t.coreX0 = lead, t.coreY0 = top, t.coreX1 = w - trail, t.coreY1 = bottom;
}

// Mirrors the top-left w x h pixels of a 32-bit surface in place: across (kMirrorX) and/or down (kMirrorY).
void mirrorPixels(SDL_Surface* s, int w, int h, bool across, bool down) {
  if (s->format->BytesPerPixel != 4 || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)) return;
  auto row = [s](int y) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch); };
  if (across)
    for (int y = 0; y < h; ++y) std::reverse(row(y), row(y) + w);
  if (down)
    for (int y = 0; y < h / 2; ++y) std::swap_ranges(row(y), row(y) + w, row(h - 1 - y));
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}
}  // namespace

// Multiplying between the fields makes their order count, so 200x100 and 100x200 hash differently.
// The casts keep a negative bucket from spreading into the upper 32 bits, and the last shift folds
// high bits into the low ones.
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
    // The smaller side is used because limit_ applies to width and height alike. A reported 0
    // means no stated limit and leaves the default.
    int limit = std::min(ri.max_texture_width, ri.max_texture_height);
    if (limit > 0) maxTexture_ = std::min(maxTexture_, limit);
  }
  limit_ = maxTexture_;
}

SpriteTextures::~SpriteTextures() { dropTextures(); }

void SpriteTextures::dropTextures() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.tex.texture);
  entries_.clear();
  while (!jobs_.empty()) dropJob(jobs_.size() - 1);
  streaks_.clear();
  bytes_ = 0;
  if (placeholder_) SDL_DestroyTexture(placeholder_);
  placeholder_ = nullptr;
}

void SpriteTextures::clear() {
  dropTextures();
  failed_.clear();
  reported_.clear();
  opaqueSeen_.clear();
}

// Scale 1.5 gives 4 * log2(1.5) = 2.34, so bucket 3, whose scale is about 1.68. The two clamps
// keep the result between -53 and 80.
int SpriteTextures::bucketOf(float scale) {
  if (!(scale > 1e-4f)) scale = 1e-4f;  // also NaN
  scale = std::min(scale, 1e6f);
  // The small tolerance keeps an exact step (scale 1, 2, ...) in its own bucket despite rounding.
  return static_cast<int>(std::ceil(4.0 * std::log2(static_cast<double>(scale)) - 1e-4));
}

float SpriteTextures::bucketScale(int bucket) { return static_cast<float>(std::exp2(bucket / 4.0)); }

void SpriteTextures::reportOnce(int id, const std::string& text) {
  // insert tells whether the id was new, so only the first problem of each id is logged.
  if (reported_.insert(id).second) eng::Log::error(text);
}

SpriteTexture SpriteTextures::placeholderTexture() {
  SpriteTexture t;
  t.texture = placeholder();
  t.w = t.h = 32;
  t.placeholder = true;
  return t;
}

// A hit is stamped with the frame, which protects it from this frame's eviction. The pointer
// survives later insertions and dies only when its own entry is erased.
const SpriteTextures::Entry* SpriteTextures::find(const Key& key, uint64_t frame) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.lastUsed = frame;
  return &it->second;
}

const SpriteTextures::Entry* SpriteTextures::besideExact(const Key& exact, uint64_t frame) {
  for (int dw = -1; dw <= 1; ++dw)
    for (int dh = -1; dh <= 1; ++dh)
      if (dw || dh)
        if (const Entry* e = find({exact.id, 0, exact.w + dw, exact.h + dh}, frame)) return e;
  return nullptr;
}

bool SpriteTextures::hasAny(int id) const {
  for (const auto& [key, e] : entries_)
    if (key.id == id) return true;
  return false;
}

bool SpriteTextures::recurs(const Key& key, uint64_t frame) const {
  auto it = streaks_.find(key);
  if (it == streaks_.end()) return false;
  const Streak& s = it->second;
  // Asked again within a frame (whether the sprite covers the screen, then to draw it): the same answer.
  if (s.lastFrame == frame) return s.cameRound;
  return s.lastFrame + 1 < frame && s.lastFrame + kRecurFrames >= frame;
}

bool SpriteTextures::settled(const Key& key, uint64_t frame) {
  Streak& s = streaks_[key];
  if (s.lastFrame + 1 == frame) {
    ++s.frames;
    s.cameRound = false;
  } else if (s.lastFrame != frame) {
    s.cameRound = s.frames > 0 && s.lastFrame + kRecurFrames >= frame;
    s.frames = 1;
  }
  s.lastFrame = frame;
  return s.frames >= kSettleFrames;
}

SpriteTextures::Key SpriteTextures::bucketKey(int id, const eng::SpriteInfo& info, float pxW, float pxH, int& w,
                                              int& h) const {
  float vbW = std::max(info.size.x, 1e-3f), vbH = std::max(info.size.y, 1e-3f);
  int bucket = bucketOf(std::max(pxW / vbW, pxH / vbH));
  float maxScale = limit_ / std::max(vbW, vbH);
  while (bucket > -200 && bucketScale(bucket) > maxScale) --bucket;
  float s = bucketScale(bucket);
  w = std::clamp(static_cast<int>(std::ceil(vbW * s - 1e-3f)), 1, limit_);
  h = std::clamp(static_cast<int>(std::ceil(vbH * s - 1e-3f)), 1, limit_);
  return {id, bucket, 0, 0};
}

bool SpriteTextures::exactKey(int id, float pxW, float pxH, Key& key) const {
  if (!exactSizes_) return false;
  int w = static_cast<int>(std::lround(pxW)), h = static_cast<int>(std::lround(pxH));
  if (w <= 0 || h <= 0 || w > limit_ || h > limit_ || w * h < kExactMinPixels) return false;
  key = {id, 0, w, h};
  return true;
}

SpriteTexture SpriteTextures::get(int id, const eng::SpriteInfo* info, float pxW, float pxH, bool upright,
                                  uint64_t frame, int mirror) {
  if (id < 0 || !info) {
    reportOnce(id, id < 0 ? "sprite: a sprite is drawn with no picture set; drawing a placeholder"
                          : "sprite: unknown sprite id " + std::to_string(id) + "; drawing a placeholder");
    return placeholderTexture();
  }
  if (!info->ok || failed_.count(id) || id >= (1 << kMirrorShift)) return placeholderTexture();
  id |= (mirror & 3) << kMirrorShift;

  Key exact{};
  if (upright && exactKey(id, pxW, pxH, exact)) {
    if (auto it = entries_.find(exact); it != entries_.end()) {
      it->second.lastUsed = frame;
      it->second.fresh = false;
      return it->second.tex;
    }
    Job* job = jobFor(exact);
    // Seen again a moment later, though not in the last frame: a hint or a button pulsing.
    const bool recurring = recurs(exact, frame) && exact.w * exact.h <= kRecurringPixels;
    const Entry* beside = nullptr;
    if (job && !job->upgrade) {
      // Prepared in part: the rest now, since it is needed.
      finishJob(exact, frame);
      if (const Entry* e = find(exact, frame)) return e->tex;
    } else if (job) {
      // Being upgraded band by band: the quick texture stands in.
      job->lastWanted = frame;
      if (const Entry* e = nearest(id, exact.w, exact.h, frame)) {
        SpriteTexture stand = e->tex;
        stand.exact = false;
        return stand;
      }
    } else if (const Entry* kept =
                   exact.w * exact.h > 2 * kBandPixels ? find({id, kKeptStandIn, 0, 0}, frame) : nullptr) {
      // A kept scene's large picture at its next visit: its third-size copy stands in while the full size
      // is made band by band.
      if (Job* j = startJob(exact, *info, exact.w, exact.h)) {
        j->upgrade = true;
        j->lastWanted = frame;
      }
      SpriteTexture stand = kept->tex;
      stand.exact = false;
      return stand;
    } else if (!hasAny(id)) {
      // First sight of a large picture: its exact size at once (no bucket texture first). A very large one
      // is drawn from a quick texture while its full size is made over the next frames.
      if (exact.w * exact.h > 2 * kBandPixels) return quickStandIn(exact, *info, exact.w, exact.h, frame);
      if (const Entry* e = rasterizeInto(exact, *info, exact.w, exact.h, frame)) return e->tex;
      return placeholderTexture();
    } else if (recurring && (beside = besideExact(exact, frame))) {
      // A pulse rarely comes round on the very same whole-pixel sizes: a texture a pixel off stands for
      // a size, copied unscaled (a pixel on a pulsing hint shows to nobody), so the pulse settles on the
      // textures of its first rounds instead of rasterizing a new size now and then.
      settled(exact, frame);
      return beside->tex;
    } else if (recurring && !wouldOverrun(frame, static_cast<double>(exact.w) * exact.h) &&
               fitsInFrame(static_cast<double>(exact.w) * exact.h)) {
      // Each size of the pulse gets its own texture once, and from the second round on every frame is an
      // unscaled copy of a texture made.
      settled(exact, frame);
      if (const Entry* e = rasterizeInto(exact, *info, exact.w, exact.h, frame)) return e->tex;
    } else if (settled(exact, frame)) {
      // Settled at a new size: a large picture gets it band by band while its current texture stands in;
      // a small one at once, if it fits in what is left of the frame's rasterizing time (else a later frame).
      if (exact.w * exact.h <= kBandPixels) {
        // Only in a frame with room for it: the bucket texture draws it meanwhile.
        double px = static_cast<double>(exact.w) * exact.h;
        bool fits = !wouldOverrun(frame, px) && fitsInFrame(px);
        if (const Entry* e = fits ? rasterizeInto(exact, *info, exact.w, exact.h, frame) : nullptr) return e->tex;
      } else if (Job* j = startJob(exact, *info, exact.w, exact.h)) {
        j->upgrade = true;
        j->lastWanted = frame;
      }
    }
  }

  int w = 0, h = 0;
  Key key = bucketKey(id, *info, pxW, pxH, w, h);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame;
    it->second.fresh = false;
    return it->second.tex;
  }
  // Entering a scene draws many pictures at once: past this frame's rasterizing budget, a picture of
  // the sprite at another size (prepared ahead, or from before) stands in until a later frame. So it
  // does for a large picture, while it is made band by band.
  bool large = w * h > kBandPixels;
  if (wouldOverrun(frame, static_cast<double>(w) * h) || large)
    if (const Entry* e = nearest(id, w, h, frame)) {
      Job* j = large ? jobFor(key) : nullptr;
      if (large && !j && (j = startJob(key, *info, w, h))) j->upgrade = true;
      if (j) j->lastWanted = frame;
      SpriteTexture stand = e->tex;
      stand.exact = false;  // drawn stretched over the quad, whatever size it was made at
      return stand;
    }
  if (w * h > 2 * kBandPixels && !hasAny(id)) return quickStandIn(key, *info, w, h, frame);
  if (const Entry* e = rasterizeInto(key, *info, w, h, frame)) return e->tex;
  return placeholderTexture();
}

SpriteTexture SpriteTextures::quickStandIn(const Key& key, const eng::SpriteInfo& info, int w, int h, uint64_t frame) {
  if (Job* j = startJob(key, info, w, h)) {
    j->upgrade = true;
    j->lastWanted = frame;
  }
  // A third of the size across: a ninth of the pixels to rasterize now, for the few frames it shows.
  int qw = std::max(1, w / 3), qh = std::max(1, h / 3);
  int b = bucketOf(std::max(qw / std::max(info.size.x, 1e-3f), qh / std::max(info.size.y, 1e-3f)));
  if (const Entry* e = rasterizeInto({key.id, b, 0, 0}, info, qw, qh, frame)) {
    SpriteTexture stand = e->tex;
    stand.exact = false;
    return stand;
  }
  return placeholderTexture();
}

bool SpriteTextures::prepare(int id, const eng::SpriteInfo* info, float pxW, float pxH, uint64_t frame, double& pixels,
                             int mirror) {
  if (id < 0 || !info || !info->ok || failed_.count(id) || id >= (1 << kMirrorShift)) return true;
  id |= (mirror & 3) << kMirrorShift;
  Key key{};
  int w = 0, h = 0;
  if (exactKey(id, pxW, pxH, key)) {
    w = key.w, h = key.h;
  } else {
    key = bucketKey(id, *info, pxW, pxH, w, h);
  }
  if (auto it = entries_.find(key); it != entries_.end()) {
    // Already made (perhaps for the scene on screen): kept for the scene it is prepared for.
    it->second.fresh = true;
    it->second.epoch = epoch_;
    return true;
  }
  if (w * h <= kBandPixels) {  // larger ones a band a frame, so that no frame rasterizes much
    if (Entry* e = const_cast<Entry*>(rasterizeInto(key, *info, w, h, frame))) {
      e->fresh = true;
      e->epoch = epoch_;
      e->lastUsed = 0;  // not drawn yet
    }
    pixels += static_cast<double>(w) * h;
    return true;
  }
  Job* job = jobFor(key);
  if (!job) job = startJob(key, *info, w, h);
  if (!job) return true;
  job->upgrade = false;
  return advance(*job, frame, true, pixels);
}

SpriteTextures::Job* SpriteTextures::jobFor(const Key& key) {
  for (Job& j : jobs_)
    if (j.key == key) return &j;
  return nullptr;
}

SpriteTextures::Job* SpriteTextures::startJob(const Key& key, const eng::SpriteInfo& info, int w, int h) {
  int fullW = 0, fullH = 0;
  bool stretched = false;
  rasterSize(info, w, h, key.w > 0, fullW, fullH, stretched);
  float vbW = std::max(info.size.x, 1e-3f), vbH = std::max(info.size.y, 1e-3f);
  Job j;
  j.key = key;
  j.info = info;
  j.w = fullW;
  j.h = fullH;
  if (stretched) {
    j.unitsPerPixel = {vbW / fullW, vbH / fullH};
  } else {
    float perPixel = 1 / std::min(w / vbW, h / vbH);  // as the rasterizer fits it
    j.unitsPerPixel = {perPixel, perPixel};
  }
  j.text = svgText(info);
  j.origin = svgViewOrigin(j.text);
  j.bandRows = std::max(16, kBandPixels / std::max(fullW, 1));
  j.epoch = epoch_;
  jobs_.push_back(j);
  return &jobs_.back();
}

void SpriteTextures::rasterSize(const eng::SpriteInfo& info, int w, int h, bool stretch, int& outW, int& outH,
                                bool& stretched) {
  float vbW = std::max(info.size.x, 1e-3f), vbH = std::max(info.size.y, 1e-3f);
  float scale = std::min(w / vbW, h / vbH);
  outW = std::clamp(static_cast<int>(std::ceil(vbW * scale - 1e-3f)), 1, std::max(w, 1));
  outH = std::clamp(static_cast<int>(std::ceil(vbH * scale - 1e-3f)), 1, std::max(h, 1));
  stretched = stretch && (outW < w - 1 || outH < h - 1);
  if (stretched) outW = w, outH = h;
}

bool SpriteTextures::advance(Job& job, uint64_t frame, bool fresh, double& pixels) {
  uint64_t started = SDL_GetPerformanceCounter();
  int y0 = job.nextRow, rows = std::min(job.bandRows, job.h - y0);
  std::string error;
  eng::Vec2 u = job.unitsPerPixel;
  std::string text = svgWithView(job.text, job.origin.x, job.origin.y + y0 * u.y, job.w * u.x, rows * u.y, job.w, rows);
  SDL_Surface* band = nullptr;
  if (SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()))) {
    band = IMG_LoadSizedSVG_RW(rw, job.w, rows);
    SDL_RWclose(rw);
    if (!band) error = IMG_GetError();
  } else {
    error = SDL_GetError();
  }
  if (band && band->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(band, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(band);
    band = converted;
    if (!band) error = SDL_GetError();
  }
  bool restart = false;
  if (band) {
    SDL_Rect dst{0, y0, std::min(band->w, job.w), std::min(band->h, rows)};
    // A mirrored picture: each band mirrored, and from the bottom up when mirrored down.
    if (int m = mirrorOf(job.key.id)) {
      mirrorPixels(band, dst.w, dst.h, m & kMirrorX, m & kMirrorY);
      if (m & kMirrorY) dst.y = job.h - y0 - dst.h;
    }
    bool opaque = dst.h == rows && dst.w == job.w && allOpaque(band, dst.w, dst.h);
    if (job.rowEdges.size() != static_cast<size_t>(job.h)) job.rowEdges.assign(static_cast<size_t>(job.h), 0);
    std::vector<uint8_t> edges;
    if (dst.w == job.w) rowEdgesOf(band, dst.w, dst.h, edges);
    for (size_t i = 0; i < edges.size(); ++i)
      if (dst.y + static_cast<int>(i) < job.h) job.rowEdges[static_cast<size_t>(dst.y) + i] = edges[i];
    if (!opaque && job.outputFormat) {
      // Foreseen opaque wrongly: made again from the top with alpha, and never foreseen opaque again.
      opaqueSeen_[job.key.id] = false;
      SDL_DestroyTexture(job.texture);
      job.texture = nullptr;
      restart = true;
    } else {
      job.opaque = job.opaque && opaque;
      if (!job.texture) {
        job.outputFormat = outputFormat_ && foreseenOpaque(job.key.id, opaque);
        job.texture = SDL_CreateTexture(
            renderer_, job.outputFormat ? outputFormat_ : uint32_t{SDL_PIXELFORMAT_ARGB8888}, access(), job.w, job.h);
      }
      // Straight into the texture: no picture-sized surface is held while the bands are made.
      if (!job.texture || SDL_UpdateTexture(job.texture, &dst, band->pixels, band->pitch) != 0) error = SDL_GetError();
    }
    SDL_FreeSurface(band);
    if (!error.empty()) band = nullptr;
  }
  job.nextRow = restart ? 0 : job.nextRow + rows;
  if (restart) job.outputFormat = false, job.opaque = true;
  double px = static_cast<double>(job.w) * rows;
  pixels += px;
  account(frame, started, px);
  Key key = job.key;
  eng::SpriteInfo info = job.info;
  size_t index = static_cast<size_t>(&job - jobs_.data());
  if (!band) {
    dropJob(index);
    fail(key.id, info, error);
    return true;
  }
  if (job.nextRow < job.h) return false;
  SDL_Texture* texture = job.texture;
  int w = job.w, h = job.h;
  bool opaque = job.opaque;
  std::vector<uint8_t> rowEdges = std::move(job.rowEdges);
  job.texture = nullptr;
  dropJob(index);
  storeTexture(key, texture, w, h, opaque, frame, fresh, rowEdges);
  return true;
}

void SpriteTextures::finishJob(const Key& key, uint64_t frame) {
  double pixels = 0;
  while (Job* j = jobFor(key))
    if (advance(*j, frame, false, pixels)) break;
}

void SpriteTextures::dropJob(size_t index) {
  if (jobs_[index].texture) SDL_DestroyTexture(jobs_[index].texture);
  jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(index));
}

const SpriteTextures::Entry* SpriteTextures::nearest(int id, int w, int h, uint64_t frame) {
  Entry* best = nullptr;
  long bestDiff = 0;
  for (auto& [key, e] : entries_) {
    if (key.id != id || !e.tex.texture) continue;
    // Blown up more than four times (a speck made while a button grew from nothing), a texture would
    // show as a blurred square of its colour: then the picture is made now instead.
    if (e.tex.w * 4 < w || e.tex.h * 4 < h) continue;
    long diff = std::labs(static_cast<long>(e.tex.w) - w) + std::labs(static_cast<long>(e.tex.h) - h);
    if (!best || diff < bestDiff) best = &e, bestDiff = diff;
  }
  if (best) best->lastUsed = frame;
  return best;
}

void SpriteTextures::account(uint64_t frame, uint64_t started, double pixels) {
  if (rasterFrame_ != frame) rasterFrame_ = frame, rasterMs_ = 0;
  if (!wallClock_) {
    rasterMs_ += pixels * kMsPerPixel;
    return;
  }
  double ms = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - started) /
              static_cast<double>(SDL_GetPerformanceFrequency());
  rasterMs_ += ms;
  // The rasterizer's pace on this machine now (a busy machine is slower), from pictures large enough to time.
  if (pixels >= 16 * 1024) msPerPixel_ = 0.75 * msPerPixel_ + 0.25 * ms / pixels;
}

bool SpriteTextures::fitsInFrame(double pixels) const {
  if (!wallClock_ || !frameStart_) return true;
  double elapsed = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
  return elapsed + pixels * msPerPixel_ <= kFrameWorkMs;
}

bool SpriteTextures::wouldOverrun(uint64_t frame, double pixels) const {
  if (rasterFrame_ != frame || rasterMs_ <= 0) return false;  // the first picture of a frame is always made
  return rasterMs_ + pixels * (wallClock_ ? msPerPixel_ : kMsPerPixel) > kRasterBudgetMs;
}

SDL_Surface* SpriteTextures::rasterize(const eng::SpriteInfo& info, int w, int h, bool stretch, std::string& error) {
  SDL_Surface* surface = nullptr;
  int outW = 0, outH = 0;
  bool stretched = false;
  rasterSize(info, w, h, stretch, outW, outH, stretched);
  std::string text;
  if (stretched) {
    text = svgText(info);
    eng::Vec2 o = svgViewOrigin(text);
    text = svgWithView(text, o.x, o.y, std::max(info.size.x, 1e-3f), std::max(info.size.y, 1e-3f), w, h);
  }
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
  if (!surface) return nullptr;
  // Into the format the software renderer draws into (a copy without conversion is the fast one).
  // Float rounding in SDL_image can also add a mostly transparent extra column or row: cut it off, so
  // an opaque background stays opaque and the size is the one asked for.
  SDL_Surface* cut =
      SDL_CreateRGBSurfaceWithFormat(0, std::min(w, surface->w), std::min(h, surface->h), 32, SDL_PIXELFORMAT_ARGB8888);
  if (cut) {
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(surface, nullptr, cut, nullptr);
    SDL_FreeSurface(surface);
    surface = cut;
  }
  return surface;
}

const SpriteTextures::Entry* SpriteTextures::rasterizeInto(const Key& key, const eng::SpriteInfo& info, int w, int h,
                                                           uint64_t frame) {
  uint64_t started = SDL_GetPerformanceCounter();
  std::string error;
  SDL_Surface* surface = rasterize(info, w, h, key.w > 0, error);
  if (surface && mirrorOf(key.id))
    mirrorPixels(surface, surface->w, surface->h, mirrorOf(key.id) & kMirrorX, mirrorOf(key.id) & kMirrorY);
  account(frame, started, static_cast<double>(w) * h);
  if (!surface) {
    fail(key.id, info, error);
    return nullptr;
  }
  return store(key, info, surface, frame, false);
}

void SpriteTextures::fail(int id, const eng::SpriteInfo& info, const std::string& error) {
  id = spriteOf(id);
  failed_.insert(id);
  reportOnce(id,
             "sprite '" + info.name + "' (" + info.path + "): cannot rasterize: " + error + "; drawing a placeholder");
}

const SpriteTextures::Entry* SpriteTextures::store(const Key& key, const eng::SpriteInfo& info, SDL_Surface* surface,
                                                   uint64_t frame, bool fresh) {
  bool opaque = allOpaque(surface);
  int w = surface->w, h = surface->h;
  std::vector<uint8_t> rowEdges;
  if (!opaque) rowEdgesOf(surface, w, h, rowEdges);
  SDL_Texture* tex = nullptr;
  if (opaque && outputFormat_ && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // The same layout without alpha: the pixels go in as they are.
    tex = SDL_CreateTexture(renderer_, outputFormat_, access(), w, h);
    if (tex && SDL_UpdateTexture(tex, nullptr, surface->pixels, surface->pitch) != 0) {
      SDL_DestroyTexture(tex);
      tex = nullptr;
    }
  }
  if (!tex && readable_ && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access(), w, h);
    if (tex && SDL_UpdateTexture(tex, nullptr, surface->pixels, surface->pitch) != 0) {
      SDL_DestroyTexture(tex);
      tex = nullptr;
    }
  }
  if (!tex) tex = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!tex) {
    fail(key.id, info, SDL_GetError());
    return nullptr;
  }
  return storeTexture(key, tex, w, h, opaque, frame, fresh, rowEdges);
}

const SpriteTextures::Entry* SpriteTextures::storeTexture(const Key& key, SDL_Texture* tex, int w, int h, bool opaque,
                                                          uint64_t frame, bool fresh,
                                                          const std::vector<uint8_t>& rowEdges) {
  ++rasterizations_;
  if (!opaque)
    opaqueSeen_[key.id] = false;
  else
    opaqueSeen_.try_emplace(key.id, true);
  Entry e;
  e.tex.opaque = opaque;
  e.tex.w = w;
  e.tex.h = h;
  if (opaque)
    e.tex.coreX1 = w, e.tex.coreY1 = h;
  else if (rowEdges.size() == static_cast<size_t>(h))
    opaqueCore(rowEdges, w, e.tex);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  e.tex.texture = tex;
  // SDL_image keeps the viewBox's aspect, so an exact request may come back a pixel short: close enough.
  e.tex.exact = key.w > 0 && std::abs(e.tex.w - key.w) <= 1 && std::abs(e.tex.h - key.h) <= 1;
  e.bytes = static_cast<size_t>(e.tex.w) * e.tex.h * 4;
  e.lastUsed = fresh ? 0 : frame;
  e.fresh = fresh;
  e.epoch = epoch_;
  auto old = entries_.find(key);
  if (old != entries_.end()) {
    SDL_DestroyTexture(old->second.tex.texture);
    bytes_ -= old->second.bytes;
  }
  bytes_ += e.bytes;
  Entry& stored = entries_.insert_or_assign(key, e).first->second;
  stored.tex.seeThrough = &stored.seeThrough;  // map nodes stay put
  return &stored;
}

int SpriteTextures::access() const { return readable_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC; }

void SpriteTextures::setOutputFormat(uint32_t format) {
  outputFormat_ = format == SDL_PIXELFORMAT_RGB888 ? format : 0;  // ARGB8888 is ours already
}

bool SpriteTextures::foreseenOpaque(int id, bool firstBandOpaque) const {
  auto it = opaqueSeen_.find(id);
  return firstBandOpaque && (it == opaqueSeen_.end() || it->second);
}

void SpriteTextures::sceneChanged(uint64_t frame, bool kept) {
  ++epoch_;
  keptScene_ = kept;
  switchFrame_ = frame;
  // Released once the new scene has drawn its first frame, before the frames that rasterize its pictures
  // and prepare the next scene's: the two scenes' pictures are never held at once.
  releaseFrame_ = frame;
}

void SpriteTextures::trim(uint64_t frame) {
  // Pictures drawn from a stand-in get their own texture a band at a time; a size no longer drawn (a
  // tween went past it) is given up.
  for (size_t i = jobs_.size(); i-- > 0;)
    if (jobs_[i].upgrade && jobs_[i].lastWanted + 2 < frame) dropJob(i);
  for (size_t i = 0; i < jobs_.size();) {
    if (!jobs_[i].upgrade) {
      ++i;
      continue;
    }
    double band = static_cast<double>(jobs_[i].w) * jobs_[i].bandRows;
    // A frame without room for a band waits, but never long: stand-ins drawn scaled are slow themselves.
    if (wouldOverrun(frame, band) || (!fitsInFrame(band) && frame < lastBandFrame_ + kBandWaitFrames)) break;
    lastBandFrame_ = frame;
    double pixels = 0;
    size_t before = jobs_.size();
    advance(jobs_[i], frame, false, pixels);
    if (jobs_.size() == before) ++i;
  }
  if (keptScene_)
    for (auto& [key, e] : entries_) e.kept = e.kept || e.lastUsed == frame;
  if (frame == releaseFrame_) release(frame);
  evict(frame);
  // Forget sizes not seen for a while, so tweens do not grow the streak table; a while long enough that a
  // hint pulsing every few seconds finds its sizes still there (a size noted again allocates).
  if (frame % 120 == 0)
    std::erase_if(streaks_, [frame](const auto& kv) { return kv.second.lastFrame + kStreakKeptFrames < frame; });
}

namespace {
bool prepared(int entryEpoch, bool fresh, int epoch) { return fresh && entryEpoch >= epoch - 1; }
}  // namespace

void SpriteTextures::release(uint64_t frame) {
  // A kept scene's large picture (the loading screen's background) stays as a picture a third of its size
  // across, which stands in at its next visit while the full size is made again in bands: a ninth of
  // the memory, and no rasterizing in the first frame.
  std::vector<Key> shrunk;
  for (auto& [key, e] : entries_)
    if (e.kept && e.bytes > kKeptMaxBytes && e.lastUsed < switchFrame_ && e.lastUsed < frame) shrunk.push_back(key);
  for (const Key& key : shrunk) {
    Entry& e = entries_[key];
    e.kept = false;
    Key small{key.id, kKeptStandIn, 0, 0};
    if (entries_.count(small)) continue;
    if (SDL_Texture* t = shrunkCopy(e.tex)) {
      Entry s;
      s.tex = e.tex;
      s.tex.texture = t;
      s.tex.w = std::max(1, e.tex.w / 3), s.tex.h = std::max(1, e.tex.h / 3);
      s.tex.exact = false;
      s.tex.coreX0 = s.tex.coreY0 = s.tex.coreX1 = s.tex.coreY1 = 0;
      if (s.tex.opaque) s.tex.coreX1 = s.tex.w, s.tex.coreY1 = s.tex.h;
      s.bytes = static_cast<size_t>(s.tex.w) * s.tex.h * 4;
      s.lastUsed = frame;
      s.kept = true;
      s.epoch = epoch_;
      bytes_ += s.bytes;
      Entry& stored = entries_.insert_or_assign(small, s).first->second;
      stored.tex.seeThrough = &stored.seeThrough;
    }
  }
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Entry& e = it->second;
    if (e.lastUsed < switchFrame_ && e.lastUsed < frame && !prepared(e.epoch, e.fresh, epoch_) && !e.kept) {
      SDL_DestroyTexture(e.tex.texture);
      bytes_ -= e.bytes;
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  for (size_t i = jobs_.size(); i-- > 0;)
    if (jobs_[i].epoch < epoch_ - 1) dropJob(i);
  releaseFreeHeap();  // with the last scene's objects, gone by now
}

SDL_Texture* SpriteTextures::shrunkCopy(const SpriteTexture& big) {
  Uint32 format = 0;
  void* pixels = nullptr;
  int pitch = 0;
  if (!readable_ || SDL_QueryTexture(big.texture, &format, nullptr, nullptr, nullptr) != 0 ||
      SDL_BYTESPERPIXEL(format) != 4 || SDL_LockTexture(big.texture, nullptr, &pixels, &pitch) != 0)
    return nullptr;
  SDL_Texture* out = nullptr;
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(pixels, big.w, big.h, 32, pitch, format);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, big.w / 3), std::max(1, big.h / 3), 32, format);
  if (from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0) {
    out = SDL_CreateTexture(renderer_, format, access(), to->w, to->h);
    if (out && SDL_UpdateTexture(out, nullptr, to->pixels, to->pitch) != 0) {
      SDL_DestroyTexture(out);
      out = nullptr;
    }
    if (out) {
      SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(out, SDL_ScaleModeLinear);
    }
  }
  SDL_FreeSurface(to);
  SDL_FreeSurface(from);
  SDL_UnlockTexture(big.texture);
  return out;
}

void SpriteTextures::evict(uint64_t frame) {
  while (bytes_ > budget_) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      const Entry& e = it->second;
      if (e.lastUsed >= frame || prepared(e.epoch, e.fresh, epoch_) || e.kept) continue;
      if (oldest == entries_.end() || e.lastUsed < oldest->second.lastUsed) oldest = it;
    }
    if (oldest == entries_.end()) return;  // everything left is in use this frame or prepared
    SDL_DestroyTexture(oldest->second.tex.texture);
    bytes_ -= oldest->second.bytes;
    entries_.erase(oldest);
  }
}

// Made on first use and kept outside entries_, so eviction never takes it. If SDL cannot make it
// the result is null, which drawQuad shows as a plain white rectangle, and the next call tries
// again.
SDL_Texture* SpriteTextures::placeholder() {
  if (placeholder_) return placeholder_;
  constexpr int n = 32, cell = 4, border = 2;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  auto* px = static_cast<uint32_t*>(s->pixels);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      bool edge = x < border || y < border || x >= n - border || y >= n - border;
      // Cells are 4 pixels wide: at (9, 5) the cell indexes are 2 and 1, an odd sum, so white.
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
