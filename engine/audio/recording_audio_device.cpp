#include "engine/audio/audio_device.h"

namespace eng {

int RecordingAudioDevice::addClip(const std::string& name, const PcmBuffer& pcm) {
  clips_.push_back({name, pcm.seconds()});
  return static_cast<int>(clips_.size()) - 1;
}

int RecordingAudioDevice::play(int clip, float volume, bool loop, bool ignoresPause) {
  if (clip < 0 || clip >= static_cast<int>(clips_.size())) return -1;
  events.push_back({Event::Play, clips_[clip].name, volume, loop});
  voices_.push_back({clip, volume, loop, ignoresPause, true, clips_[clip].seconds});
  return static_cast<int>(voices_.size()) - 1;
}

void RecordingAudioDevice::stop(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].playing) return;
  voices_[voice].playing = false;
  events.push_back({Event::Stop, clips_[voices_[voice].clip].name, voices_[voice].volume, voices_[voice].loop});
}

void RecordingAudioDevice::setVolume(int voice, float volume) {
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].volume = volume;
}

bool RecordingAudioDevice::isPlaying(int voice) const {
  return voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[voice].playing;
}

void RecordingAudioDevice::advance(double s) {
  for (auto& v : voices_) {
    if (!v.playing || v.loop || (paused_ && !v.ignoresPause)) continue;
    v.left -= s;
    if (v.left <= 0) v.playing = false;
  }
}

int RecordingAudioDevice::countPlays(const std::string& clip) const {
  int n = 0;
  for (auto& e : events) n += e.kind == Event::Play && e.clip == clip ? 1 : 0;
  return n;
}

int RecordingAudioDevice::audibleVoices() const {
  int n = 0;
  for (auto& v : voices_) n += v.playing && (!paused_ || v.ignoresPause) ? 1 : 0;
  return n;
}

}  // namespace eng
