#include "engine/audio/mixing_audio_device.h"

#include <algorithm>
#include <cstdlib>

namespace eng {

std::vector<int16_t> MixingAudioDevice::monoAt(const PcmBuffer& pcm, int rate) {
  // The synthesizer's clips are mono at the mixer's rate; anything else is taken by its first channel at
  // the nearest sample, which is close enough for measuring.
  std::vector<int16_t> mono;
  if (pcm.channels < 1 || pcm.sampleRate < 1000 || rate < 1000) return mono;
  size_t frames = pcm.samples.size() / static_cast<size_t>(pcm.channels);
  double step = static_cast<double>(pcm.sampleRate) / rate;
  for (double f = 0; f < static_cast<double>(frames); f += step)
    mono.push_back(pcm.samples[static_cast<size_t>(f) * static_cast<size_t>(pcm.channels)]);
  return mono;
}

int MixingAudioDevice::addClip(const std::string&, const PcmBuffer& pcm) {
  std::vector<int16_t> mono = monoAt(pcm, mixer_.sampleRate());
  if (mono.empty()) return -1;
  return mixer_.addClip(std::move(mono));
}

void MixingAudioDevice::advance(double realSeconds) {
  if (!(realSeconds > 0)) return;
  carry_ += realSeconds * mixer_.sampleRate();
  int frames = static_cast<int>(std::min(carry_, 1e6));
  carry_ -= frames;
  if (buffer_.size() < static_cast<size_t>(frames)) buffer_.resize(static_cast<size_t>(frames));
  mixer_.mix(buffer_.data(), frames);
  for (int i = 0; i < frames; ++i) {
    int s = buffer_[static_cast<size_t>(i)];
    peak_ = std::max(peak_, std::abs(s));
    if (s >= 32767 || s <= -32768) ++fullScale_;
  }
  mixed_ += frames;
  if (keep_) kept_.insert(kept_.end(), buffer_.begin(), buffer_.begin() + frames);
}

}  // namespace eng
