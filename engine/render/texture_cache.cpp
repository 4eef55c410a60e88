#include "engine/render/texture_cache.h"

#include <algorithm>
#include <cmath>

#include "engine/content/files.h"
#include "engine/core/log.h"

namespace eng {

std::string svgTextOf(const SpriteInfo& info) {
  if (!info.mended.empty()) return info.mended;
  std::string error;
  auto text = readTextFile(info.path, &error, 4u << 20);
  return text ? *text : std::string();
}

namespace {
// Whether the top-left w x h pixels of `s` (all of it by default) have full alpha.
bool allOpaque(const Raster& s, int w = -1, int h = -1) {
  if (s.bytesPerPixel != 4 || !s.alphaMask) return !s.alphaMask;
  w = w < 0 ? s.w : std::min(w, s.w);
  h = h < 0 ? s.h : std::min(h, s.h);
  bool opaque = true;
  for (int y = 0; y < h && opaque; ++y) {
    const uint32_t* row = s.row(y);
    for (int x = 0; x < w; ++x)
      if ((row[x] & s.alphaMask) != s.alphaMask) {
        opaque = false;
        break;
      }
  }
  return opaque;
}
// Per row of the top-left w x h pixels: how many see-through pixels lead it and trail it (2 bits each, 3
// meaning more than two) and whether all between are opaque (bit 4). Appended to `out`.
void rowEdgesOf(const Raster& s, int w, int h, std::vector<uint8_t>& out) {
  if (s.bytesPerPixel != 4 || !s.alphaMask) {
    out.insert(out.end(), static_cast<size_t>(h), s.alphaMask ? 0 : 0x10);
    return;
  }
  const uint32_t mask = s.alphaMask;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = s.row(y);
    int lead = 0, trail = 0;
    while (lead < 3 && lead < w && (row[lead] & mask) != mask) ++lead;
    while (trail < 3 && trail < w - lead && (row[w - 1 - trail] & mask) != mask) ++trail;
    bool ok = lead < 3 && trail < 3;
    for (int x = lead; ok && x < w - trail; ++x) ok = (row[x] & mask) == mask;
    out.push_back(static_cast<uint8_t>(lead | trail << 2 | (ok ? 0x10 : 0)));
  }
}

// The opaque inner rectangle from the rows' edges: the see-through rows above and below cut off, then
// the columns the others' edges reach. Empty when a row inside is not opaque between its edges.
void opaqueCore(const std::vector<uint8_t>& rows, int w, CachedTexture& t) {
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
void mirrorPixels(const Raster& s, int w, int h, bool across, bool down) {
  if (s.bytesPerPixel != 4) return;
  auto row = [&s](int y) { return s.row(y); };
  if (across)
    for (int y = 0; y < h; ++y) std::reverse(row(y), row(y) + w);
  if (down)
    for (int y = 0; y < h / 2; ++y) std::swap_ranges(row(y), row(y) + w, row(h - 1 - y));
}
}  // namespace

TextureCache::TextureCache(TextureBackend& backend) : backend_(backend) {
  int limit = backend_.maxTextureSide();
  if (limit > 0) maxTexture_ = std::min(maxTexture_, limit);
  limit_ = maxTexture_;
}

TextureCache::~TextureCache() { dropTextures(); }

void TextureCache::dropTextures() {
  for (auto& [key, e] : entries_) backend_.destroy(e.tex.texture);
  entries_.clear();
  while (!jobs_.empty()) dropJob(jobs_.size() - 1);
  streaks_.clear();
  bytes_ = 0;
  backend_.destroy(placeholder_);
  placeholder_ = nullptr;
}

void TextureCache::clear() {
  dropTextures();
  failed_.clear();
  reported_.clear();
  opaqueSeen_.clear();
}

int TextureCache::bucketOf(float scale) { return textureBucketOf(scale); }

float TextureCache::bucketScale(int bucket) { return textureBucketScale(bucket); }

void TextureCache::reportOnce(int id, const std::string& text) {
  if (reported_.insert(id).second) Log::error(text);
}

CachedTexture TextureCache::placeholderTexture() {
  CachedTexture t;
  t.texture = placeholder();
  t.w = t.h = 32;
  t.placeholder = true;
  return t;
}

const TextureCache::Entry* TextureCache::find(const Key& key, uint64_t frame) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.lastUsed = frame;
  return &it->second;
}

