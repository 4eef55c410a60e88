/*
 * Imitates a sound device without making sound: plays and stops go into an event list, and voices
 * only count down the seconds they have left. play() hands out ids, which voice() checks for
 * stop(), release(), setVolume() and isPlaying(). advance() has to be called with the time that
 * passed, or no one-shot ends by itself.
 */
#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"

namespace eng {

int RecordingAudioDevice::addClip(const std::string& name, const PcmBuffer& pcm) {
  clips_.push_back({name, pcm.seconds()});
  return static_cast<int>(clips_.size()) - 1;
}

namespace {
constexpr int kIndexBits = 12;  // up to 4096 voices at once
constexpr int kIndexMask = (1 << kIndexBits) - 1;
}  // namespace

void RecordingAudioDevice::record(Event e) {
  // When the list is full its older half goes, so countPlays() counts only the plays still held.
  if (events.size() >= kMaxEvents) events.erase(events.begin(), events.begin() + kMaxEvents / 2);
  events.push_back(std::move(e));
}

RecordingAudioDevice::Voice* RecordingAudioDevice::voice(int id) {
  if (id < 0) return nullptr;
  size_t index = static_cast<size_t>(id & kIndexMask);
  if (index >= voices_.size() || voices_[index].gen != static_cast<uint32_t>(id >> kIndexBits)) return nullptr;
  return &voices_[index];
}
const RecordingAudioDevice::Voice* RecordingAudioDevice::voice(int id) const {
  return const_cast<RecordingAudioDevice*>(this)->voice(id);
}

int RecordingAudioDevice::play(int clip, float volume, bool loop, bool ignoresPause) {
  if (clip < 0 || clip >= static_cast<int>(clips_.size())) return -1;
  // Logged before a voice is looked for, so a play refused for lack of one still counts.
  record({Event::Play, clips_[clip].name, volume, loop});
  size_t index = 0;
  while (index < voices_.size() && voices_[index].playing) ++index;
  if (index > static_cast<size_t>(kIndexMask)) return -1;
  if (index == voices_.size()) voices_.push_back({});
  Voice& v = voices_[index];
  // 19 bits of generation above 12 of index fill 31 bits, so an id is never negative.
  uint32_t gen = (v.gen + 1) & 0x7FFFF;
  v = {clip, volume, loop, ignoresPause, true, clips_[clip].seconds, gen};
  return static_cast<int>((gen << kIndexBits) | index);
}

void RecordingAudioDevice::stop(int id) {
  Voice* v = voice(id);
  if (!v || !v->playing) return;
  v->playing = false;
  record({Event::Stop, clips_[v->clip].name, v->volume, v->loop});
}

void RecordingAudioDevice::release(int id) {
  Voice* v = voice(id);
  if (!v || !v->playing) return;
  // A one-shot with 2 s left is stopped here; one with 1 s left keeps running.
  if (v->loop || v->left > Mixer::kReleasePlaysOut) stop(id);  // a short one-shot runs out by itself
}

void RecordingAudioDevice::setVolume(int id, float volume) {
  if (Voice* v = voice(id)) v->volume = volume;
}

bool RecordingAudioDevice::isPlaying(int id) const {
  const Voice* v = voice(id);
  return v && v->playing;
}

void RecordingAudioDevice::advance(double s) {
  for (auto& v : voices_) {
    if (!v.playing || v.loop || (paused_ && !v.ignoresPause)) continue;
    v.left -= s;
    // A voice that runs out ends without a Stop event.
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
