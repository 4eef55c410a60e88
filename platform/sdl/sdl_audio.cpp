/*
 * Runs one mono mixer from SDL's audio thread or, with no device open, from the elapsed time
 * passed to advance(). The constructor opens the device, builds the mixer at the rate SDL granted
 * and only then starts playback. From there callback() pulls frames from the mixer, while the
 * game's calls reach the same mixer between lock() and unlock(), which keep the callback out.
 * Clips become mono at the mixer's rate when added, so nothing is resampled during playback.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/core/log.h"

namespace plat {

SdlAudio::SdlAudio(Options o) {
  auto open = [&]() -> bool {
    if (!o.openDevice) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      eng::Log::info(std::string("audio: no sound output (") + SDL_GetError() + "); sounds are silent");
      return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = o.frequency;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(o.bufferFrames);
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    // Rate and channel count may come back different from the request, but the sample format may
    // not, so callback() can write int16_t.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
      eng::Log::info(std::string("audio: no sound output (") + SDL_GetError() + "); sounds are silent");
      // Undone here because the destructor quits the subsystem only when device_ is set.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    freq_ = have.freq;
    outChannels_ = have.channels;
    // The minimum of 256 keeps the buffer from being empty, which would make callback() loop
    // forever on pieces of 0 frames.
    monoBuffer_.assign(std::max<size_t>(have.samples, 256), 0);
    return true;
  };
  bool opened = open();
  // Every sound is mono (the synthesizer makes mono clips): mixed in one channel and copied to each of the
  // device's, so clips take half the memory of stereo ones.
  mixer_ = std::make_unique<eng::Mixer>(opened ? freq_ : o.frequency, 1, o.channels);
  // SDL opens devices paused; unpausing before mixer_ exists would let callback() use a null
  // pointer.
  if (opened) SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (device_) {
    // Closing ends the callback before mixer_ and monoBuffer_ are destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudio::callback(void* self, uint8_t* stream, int bytes) {
  auto* a = static_cast<SdlAudio*>(self);
  const int channels = a->outChannels_;
  // `bytes` covers all channels: 4096 bytes in stereo are 4096 / (2 * 2) = 1024 frames.
  int frames = bytes / static_cast<int>(sizeof(int16_t) * channels);
  auto* out = reinterpret_cast<int16_t*>(stream);
  while (frames > 0) {
    int n = std::min(frames, static_cast<int>(a->monoBuffer_.size()));
    a->mixer_->mix(a->monoBuffer_.data(), n);
    for (int f = 0; f < n; ++f)
      for (int c = 0; c < channels; ++c) out[f * channels + c] = a->monoBuffer_[static_cast<size_t>(f)];
    out += n * channels;
    frames -= n;
  }
}

void SdlAudio::lock() const {
  if (device_) SDL_LockAudioDevice(device_);
}
void SdlAudio::unlock() const {
  if (device_) SDL_UnlockAudioDevice(device_);
}

// `take`: the caller's samples (those of `pcm`), which may be kept as they are.
int SdlAudio::add(const std::string& name, const eng::PcmBuffer& pcm, std::vector<int16_t>* take) {
  // Zero channels would divide by zero just below.
  if (pcm.channels < 1 || pcm.channels > 8 || pcm.sampleRate < 1000 || pcm.sampleRate > 384000) {
    eng::Log::error("audio: clip '" + name + "' has an unusable format (" + std::to_string(pcm.channels) +
                    " channels, " + std::to_string(pcm.sampleRate) + " Hz)");
    return -1;
  }
  size_t frames = pcm.samples.size() / static_cast<size_t>(pcm.channels);
  // The byte limit keeps the later casts to int in range.
  if (frames == 0 || frames * pcm.channels * 2 > static_cast<size_t>(INT_MAX / 8)) {
    eng::Log::error("audio: clip '" + name + "' is empty or too long");
    return -1;
  }
  std::vector<int16_t> samples;
  if (device_) {
    // Converted once to one channel at the device's rate, so mixing is a plain sum.
    if (pcm.channels == 1 && pcm.sampleRate == freq_) {
      // Moving empties the caller's vector, so it happens only for takeClip(); addClip() passes
      // null and gets a copy.
      samples = take ? std::move(*take) : pcm.samples;
    } else {
      SDL_AudioCVT cvt;
      int need = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(pcm.channels), pcm.sampleRate, AUDIO_S16SYS,
                                   1, freq_);
      if (need < 0) {
        eng::Log::error("audio: clip '" + name + "' cannot be converted: " + SDL_GetError());
        return -1;
      }
      int bytes = static_cast<int>(frames * pcm.channels * sizeof(int16_t));
      // SDL converts in place, so the buffer needs len_mult times the input: 1000 bytes with a
      // len_mult of 2 reserve 1001 samples, one being spare.
      samples.resize(static_cast<size_t>(bytes) * std::max(cvt.len_mult, 1) / sizeof(int16_t) + 1);
      std::memcpy(samples.data(), pcm.samples.data(), static_cast<size_t>(bytes));
      size_t outBytes = static_cast<size_t>(bytes);
      if (need > 0) {
        cvt.buf = reinterpret_cast<Uint8*>(samples.data());
        cvt.len = bytes;
        if (SDL_ConvertAudio(&cvt) != 0) {
          eng::Log::error("audio: clip '" + name + "' cannot be converted: " + SDL_GetError());
          return -1;
        }
        outBytes = static_cast<size_t>(cvt.len_cvt);
      }
      samples.resize(outBytes / sizeof(int16_t));
      samples.shrink_to_fit();
    }
  } else {
    // Silent: only the length matters (one channel at the mixer's rate).
    double seconds = static_cast<double>(frames) / pcm.sampleRate;
    // One frame at 96000 Hz is 0.46 of a frame at 44100 and truncates to 0, hence the minimum of
    // 1.
    samples.assign(std::max<size_t>(1, static_cast<size_t>(seconds * mixer_->sampleRate())), 0);
  }
  // Conversion is already done, so the audio thread waits only for the insertion.
  lock();
  int id = mixer_->addClip(std::move(samples));
  unlock();
  return id;
}

int SdlAudio::play(int clip, float volume, bool loop, bool ignoresListenerPause) {
  lock();
  int voice = mixer_->play(clip, volume, loop, ignoresListenerPause);
  unlock();
  // A negative clip, as add() returns on failure, is not reported as a lack of voices.
  if (voice < 0 && clip >= 0 && !fullReported_) {
    eng::Log::info("audio: every voice is busy; a sound was dropped");
    fullReported_ = true;
  }
  return voice;
}

void SdlAudio::stop(int voice) {
  lock();
  mixer_->stop(voice);
  unlock();
}

void SdlAudio::release(int voice) {
  lock();
  mixer_->release(voice);
  unlock();
}

void SdlAudio::setVolume(int voice, float volume) {
  lock();
  mixer_->setVolume(voice, volume);
  unlock();
}

bool SdlAudio::isPlaying(int voice) const {
  lock();
  bool on = mixer_->isPlaying(voice);
  unlock();
  return on;
}

size_t SdlAudio::clipBytes() const {
  lock();
  size_t n = mixer_->clipBytes();
  unlock();
  return n;
}

bool SdlAudio::dropClip(int clip) {
  lock();
  bool dropped = mixer_->dropClip(clip);
  unlock();
  return dropped;
}

void SdlAudio::setListenerPause(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  lock();
  mixer_->setPaused(paused);
  unlock();
}

void SdlAudio::advance(double realSeconds) {
  // With a device the callback moves the mixer; without one no other thread uses it, so no lock is
  // needed. The negated test also rejects NaN.
  if (device_ || !(realSeconds > 0)) return;
  skipCarry_ += realSeconds * mixer_->sampleRate();
  // At 44100 Hz, 1/144 s is 306.25 frames: 306 are skipped and 0.25 carries over. Past a million
  // frames, the excess waits for the next call.
  int frames = static_cast<int>(std::min(skipCarry_, 1e6));
  skipCarry_ -= frames;
  mixer_->skip(frames);
}

}  // namespace plat