const TextureCache::Entry* TextureCache::besideExact(const Key& exact, uint64_t frame) {
  for (int dw = -1; dw <= 1; ++dw)
    for (int dh = -1; dh <= 1; ++dh)
      if (dw || dh)
        if (const Entry* e = find({exact.id, 0, exact.w + dw, exact.h + dh}, frame)) return e;
  return nullptr;
}

bool TextureCache::hasAny(int id) const {
  for (const auto& [key, e] : entries_)
    if (key.id == id) return true;
  return false;
}

TextureCache::Key TextureCache::bucketKey(int id, const SpriteInfo& info, float pxW, float pxH, int& w, int& h) const {
  TextureSize size;
  int bucket = textureBucket(info.size, pxW, pxH, limit_, size);
  w = size.w, h = size.h;
  return {id, bucket, 0, 0};
}

bool TextureCache::exactKey(int id, float pxW, float pxH, Key& key) const {
  TextureSize size;
  if (!exactSizes_ || !textureExactSize(pxW, pxH, limit_, budgets_, size)) return false;
  key = {id, 0, size.w, size.h};
  return true;
}

namespace {
CachedTexture standingIn(CachedTexture t) {
  t.exact = false;  // drawn stretched over the quad, whatever size it was made at
  return t;
}
}  // namespace

