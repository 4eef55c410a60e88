#include "engine/render/texture_policy.h"

#include <algorithm>
#include <cmath>

namespace eng {

size_t TextureKeyHash::operator()(const TextureKey& k) const {
  uint64_t h = static_cast<uint32_t>(k.id);
  h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.bucket);
  h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.w);
  h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.h);
  return static_cast<size_t>(h ^ (h >> 29));
}

int textureBucketOf(float scale) {
  if (!(scale > 1e-4f)) scale = 1e-4f;  // also NaN
  scale = std::min(scale, 1e6f);
  // The small tolerance keeps an exact step (scale 1, 2, ...) in its own bucket despite rounding.
  return static_cast<int>(std::ceil(4.0 * std::log2(static_cast<double>(scale)) - 1e-4));
}

float textureBucketScale(int bucket) { return static_cast<float>(std::exp2(bucket / 4.0)); }

int textureBucket(Vec2 viewBox, float pxW, float pxH, int limit, TextureSize& size) {
  float vbW = std::max(viewBox.x, 1e-3f), vbH = std::max(viewBox.y, 1e-3f);
  int bucket = textureBucketOf(std::max(pxW / vbW, pxH / vbH));
  float maxScale = limit / std::max(vbW, vbH);
  while (bucket > -200 && textureBucketScale(bucket) > maxScale) --bucket;
  float s = textureBucketScale(bucket);
  size.w = std::clamp(static_cast<int>(std::ceil(vbW * s - 1e-3f)), 1, limit);
  size.h = std::clamp(static_cast<int>(std::ceil(vbH * s - 1e-3f)), 1, limit);
  return bucket;
}

bool textureExactSize(float pxW, float pxH, int limit, const TextureBudgets& budgets, TextureSize& size) {
  int w = static_cast<int>(std::lround(pxW)), h = static_cast<int>(std::lround(pxH));
  if (w <= 0 || h <= 0 || w > limit || h > limit || w * h < budgets.exactMinPixels) return false;
  size = {w, h};
  return true;
}

TextureSize rasterizedSize(Vec2 viewBox, int w, int h, bool stretch, bool& stretched) {
  float vbW = std::max(viewBox.x, 1e-3f), vbH = std::max(viewBox.y, 1e-3f);
  float scale = std::min(w / vbW, h / vbH);
  TextureSize out;
  out.w = std::clamp(static_cast<int>(std::ceil(vbW * scale - 1e-3f)), 1, std::max(w, 1));
  out.h = std::clamp(static_cast<int>(std::ceil(vbH * scale - 1e-3f)), 1, std::max(h, 1));
  stretched = stretch && (out.w < w - 1 || out.h < h - 1);
  if (stretched) out = {w, h};
  return out;
}

bool SizeStreaks::settled(const TextureKey& key, uint64_t frame) {
  Streak& s = streaks_[key];
  if (s.lastFrame + 1 == frame) {
    ++s.frames;
    s.cameRound = false;
  } else if (s.lastFrame != frame) {
    s.cameRound = s.frames > 0 && s.lastFrame + budgets_->recurFrames >= frame;
    s.returned = s.cameRound;
    s.everReturned = s.everReturned || s.cameRound;
    s.frames = 1;
  }
  s.lastFrame = frame;
  // A size come round again is a pulse passing it, lingering at its slow turns: at rest only once it stays.
  return s.frames >= (s.returned ? budgets_->returnedSettleFrames : budgets_->settleFrames);
}

bool SizeStreaks::recurs(const TextureKey& key, uint64_t frame) const {
  auto it = streaks_.find(key);
  if (it == streaks_.end()) return false;
  const Streak& s = it->second;
  // Asked again within a frame (whether the sprite covers the screen, then to draw it): the same answer.
  if (s.lastFrame == frame) return s.cameRound;
  return s.lastFrame + 1 < frame && s.lastFrame + budgets_->recurFrames >= frame;
}

bool SizeStreaks::hasComeRound(const TextureKey& key) const {
  auto it = streaks_.find(key);
  return it != streaks_.end() && it->second.everReturned;
}

