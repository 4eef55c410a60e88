#pragma once
// Sounds by name: "pop" is synthesized from <content>/sounds/pop.json the first time it is asked for
// and handed to the audio device. A missing or bad definition is logged once and plays nothing.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace eng {

class Engine;
struct PcmBuffer;

class AudioLibrary {
 public:
  explicit AudioLibrary(Engine& e);
  void setContentRoot(std::string root) { root_ = std::move(root); }
  AudioLibrary(const AudioLibrary&) = delete;
  AudioLibrary& operator=(const AudioLibrary&) = delete;
  ~AudioLibrary();
  // The device's clip id, or -1. A sound being prepared is finished at once.
  int clip(std::string_view name);
  // Synthesizes a sound ahead of its first use, about `workSamples` samples of work per call; true once
  // it is ready (or has failed, which clip() then logs). Returns the samples of work done in *work.
  bool prepare(std::string_view name, std::size_t workSamples, std::size_t* work = nullptr);
  // Forgets every clip (after the audio device changes).
  void reset();
  // Sounds no voice plays, not made, prepared or asked for since before the last scene switch (so neither
  // by the scene on screen nor the one before it) and not kept, are freed (and made again if asked for
  // later): music takes megabytes a track, and the effects of every scene played add up to as much.
  void releaseIdleSounds();
  void sceneSwitched() { ++epoch_; }
  // A sound that stays made (a track the background music comes back to).
  void keep(std::string_view name) { kept_.emplace(name); }

 private:
  Engine& engine_;
  std::string root_ = "content";
  struct Clip {
    int id = -1;
    int epoch = 0;  // the scene switches counted when it was last made or asked for
  };
  std::unordered_map<std::string, Clip> clips_;
  std::unordered_set<std::string> kept_;
  int epoch_ = 0;
  struct Pending;
  std::unique_ptr<Pending> pending_;                                           // the sound prepare() is making
  int add(const std::string& name, PcmBuffer* pcm, const std::string& error);  // takes the samples
};

}  // namespace eng