TextureCache::Entry* TextureCache::madeFor(const Key& key) {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

CachedTexture TextureCache::drawn(Entry& e, uint64_t frame) {
  e.lastUsed = frame;
  e.fresh = false;
  return e.tex;
}

CachedTexture TextureCache::get(int id, const SpriteInfo* info, float pxW, float pxH, bool upright, uint64_t frame,
                                int mirror) {
  if (id < 0 || !info) {
    reportOnce(id, id < 0 ? "sprite: a sprite is drawn with no picture set; drawing a placeholder"
                          : "sprite: unknown sprite id " + std::to_string(id) + "; drawing a placeholder");
    return placeholderTexture();
  }
  if (!info->ok || failed_.count(id) || id >= (1 << kMirrorShift)) return placeholderTexture();
  id |= (mirror & 3) << kMirrorShift;

  Key exact{};
  if (upright && exactKey(id, pxW, pxH, exact)) {
    const double px = static_cast<double>(exact.w) * exact.h;
    Entry* made = nullptr;
    Job* job = jobFor(exact);
    const Entry* beside = nullptr;
    const Entry* kept = nullptr;
    auto ask = [&](TextureFact fact) -> bool {
      switch (fact) {
        case TextureFact::Made:
          return (made = madeFor(exact)) != nullptr;
        case TextureFact::PreparedInPart:
          return job && !job->upgrade;
        case TextureFact::Upgrading:
          return job && job->upgrade;
        case TextureFact::Large:
          return px > 2 * budgets_.bandPixels;
        case TextureFact::ManyBands:
          return px > budgets_.bandPixels;
        case TextureFact::OneBand:
          return px <= budgets_.bandPixels;
        case TextureFact::KeptStandIn:
          return (kept = find({id, kKeptStandIn, 0, 0}, frame)) != nullptr;
        case TextureFact::FirstSight:
          return !hasAny(id);
        case TextureFact::Recurring:
          // Seen again a moment later, though not in the last frame: a hint or a button pulsing.
          return streaks_.recurs(exact, frame) && exact.w * exact.h <= budgets_.recurringPixels;
        case TextureFact::PixelOff:
          return (beside = besideExact(exact, frame)) != nullptr;
        case TextureFact::Room:
          return !wouldOverrun(frame, px) && fitsInFrame(px);
        case TextureFact::Settled:
          return streaks_.settled(exact, frame);
        default:
          return false;
      }
    };
    auto upgradeLater = [&] {
      if (Job* j = startJob(exact, *info, exact.w, exact.h)) {
        j->upgrade = true;
        j->lastWanted = frame;
      }
    };
    switch (chooseTexture(kExactTextureRules, ask)) {
      case TextureAction::UseMade:
        return drawn(*made, frame);
      case TextureAction::FinishPrepared:
        // The rest of its bands now, when they fit in the frame; else it is finished ahead in the next
        // frames while a stand-in draws it.
        if (!meter_.wallClock()) {
          finishJob(exact, frame);
          if (const Entry* e = find(exact, frame)) return e->tex;
          break;
        }
        // On the wall clock the rest as one band, when it fits in the frame at the picture's pace.
        if (double rest = static_cast<double>(job->w) * (job->h - job->nextRow);
            fitsInFrameMs(meter_.bandMs(job->pace, rest) +
                          (job->texture ? 0 : meter_.createMsFor(static_cast<double>(job->w) * job->h)))) {
          double pixels = 0;
          advance(*job, frame, false, pixels, job->h - job->nextRow);
          if (const Entry* e = find(exact, frame)) return e->tex;
          break;
        }
        if (const Entry* e = nearest(id, exact.w, exact.h, frame)) {
          job->upgrade = true;
          job->lastWanted = frame;
          return standingIn(e->tex);
        }
        return quickStandIn(exact, *info, exact.w, exact.h, frame);
      case TextureAction::StandInUpgrading:
        job->lastWanted = frame;
        if (const Entry* e = nearest(id, exact.w, exact.h, frame)) return standingIn(e->tex);
        break;
      case TextureAction::UseKeptStandIn:
        upgradeLater();
        return standingIn(kept->tex);
      case TextureAction::QuickStandIn:
        return quickStandIn(exact, *info, exact.w, exact.h, frame);
      case TextureAction::MakeNow:
        if (const Entry* e = rasterizeInto(exact, *info, exact.w, exact.h, frame)) return e->tex;
        return placeholderTexture();
      case TextureAction::UseNeighbour:
        // Copied unscaled: a pixel on a pulsing hint shows to nobody.
        streaks_.settled(exact, frame);
        return beside->tex;
      case TextureAction::MakeRecurring:
        streaks_.settled(exact, frame);
        if (const Entry* e = rasterizeInto(exact, *info, exact.w, exact.h, frame)) return e->tex;
        break;
      case TextureAction::MakeSettled:
        if (const Entry* e = rasterizeInto(exact, *info, exact.w, exact.h, frame)) return e->tex;
        break;
      case TextureAction::StartUpgrade:
        upgradeLater();
        break;
      default:
        break;  // the bucket texture draws it meanwhile
    }
  }

  int w = 0, h = 0;
  Key key = bucketKey(id, *info, pxW, pxH, w, h);
  const double px = static_cast<double>(w) * h;
  Entry* made = nullptr;
  const Entry* near = nullptr;
  auto ask = [&](TextureFact fact) -> bool {
    switch (fact) {
      case TextureFact::Made:
        return (made = madeFor(key)) != nullptr;
      case TextureFact::ManyBands:
        return px > budgets_.bandPixels;
      case TextureFact::Large:
        return px > 2 * budgets_.bandPixels;
      case TextureFact::Overrun:
        return wouldOverrun(frame, px);
      case TextureFact::Nearest:
        return (near = nearest(id, w, h, frame)) != nullptr;
      case TextureFact::FirstSight:
        return !hasAny(id);
      default:
        return false;
    }
  };
  // Entering a scene draws many pictures at once: past this frame's rasterizing budget, a picture of
  // the sprite at another size (prepared ahead, or from before) stands in until a later frame. So it
  // does for a large picture, while it is made band by band.
  switch (chooseTexture(kBucketTextureRules, ask)) {
    case TextureAction::UseMade:
      return drawn(*made, frame);
    case TextureAction::StandInAndUpgrade: {
      Job* j = jobFor(key);
      if (!j && (j = startJob(key, *info, w, h))) j->upgrade = true;
      if (j) j->lastWanted = frame;
      return standingIn(near->tex);
    }
    case TextureAction::StandIn:
      return standingIn(near->tex);
    case TextureAction::QuickStandIn:
      return quickStandIn(key, *info, w, h, frame);
    default:
      break;
  }
  if (const Entry* e = rasterizeInto(key, *info, w, h, frame)) return e->tex;
  return placeholderTexture();
}

CachedTexture TextureCache::quickStandIn(const Key& key, const SpriteInfo& info, int w, int h, uint64_t frame) {
  Job* j = jobFor(key);
  if (!j) j = startJob(key, info, w, h);
  if (j) {
    j->upgrade = true;
    j->lastWanted = frame;
  }
  // A third of the size across: a ninth of the pixels to rasterize now, for the few frames it shows.
  int qw = std::max(1, w / 3), qh = std::max(1, h / 3);
  int b = bucketOf(std::max(qw / std::max(info.size.x, 1e-3f), qh / std::max(info.size.y, 1e-3f)));
  if (const Entry* e = rasterizeInto({key.id, b, 0, 0}, info, qw, qh, frame)) {
    CachedTexture stand = e->tex;
    stand.exact = false;
    return stand;
  }
  return placeholderTexture();
}

bool TextureCache::prepare(int id, const SpriteInfo* info, float pxW, float pxH, uint64_t frame, double& pixels,
                           int mirror, bool forSceneOnScreen) {
  if (id < 0 || !info || !info->ok || failed_.count(id) || id >= (1 << kMirrorShift)) return true;
  // Kept until drawn while its epoch is this one or the one before (see prepared()).
  const int epoch = forSceneOnScreen ? epoch_ - 1 : epoch_;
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
    it->second.epoch = std::max(it->second.epoch, epoch);
    return true;
  }
  const double whole = static_cast<double>(w) * h;
  Job* job = jobFor(key);
  // Preparation resumed after a pause (nothing to prepare): its wait begins now.
  if (frame > prepareAskedFrame_ + 1) lastPrepareFrame_ = frame;
  prepareAskedFrame_ = frame;
  // Larger ones a band a frame, so that no frame rasterizes much; on the wall clock, whatever does not fit
  // in what is left of the frame.
  bool atOnce = !job && whole <= budgets_.bandPixels;
  if (atOnce && meter_.wallClock() && frameStart_) {
    atOnce = meter_.bandMs(BandPace{}, whole) <= roomAheadMs() * 5 / 6;
  }
  if (atOnce) {
    if (Entry* e = const_cast<Entry*>(rasterizeInto(key, *info, w, h, frame))) {
      e->fresh = true;
      e->epoch = epoch;
      e->lastUsed = 0;  // not drawn yet
    }
    pixels += whole;
    lastPrepareFrame_ = frame;
    return true;
  }
  if (!job) job = startJob(key, *info, w, h);
  if (!job) return true;
  job->upgrade = false;
  job->epoch = epoch;
  int rows = 0;
  if (meter_.wallClock() && frameStart_) {
    rows = bandRowsAhead(*job, frame, lastPrepareFrame_);
    if (!rows) return false;  // no room left in this frame: a later one goes on
  }
  lastPrepareFrame_ = frame;
  return advance(*job, frame, true, pixels, rows);
}

