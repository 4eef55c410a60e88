#pragma once
// The sound output the engine plays through. The SDL platform mixes for real; headless runs record.
#include <string>
#include <vector>

#include "engine/audio/synth.h"

namespace eng {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Takes the samples of a clip; returns its id (>= 0), or -1 if the device cannot hold it.
  virtual int addClip(const std::string& name, const PcmBuffer& pcm) = 0;
  // The same for samples no longer needed by the caller: a device may keep them without a copy (a long
  // sound is megabytes, and two copies at once would be the game's peak).
  virtual int takeClip(const std::string& name, PcmBuffer&& pcm) { return addClip(name, pcm); }
  // Starts a voice; returns its id (>= 0) or -1. A voice that ignores the listener pause keeps playing
  // while the listener is paused.
  virtual int play(int clip, float volume, bool loop, bool ignoresListenerPause) = 0;
  virtual void stop(int voice) = 0;
  // The voice's owner has gone with its scene: a short one-shot may play to its end (a button's click on
  // the way out of a scene); anything else stops.
  virtual void release(int voice) { stop(voice); }
  virtual void setVolume(int voice, float volume) = 0;
  virtual bool isPlaying(int voice) const = 0;
  // Global pause of every voice that does not ignore it.
  virtual void setListenerPause(bool paused) = 0;
  virtual bool listenerPaused() const = 0;
  // Called once per frame with the real time that passed (a recording device uses it to end voices).
  virtual void advance(double /*realSeconds*/) {}
  // Frees a clip's samples when no voice plays it; true when freed (the id then plays nothing). A device
  // that keeps no samples keeps the clip.
  virtual bool dropClip(int /*clip*/) { return false; }
};

// Records instead of playing; voices end when their clip's length has passed (unless looping).
// Finished voices are reused (an id carries a generation, so a stale id never stops a newer sound) and
// the event list keeps the most recent kMaxEvents, so long headless runs stay flat in memory.
class RecordingAudioDevice : public AudioDevice {
 public:
  struct Event {
    enum Kind { Play, Stop } kind;
    std::string clip;
    float volume;
    bool loop;
  };
  int addClip(const std::string& name, const PcmBuffer& pcm) override;
  int play(int clip, float volume, bool loop, bool ignoresListenerPause) override;
  void stop(int voice) override;
  void release(int voice) override;
  void setVolume(int voice, float volume) override;
  bool isPlaying(int voice) const override;
  void setListenerPause(bool paused) override { paused_ = paused; }
  bool listenerPaused() const override { return paused_; }
  void advance(double realSeconds) override;

  static constexpr size_t kMaxEvents = 20000;
  std::vector<Event> events;
  int countPlays(const std::string& clip) const;
  // Voices audible now: playing, and not silenced by the listener pause.
  int audibleVoices() const;

 private:
  struct Clip {
    std::string name;
    double seconds;
  };
  struct Voice {
    int clip;
    float volume;
    bool loop, ignoresPause, playing;
    double left;
    uint32_t gen;
  };
  Voice* voice(int id);
  const Voice* voice(int id) const;
  void record(Event e);
  std::vector<Clip> clips_;
  std::vector<Voice> voices_;
  bool paused_ = false;
};

}  // namespace eng
