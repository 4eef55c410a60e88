/*
 * Mixes 16-bit clips into interleaved output through a fixed set of voices. play() fills a free
 * voice and returns its id; stop(), release() and setVolume() only change that voice's flags or
 * volume. The effect comes in run(), which moves the gain step by step towards targetOf() and
 * frees voices that are done. mix() sums the voices in a float bus and limits the result to the
 * 16-bit range.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace eng {

namespace {
constexpr int kChunkFrames = 512;  // the bus is mixed in pieces of this size
}

Mixer::Mixer(int sampleRate, int channels, int voices)
    : rate_(std::max(sampleRate, 1000)),
      channels_(std::clamp(channels, 1, 8)),
      fadeStep_(static_cast<float>(1.0 / (kFadeSeconds * std::max(sampleRate, 1000)))),
      voices_(static_cast<size_t>(std::clamp(voices, 1, 256))),
      bus_(static_cast<size_t>(kChunkFrames * std::clamp(channels, 1, 8))) {}

int Mixer::addClip(std::vector<int16_t> samples) {
  clips_.push_back(std::move(samples));
  return static_cast<int>(clips_.size()) - 1;
}

bool Mixer::dropClip(int clip) {
  if (clip < 0 || clip >= static_cast<int>(clips_.size())) return false;
  for (const Voice& v : voices_)
    if (v.active && v.clip == clip) return false;
  // Swapping with an empty vector gives the memory back, which clear() would not. The slot itself
  // stays, so later clip ids keep their meaning, and play() refuses an empty clip.
  std::vector<int16_t>().swap(clips_[static_cast<size_t>(clip)]);
  return true;
}

size_t Mixer::clipBytes() const {
  size_t n = 0;
  for (const auto& c : clips_) n += c.capacity() * sizeof(int16_t);
  return n;
}

double Mixer::clipSeconds(int clip) const {
  if (clip < 0 || clip >= static_cast<int>(clips_.size())) return 0;
  return static_cast<double>(clips_[static_cast<size_t>(clip)].size() / static_cast<size_t>(channels_)) / rate_;
}

Mixer::Voice* Mixer::voiceOf(int id) { return const_cast<Voice*>(static_cast<const Mixer*>(this)->voiceOf(id)); }

const Mixer::Voice* Mixer::voiceOf(int id) const {
  if (id < 0) return nullptr;
  int n = static_cast<int>(voices_.size());
  const Voice& v = voices_[static_cast<size_t>(id % n)];
  // With 32 voices, id 69 is slot 5 in generation 2. Once the slot is reused its generation is 3,
  // and the old id finds nothing.
  return v.active && v.generation == id / n ? &v : nullptr;
}

int Mixer::play(int clip, float volume, bool loop, bool ignoresPause) {
  if (clip < 0 || clip >= static_cast<int>(clips_.size()) || clips_[static_cast<size_t>(clip)].empty()) return -1;
  auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.active; });
  if (it == voices_.end()) return -1;
  int n = static_cast<int>(voices_.size());
  // Read before the voice is reset, which would lose the count. It starts again at 1 before
  // generation * n plus the slot could overflow an int.
  int generation = it->generation >= INT_MAX / n - 1 ? 1 : it->generation + 1;
  *it = Voice{};
  it->generation = generation;
  it->clip = clip;
  it->volume = std::clamp(volume, 0.0f, 1.0f);
  it->loop = loop;
  it->ignoresPause = ignoresPause;
  it->active = true;
  // Every voice starts silent and ramps up to its volume: a clip that begins loud would click otherwise.
  it->gain = 0;
  return generation * n + static_cast<int>(it - voices_.begin());
}

void Mixer::stop(int voice) {
  // The slot stays taken until run() has faded the voice out, so play() cannot reuse it yet.
  if (Voice* v = voiceOf(voice)) v->stopping = true;
}

void Mixer::release(int voice) {
  Voice* v = voiceOf(voice);
  if (!v) return;
  size_t frames = clips_[static_cast<size_t>(v->clip)].size() / static_cast<size_t>(channels_);
  double left = static_cast<double>(frames - std::min(frames, v->pos)) / rate_;
  if (v->loop || left > kReleasePlaysOut)
    v->stopping = true;
  else
    v->released = true;
}

void Mixer::setVolume(int voice, float volume) {
  if (Voice* v = voiceOf(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool Mixer::isPlaying(int voice) const {
  const Voice* v = voiceOf(voice);
  // A released voice may still be sounding, but to callers it has already ended.
  return v && !v->stopping && !v->released;
}

void Mixer::setPaused(bool paused) { paused_ = paused; }

float Mixer::targetOf(const Voice& v) const {
  // Stopping is tested first, so a voice that ignores the pause still fades out when stopped.
  if (v.stopping || (paused_ && !v.ignoresPause)) return 0;
  return v.volume;
}

float Mixer::limit(float x) {
  float a = std::fabs(x);
  if (a <= kLimiterKnee) return x;
  float room = kCeiling - kLimiterKnee;
  // The slope is 1 at the knee, so the curve joins the straight part without a corner, then
  // flattens towards kCeiling.
  float y = kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room);
  return x < 0 ? -y : y;
}

void Mixer::run(Voice& v, float* bus, int frames) {
  const std::vector<int16_t>& clip = clips_[static_cast<size_t>(v.clip)];
  const size_t length = clip.size() / static_cast<size_t>(channels_);
  const float target = targetOf(v);
  constexpr float kScale = 1.0f / 32768.0f;
  for (int f = 0; f < frames; ++f) {
    // A change over the full volume range takes kFadeSeconds, whether it comes from a start, a
    // stop, a pause or setVolume().
    if (v.gain < target)
      v.gain = std::min(target, v.gain + fadeStep_);
    else if (v.gain > target)
      v.gain = std::max(target, v.gain - fadeStep_);
    // Tested after the gain step, so a stopped voice is freed only once its fade has reached zero.
    if (v.gain <= 0 && target <= 0) {
      if (v.stopping) {
        v.active = false;
        return;
      }
      if (paused_ && !v.ignoresPause) return;  // paused: hold the place
      // Silenced by its volume, a voice goes on in time (music switched off and on again is where the
      // time says, not where it was silenced).
      size_t left = static_cast<size_t>(frames - f);
      if (!v.loop && v.pos + left >= length) {
        v.active = false;
        return;
      }
      // In a looping clip of 1000 frames, position 900 with 300 frames left goes on from 200.
      v.pos = length > 0 ? (v.pos + left) % length : 0;
      return;
    }
    // Checked before a frame is read, so a voice whose last frame ends one piece stays active
    // until the next run.
    if (v.pos >= length) {
      if (!v.loop) {
        v.active = false;
        return;
      }
      v.pos = 0;
    }
    if (bus) {
      const int16_t* s = &clip[v.pos * static_cast<size_t>(channels_)];
      float g = v.gain * kBusGain * kScale;
      for (int c = 0; c < channels_; ++c) bus[f * channels_ + c] += s[c] * g;
    }
    ++v.pos;
  }
}

void Mixer::mix(int16_t* out, int frames) {
  while (frames > 0) {
    // The bus has room for kChunkFrames frames, so a longer request is cut up: 1200 frames go
    // through as 512, 512 and 176.
    int n = std::min(frames, kChunkFrames);
    std::fill(bus_.begin(), bus_.begin() + n * channels_, 0.0f);
    for (Voice& v : voices_)
      if (v.active) run(v, bus_.data(), n);
    for (int i = 0; i < n * channels_; ++i)
      out[i] = static_cast<int16_t>(std::lround(limit(bus_[static_cast<size_t>(i)]) * 32767.0f));
    out += n * channels_;
    frames -= n;
  }
}

void Mixer::skip(int frames) {
  // The null bus leaves out only the adding of samples; fades, loops and endings go on as they
  // would in mix().
  for (Voice& v : voices_)
    if (v.active) run(v, nullptr, frames);
}

}  // namespace eng