double TextureCache::roomAheadMs() const {
  if (!frameStart_) return budgets_.aheadWorkMs;
  return budgets_.aheadWorkMs - backend_.msSince(frameStart_);
}

int TextureCache::bandRowsAhead(const Job& job, uint64_t frame, uint64_t waitingSince) const {
  int left = job.h - job.nextRow;
  double elapsed = frameStart_ ? backend_.msSince(frameStart_) : 0;
  auto rowsWithin = [&](double limitMs) {
    return meter_.bandRowsWithin(limitMs - elapsed, job.w, job.h, left, !job.texture, job.pace);
  };
  if (int rows = rowsWithin(budgets_.aheadWorkMs)) return rows;
  // Kept waiting: a band that takes the frame a little further; kept waiting long, the fewest rows.
  if (frame < waitingSince + budgets_.bandWaitFrames) return 0;
  if (int rows = rowsWithin(budgets_.aheadLimitMs)) return rows;
  return frame >= waitingSince + budgets_.starveFrames ? std::min(budgets_.minBandRows, left) : 0;
}

TextureCache::Job* TextureCache::jobFor(const Key& key) {
  for (Job& j : jobs_)
    if (j.key == key) return &j;
  return nullptr;
}

TextureCache::Job* TextureCache::startJob(const Key& key, const SpriteInfo& info, int w, int h) {
  bool stretched = false;
  TextureSize full = rasterizedSize(info.size, w, h, key.w > 0, stretched);
  int fullW = full.w, fullH = full.h;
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
  j.text = svgTextOf(info);
  j.origin = backend_.viewOrigin(j.text);
  j.bandRows = std::max(16, budgets_.bandPixels / std::max(fullW, 1));
  j.epoch = epoch_;
  jobs_.push_back(j);
  return &jobs_.back();
}

