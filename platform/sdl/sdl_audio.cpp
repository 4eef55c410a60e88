/*
 * Plays clips through SDL_mixer when an output opened, and otherwise imitates playback with a
 * clock; open_ selects the path throughout. addClip converts samples to the output format once,
 * play starts a clip on an idle channel and returns a voice id, and the other voice calls decode
 * that id through channelOf. A sound that ends by itself does not clear its channel's active flag;
 * channelBusy finds out when asked, from the mixer or from the seconds left.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace plat {

namespace {
// The negated test also sends NaN to 0. With SDL_mixer's maximum of 128, 0.5 gives 64 and anything
// above 1 gives 128.
int mixVolume(float v) {
  if (!(v > 0)) return 0;
  return static_cast<int>(std::lround(std::min(v, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudio::SdlAudio(Options o) {
  // At least one channel must exist, because voice ids are divided by the pool size. The pool is
  // sized before the device opens so that silent mode has it too.
  channels_.resize(static_cast<size_t>(std::clamp(o.channels, 1, 256)));
  if (!o.openDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    eng::Log::info(std::string("audio: no sound output (") + SDL_GetError() + "); sounds are silent");
    return;
  }
  if (Mix_OpenAudioDevice(o.frequency, AUDIO_S16SYS, 2, o.bufferFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    eng::Log::info(std::string("audio: no sound output (") + Mix_GetError() + "); sounds are silent");
    // The destructor skips its clean-up while open_ is false, so the subsystem is handed back
    // here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  int freq = 0, chans = 0;
  Uint16 fmt = 0;
  // The device may have picked another rate or channel count than requested, and addClip must
  // convert to what it really uses.
  Mix_QuerySpec(&freq, &fmt, &chans);
  freq_ = freq;
  format_ = fmt;
  outChannels_ = chans;
  Mix_AllocateChannels(static_cast<int>(channels_.size()));
  // SDL_mixer marks a paused channel with the tick count of the pause, so a pause in SDL's very first
  // millisecond (tick 0) would not hold. Step past it.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  open_ = true;
}

SdlAudio::~SdlAudio() {
  if (open_) {
    // Playback stops before the chunks are freed, since the mixer may still be reading their
    // samples.
    Mix_HaltChannel(-1);
    for (auto& c : clips_)
      if (c.chunk) Mix_FreeChunk(c.chunk);  // QuickLoad chunks do not own their samples
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

int SdlAudio::addClip(const std::string& name, const eng::PcmBuffer& pcm) {
  if (pcm.channels < 1 || pcm.channels > 8 || pcm.sampleRate < 1000 || pcm.sampleRate > 384000) {
    eng::Log::error("audio: clip '" + name + "' has an unusable format (" + std::to_string(pcm.channels) +
                    " channels, " + std::to_string(pcm.sampleRate) + " Hz)");
    return -1;
  }
  // Whole frames only: 7 samples in 2 channels count as 3 frames, and the odd sample is dropped.
  size_t frames = pcm.samples.size() / static_cast<size_t>(pcm.channels);
  // The cap of INT_MAX / 8 bytes, about 25 minutes of 44100 Hz stereo, keeps the byte count well
  // inside the int used below.
  if (frames == 0 || frames * pcm.channels * 2 > static_cast<size_t>(INT_MAX / 8)) {
    eng::Log::error("audio: clip '" + name + "' is empty or too long");
    return -1;
  }
  Clip clip;
  clip.name = name;
  clip.seconds = static_cast<double>(frames) / pcm.sampleRate;
  if (open_) {
    SDL_AudioCVT cvt;
    // Negative means the conversion is impossible, 0 that the samples already fit, and positive
    // that they must be converted.
    int need = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(pcm.channels), pcm.sampleRate, format_,
                                 static_cast<Uint8>(outChannels_), freq_);
    if (need < 0) {
      eng::Log::error("audio: clip '" + name + "' cannot be converted: " + SDL_GetError());
      return -1;
    }
    int bytes = static_cast<int>(frames * pcm.channels * sizeof(int16_t));
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the input. It is cut to the real length afterwards.
    clip.data.resize(static_cast<size_t>(bytes) * std::max(cvt.len_mult, 1));
    std::memcpy(clip.data.data(), pcm.samples.data(), static_cast<size_t>(bytes));
    if (need > 0) {
      cvt.buf = clip.data.data();
      cvt.len = bytes;
      if (SDL_ConvertAudio(&cvt) != 0) {
        eng::Log::error("audio: clip '" + name + "' cannot be converted: " + SDL_GetError());
        return -1;
      }
      clip.data.resize(static_cast<size_t>(cvt.len_cvt));
    } else {
      clip.data.resize(static_cast<size_t>(bytes));
    }
    // The chunk keeps this pointer instead of copying, so clip.data must have its final size by
    // now.
    clip.chunk = Mix_QuickLoad_RAW(clip.data.data(), static_cast<Uint32>(clip.data.size()));
    if (!clip.chunk) {
      eng::Log::error("audio: clip '" + name + "' cannot be loaded: " + Mix_GetError());
      return -1;
    }
  }
  // The chunk points into clip.data's heap block, which moving the Clip keeps in place.
  clips_.push_back(std::move(clip));
  // The id is the index in clips_, which only grows, so ids handed out earlier stay valid.
  return static_cast<int>(clips_.size()) - 1;
}

SdlAudio::Channel* SdlAudio::channelOf(int voice) {
  return const_cast<Channel*>(static_cast<const SdlAudio*>(this)->channelOf(voice));
}

// With 32 channels, voice 69 is generation 2 on channel 5. If that channel has since started
// another sound, its generation is 3 and the old id gives null.
const SdlAudio::Channel* SdlAudio::channelOf(int voice) const {
  if (voice < 0) return nullptr;
  int n = static_cast<int>(channels_.size());
  const Channel& c = channels_[static_cast<size_t>(voice % n)];
  return c.active && c.generation == voice / n ? &c : nullptr;
}

// In silent mode a loop stays busy until it is stopped, while other sounds stay busy until their
// time runs out.
bool SdlAudio::channelBusy(int ch) const {
  const Channel& c = channels_[static_cast<size_t>(ch)];
  if (!c.active) return false;
  if (open_) return Mix_Playing(ch) != 0;  // a paused channel counts as playing
  return c.loop || c.left > 0;
}

int SdlAudio::freeChannel() const {
  for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch)
    if (!channelBusy(ch)) return ch;
  return -1;
}

int SdlAudio::play(int clipId, float volume, bool loop, bool ignoresListenerPause) {
  if (clipId < 0 || clipId >= static_cast<int>(clips_.size())) return -1;
  int ch = freeChannel();
  if (ch < 0) {
    // The flag is not reset, so a full pool is logged once per device, however many sounds are
    // dropped.
    if (!fullReported_)
      eng::Log::info("audio: all " + std::to_string(channels_.size()) + " voices busy; a sound was dropped");
    fullReported_ = true;
    return -1;
  }
  const Clip& clip = clips_[static_cast<size_t>(clipId)];
  Channel& c = channels_[static_cast<size_t>(ch)];
  bool startPaused = paused_ && !ignoresListenerPause;
  if (open_) {
    // Start silent and paused when the listener is paused, so not a sample slips out.
    Mix_Volume(ch, startPaused ? 0 : mixVolume(volume));
    // A failed start returns before the channel's record changes, so no new id comes into use.
    if (Mix_PlayChannel(ch, clip.chunk, loop ? -1 : 0) < 0) return -1;
    if (startPaused) {
      Mix_Pause(ch);
      Mix_Volume(ch, mixVolume(volume));
    }
  }
  int n = static_cast<int>(channels_.size());
  // Restarting at 1 keeps the id within int. With 32 channels the highest generation is 67108862,
  // and its largest id, 2147483615, still fits. As generations start at 1, ids below the channel
  // count are not issued.
  c.generation = c.generation >= INT_MAX / n - 1 ? 1 : c.generation + 1;
  c.clip = clipId;
  c.active = true;
  c.loop = loop;
  c.ignoresPause = ignoresListenerPause;
  c.left = clip.seconds;
  return c.generation * n + ch;
}

void SdlAudio::stop(int voice) {
  Channel* c = channelOf(voice);
  if (!c) return;
  if (open_) Mix_HaltChannel(voice % static_cast<int>(channels_.size()));
  // Clearing active makes the id stale at once and, in silent mode, is what frees the channel.
  c->active = false;
}

// Volume is not stored, so in silent mode this changes nothing.
void SdlAudio::setVolume(int voice, float volume) {
  if (!channelOf(voice)) return;
  if (open_) Mix_Volume(voice % static_cast<int>(channels_.size()), mixVolume(volume));
}

bool SdlAudio::isPlaying(int voice) const {
  return channelOf(voice) && channelBusy(voice % static_cast<int>(channels_.size()));
}

void SdlAudio::setListenerPause(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // Silent mode needs only the flag, which advance reads.
  if (!open_) return;
  for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
    const Channel& c = channels_[static_cast<size_t>(ch)];
    if (!c.active || c.ignoresPause) continue;
    if (paused)
      Mix_Pause(ch);
    else
      Mix_Resume(ch);
  }
}

// Loops have no end to count towards. A 0.5 s clip stepped by 1/60 s ends after about 30 calls.
void SdlAudio::advance(double realSeconds) {
  if (open_ || !(realSeconds > 0)) return;
  for (Channel& c : channels_)
    if (c.active && !c.loop && (!paused_ || c.ignoresPause)) c.left -= realSeconds;
}

}  // namespace plat