void SizeStreaks::forgetOld(uint64_t frame) {
  // A while long enough that a hint pulsing every few seconds finds its sizes still there (a size noted
  // again allocates).
  if (frame % budgets_->streakSweepFrames != 0) return;
  const uint64_t kept = budgets_->streakKeptFrames;
  std::erase_if(streaks_, [frame, kept](const auto& kv) { return kv.second.lastFrame + kept < frame; });
}

void RasterMeter::account(uint64_t frame, double pixels, double measuredMs) {
  if (frame_ != frame) frame_ = frame, ms_ = 0;
  if (!wallClock_) {
    ms_ += budgets_->costMs(pixels);
    return;
  }
  ms_ += measuredMs;
  // The rasterizer's pace on this machine now (a busy machine is slower), from pictures large enough to time.
  if (pixels >= budgets_->timedMinPixels) msPerPixel_ = 0.75 * msPerPixel_ + 0.25 * measuredMs / pixels;
}

bool RasterMeter::wouldOverrun(uint64_t frame, double pixels) const {
  if (frame_ != frame || ms_ <= 0) return false;  // the first picture of a frame is always made
  return ms_ + (wallClock_ ? pixels * msPerPixel_ : budgets_->costMs(pixels)) > budgets_->rasterMsPerFrame;
}

bool RasterMeter::fitsInFrame(double elapsedMs, double pixels) const {
  if (!wallClock_ || elapsedMs < 0) return true;
  return elapsedMs + pixels * msPerPixel_ <= budgets_->frameWorkMs;
}

void RasterMeter::accountCreated(double pixels, double measuredMs) {
  if (wallClock_ && pixels >= budgets_->timedMinPixels)
    msPerCreatedPixel_ = 0.75 * msPerCreatedPixel_ + 0.25 * measuredMs / pixels;
}

void RasterMeter::learnBand(BandPace& p, double pixels, double ms) {
  if (!wallClock_ || !(pixels > 0) || !(ms >= 0)) return;
  // Two bands of sizes well apart tell the two parts apart; otherwise the part every band pays is kept and
  // the rest is per pixel. The pace stays within a few times the one measured overall (a stall is no pace).
  double slope = p.lastPixels > 0 && std::abs(pixels - p.lastPixels) > 0.25 * std::max(pixels, p.lastPixels)
                     ? (ms - p.lastMs) / (pixels - p.lastPixels)
                     : -1;
  if (slope > 0) {
    p.msPerPixel = slope;
    p.overheadMs = ms - slope * pixels;
  } else {
    if (p.overheadMs < 0) p.overheadMs = std::min(bandOverheadMs_, 0.5 * ms);
    p.msPerPixel = (ms - std::min(p.overheadMs, ms)) / pixels;
  }
  p.msPerPixel = std::clamp(p.msPerPixel, 0.25 * msPerPixel_, 4 * msPerPixel_);
  p.overheadMs = std::clamp(p.overheadMs, 0.0, ms);
  p.lastPixels = pixels, p.lastMs = ms;
  bandOverheadMs_ = 0.75 * bandOverheadMs_ + 0.25 * p.overheadMs;
}

double RasterMeter::bandMs(const BandPace& p, double pixels) const {
  if (!wallClock_) return budgets_->costMs(pixels);
  if (p.overheadMs < 0) return bandOverheadMs_ + pixels * msPerPixel_;
  return p.overheadMs + pixels * p.msPerPixel;
}

int RasterMeter::bandRowsWithin(double ms, int width, int height, int rowsLeft, bool create,
                                const BandPace& pace) const {
  width = std::max(width, 1);
  if (create) ms -= createMsFor(static_cast<double>(width) * std::max(height, 1));
  // A sixth is kept back for the estimate's error.
  double fixed = bandMs(pace, 0), perRow = bandMs(pace, width) - fixed;
  double usable = std::min(ms * 5 / 6 - fixed, budgets_->maxBandMs);
  int fit = usable > 0 && perRow > 0 ? static_cast<int>(usable / perRow) : 0;
  int most = std::max(budgets_->minBandRows, budgets_->maxBandPixels / width);
  int rows = std::min({fit, most, rowsLeft});
  return rows >= std::min(budgets_->minBandRows, rowsLeft) ? rows : 0;
}

}  // namespace eng