bool TextureCache::advance(Job& job, uint64_t frame, bool fresh, double& pixels, int rows) {
  uint64_t started = backend_.counter();
  double createdMs = 0;
  int y0 = job.nextRow;
  rows = std::min(rows > 0 ? rows : job.bandRows, job.h - y0);
  std::string error;
  Vec2 u = job.unitsPerPixel;
  Raster band = backend_.rasterizeBand(job.text, job.origin.x, job.origin.y + y0 * u.y, job.w * u.x, rows * u.y, job.w,
                                       rows, error);
  bool restart = false;
  bool made = static_cast<bool>(band);
  if (band) {
    struct {
      int x, y, w, h;
    } dst{0, y0, std::min(band.w, job.w), std::min(band.h, rows)};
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
      backend_.destroy(job.texture);
      job.texture = nullptr;
      restart = true;
    } else {
      job.opaque = job.opaque && opaque;
      if (!job.texture) {
        job.outputFormat = backend_.hasOutputFormat() && foreseenOpaque(job.key.id, opaque);
        uint64_t made = backend_.counter();
        job.texture = backend_.create(job.w, job.h, job.outputFormat);
        if (meter_.wallClock()) {
          createdMs = backend_.msSince(made);
          meter_.accountCreated(static_cast<double>(job.w) * job.h, createdMs);
        }
      }
      // Straight into the texture: no picture-sized surface is held while the bands are made.
      backend_.update(job.texture, dst.x, dst.y, dst.w, dst.h, band, error);
    }
    backend_.free(band);
    if (!error.empty()) made = false;
  }
  job.nextRow = restart ? 0 : job.nextRow + rows;
  if (restart) job.outputFormat = false, job.opaque = true;
  double px = static_cast<double>(job.w) * rows;
  pixels += px;
  account(frame, started, px);
  if (meter_.wallClock()) meter_.learnBand(job.pace, px, std::max(backend_.msSince(started) - createdMs, 0.0));
  job.waitingSince = frame;
  Key key = job.key;
  SpriteInfo info = job.info;
  size_t index = static_cast<size_t>(&job - jobs_.data());
  if (!made) {
    dropJob(index);
    fail(key.id, info, error);
    return true;
  }
  if (job.nextRow < job.h) return false;
  TextureHandle texture = job.texture;
  int w = job.w, h = job.h;
  bool opaque = job.opaque;
  std::vector<uint8_t> rowEdges = std::move(job.rowEdges);
  job.texture = nullptr;
  int epoch = job.epoch;
  dropJob(index);
  storeTexture(key, texture, w, h, opaque, frame, fresh, rowEdges);
  if (Entry* e = madeFor(key); e && fresh) e->epoch = epoch;  // as prepared
  return true;
}

void TextureCache::finishJob(const Key& key, uint64_t frame) {
  double pixels = 0;
  while (Job* j = jobFor(key))
    if (advance(*j, frame, false, pixels)) break;
}

void TextureCache::dropJob(size_t index) {
  backend_.destroy(jobs_[index].texture);
  jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(index));
}

const TextureCache::Entry* TextureCache::nearest(int id, int w, int h, uint64_t frame) {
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

void TextureCache::account(uint64_t frame, uint64_t started, double pixels) {
  meter_.account(frame, pixels, meter_.wallClock() ? backend_.msSince(started) : 0);
}

bool TextureCache::fitsInFrame(double pixels) const {
  if (!meter_.wallClock() || !frameStart_) return true;
  return meter_.fitsInFrame(backend_.msSince(frameStart_), pixels);
}

bool TextureCache::fitsInFrameMs(double ms) const {
  if (!meter_.wallClock() || !frameStart_) return true;
  return backend_.msSince(frameStart_) + ms <= budgets_.frameWorkMs;
}

bool TextureCache::wouldOverrun(uint64_t frame, double pixels) const { return meter_.wouldOverrun(frame, pixels); }

const TextureCache::Entry* TextureCache::rasterizeInto(const Key& key, const SpriteInfo& info, int w, int h,
                                                       uint64_t frame) {
  uint64_t started = backend_.counter();
  std::string error;
  Raster surface = backend_.rasterizePicture(info, w, h, key.w > 0, error);
  if (surface && mirrorOf(key.id))
    mirrorPixels(surface, surface.w, surface.h, mirrorOf(key.id) & kMirrorX, mirrorOf(key.id) & kMirrorY);
  account(frame, started, static_cast<double>(w) * h);
  if (!surface) {
    fail(key.id, info, error);
    return nullptr;
  }
  return store(key, info, surface, frame, false);
}

void TextureCache::fail(int id, const SpriteInfo& info, const std::string& error) {
  id = spriteOf(id);
  failed_.insert(id);
  reportOnce(id,
             "sprite '" + info.name + "' (" + info.path + "): cannot rasterize: " + error + "; drawing a placeholder");
}

const TextureCache::Entry* TextureCache::store(const Key& key, const SpriteInfo& info, Raster& surface, uint64_t frame,
                                               bool fresh) {
  bool opaque = allOpaque(surface);
  int w = surface.w, h = surface.h;
  std::vector<uint8_t> rowEdges;
  if (!opaque) rowEdgesOf(surface, w, h, rowEdges);
  std::string error;
  TextureHandle tex = backend_.createFrom(surface, opaque, error);
  backend_.free(surface);
  if (!tex) {
    fail(key.id, info, error);
    return nullptr;
  }
  return storeTexture(key, tex, w, h, opaque, frame, fresh, rowEdges);
}

const TextureCache::Entry* TextureCache::storeTexture(const Key& key, TextureHandle tex, int w, int h, bool opaque,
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
  backend_.ready(tex);
  e.tex.texture = tex;
  // The rasterizer keeps the viewBox's aspect, so an exact request may come back a pixel short: close enough.
  e.tex.exact = key.w > 0 && std::abs(e.tex.w - key.w) <= 1 && std::abs(e.tex.h - key.h) <= 1;
  e.bytes = static_cast<size_t>(e.tex.w) * e.tex.h * 4;
  e.lastUsed = fresh ? 0 : frame;
  e.fresh = fresh;
  e.epoch = epoch_;
  auto old = entries_.find(key);
  if (old != entries_.end()) {
    backend_.destroy(old->second.tex.texture);
    bytes_ -= old->second.bytes;
  }
  bytes_ += e.bytes;
  Entry& stored = entries_.insert_or_assign(key, e).first->second;
  stored.tex.seeThrough = &stored.seeThrough;  // map nodes stay put
  return &stored;
}

void TextureCache::setOutputFormat(uint32_t format) { backend_.setOutputFormat(format); }

void TextureCache::setReadable(bool on) { backend_.setReadable(on); }

bool TextureCache::foreseenOpaque(int id, bool firstBandOpaque) const {
  auto it = opaqueSeen_.find(id);
  return firstBandOpaque && (it == opaqueSeen_.end() || it->second);
}

void TextureCache::sceneChanged(uint64_t frame, bool kept) {
  ++epoch_;
  keptScene_ = kept;
  switchFrame_ = frame;
  // Released once the new scene has drawn its first frame, before the frames that rasterize its pictures
  // and prepare the next scene's: the two scenes' pictures are never held at once.
  releaseFrame_ = frame;
}

void TextureCache::rasterizeAhead(uint64_t frame) {
  if (!meter_.wallClock()) return;
  // One band for each picture drawn from a stand-in, as far as the frame's work leaves room; of those kept
  // waiting, one a frame goes further.
  bool pushed = false;
  for (size_t i = 0; i < jobs_.size();) {
    Job& job = jobs_[i];
    if (job.upgrade && !job.waitingSince) job.waitingSince = frame;
    int rows = job.upgrade ? bandRowsAhead(job, frame, pushed ? frame : job.waitingSince) : 0;
    if (!rows) {
      ++i;
      continue;
    }
    pushed = pushed || frame >= job.waitingSince + budgets_.bandWaitFrames;
    double pixels = 0;
    size_t before = jobs_.size();
    advance(job, frame, false, pixels, rows);
    if (jobs_.size() == before) ++i;
  }
}

void TextureCache::trim(uint64_t frame) {
  // Pictures drawn from a stand-in get their own texture a band at a time; a size no longer drawn (a
  // tween went past it) is given up.
  for (size_t i = jobs_.size(); i-- > 0;)
    if (jobs_[i].upgrade && jobs_[i].lastWanted + 2 < frame) dropJob(i);
  for (size_t i = 0; i < jobs_.size() && !meter_.wallClock();) {
    if (!jobs_[i].upgrade) {
      ++i;
      continue;
    }
    double band = static_cast<double>(jobs_[i].w) * jobs_[i].bandRows;
    // A frame without room for a band waits, but never long: stand-ins drawn scaled are slow themselves.
    if (wouldOverrun(frame, band) || (!fitsInFrame(band) && frame < lastBandFrame_ + budgets_.bandWaitFrames)) break;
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
  streaks_.forgetOld(frame);
}

namespace {
bool prepared(int entryEpoch, bool fresh, int epoch) { return fresh && entryEpoch >= epoch - 1; }
}  // namespace

void TextureCache::release(uint64_t frame) {
  // A kept scene's large picture (the loading screen's background) stays as a picture a third of its size
  // across, which stands in at its next visit while the full size is made again in bands: a ninth of
  // the memory, and no rasterizing in the first frame.
  // Made from the largest of the sprite's pictures (a scene may have drawn it at several sizes): a stand-in
  // from a smaller one would be too small to stand in for the full size, which would then be made whole
  // in the frame that enters the scene.
  std::vector<std::pair<size_t, Key>> shrunk;
  for (auto& [key, e] : entries_)
    if (e.kept && e.bytes > budgets_.keptMaxBytes && e.lastUsed < switchFrame_ && e.lastUsed < frame)
      shrunk.push_back({e.bytes, key});
  std::sort(shrunk.begin(), shrunk.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [bytes, key] : shrunk) {
    Entry& e = entries_[key];
    e.kept = false;
    Key small{key.id, kKeptStandIn, 0, 0};
    if (auto old = entries_.find(small); old != entries_.end()) {
      if (old->second.tex.w * 3 + 3 >= e.tex.w) continue;  // one as large is there
      backend_.destroy(old->second.tex.texture);
      bytes_ -= old->second.bytes;
      entries_.erase(old);
    }
    if (TextureHandle t = backend_.shrunkCopy(e.tex.texture, e.tex.w, e.tex.h)) {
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
      backend_.destroy(e.tex.texture);
      bytes_ -= e.bytes;
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  for (size_t i = jobs_.size(); i-- > 0;)
    if (jobs_[i].epoch < epoch_ - 1) dropJob(i);
  backend_.releaseHeap();  // with the last scene's objects, gone by now
}

bool TextureCache::pulseSize(const Key& key, const Entry& e, uint64_t frame) const {
  auto small = [&](const Entry& x) { return x.bytes <= budgets_.pulseMaxBytes; };
  if (!small(e) || e.lastUsed + budgets_.streakKeptFrames < frame) return false;
  // The sizes of the picture drawn in the last few seconds. A pulse passes through a few sizes again and
  // again; a picture growing or shrinking slowly (dough rising) passes through a new one every few frames
  // and never comes back, so past a handful of sizes, or of bytes, none is kept past the budget.
  int lately = 0;
  size_t bytes = 0;
  bool cameRound = false;  // one of them has been passed again
  for (const auto& [k, other] : entries_)
    if (k.id == key.id && small(other) && other.lastUsed + budgets_.recurFrames >= frame) {
      ++lately;
      bytes += other.bytes;
      cameRound = cameRound || streaks_.hasComeRound(k);
    }
  return cameRound && lately >= 2 && lately <= budgets_.pulseMaxSizes && bytes <= budgets_.pulseMaxSpriteBytes;
}

void TextureCache::evict(uint64_t frame) {
  while (bytes_ > budgets_.cacheBytes) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      const Entry& e = it->second;
      if (e.lastUsed >= frame || prepared(e.epoch, e.fresh, epoch_) || e.kept) continue;
      if (oldest != entries_.end() && e.lastUsed >= oldest->second.lastUsed) continue;
      // Runs every frame while the screen's own pictures fill the budget, and a pulse's check looks over
      // every entry: asked only of an entry that would otherwise be the one to go.
      if (pulseSize(it->first, e, frame)) continue;
      oldest = it;
    }
    if (oldest == entries_.end()) return;  // everything left is in use this frame or prepared
    backend_.destroy(oldest->second.tex.texture);
    bytes_ -= oldest->second.bytes;
    entries_.erase(oldest);
  }
}

TextureHandle TextureCache::placeholder() {
  if (!placeholder_) placeholder_ = backend_.makePlaceholder(32);
  return placeholder_;
}

}  // namespace eng
