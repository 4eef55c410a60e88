/*
 * Turns a sound's name into a clip id of the audio device, synthesizing the samples from a JSON
 * definition at the first request. clip() does the whole job at once, while prepare() spreads it
 * over several calls through the single pending_ job; both end in add(), which stores the id, or
 * -1 for a failure, so a bad sound is not tried again before reset(). Both also stamp the entry
 * with the current scene epoch, from which releaseIdleSounds() tells what may be freed.
 */
#include "engine/audio/audio_library.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/synth.h"
#include "engine/content/files.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

struct AudioLibrary::Pending {
  std::string name;
  std::unique_ptr<SoundSynthesis> job;
};

AudioLibrary::AudioLibrary(Engine& e) : engine_(e) {}
AudioLibrary::~AudioLibrary() = default;

void AudioLibrary::reset() {
  clips_.clear();
  pending_.reset();
}

void AudioLibrary::releaseIdleSounds() {
  for (auto it = clips_.begin(); it != clips_.end();) {
    const Clip& c = it->second;
    // An entry last used at epoch 3 is kept through epoch 4 and may go at 5 (3 < 5 - 1). Failed
    // sounds keep their -1 entry.
    if (c.id >= 0 && c.epoch < epoch_ - 1 && !kept_.count(it->first) && engine_.audioDevice().dropClip(c.id))
      it = clips_.erase(it);
    else
      ++it;
  }
}

int AudioLibrary::add(const std::string& name, PcmBuffer* pcm, const std::string& error) {
  int id = -1;
  if (pcm)
    id = engine_.audioDevice().takeClip(name, std::move(*pcm));
  else
    Log::error("sound '" + name + "': " + error);
  clips_.emplace(name, Clip{id, epoch_});
  return id;
}

int AudioLibrary::clip(std::string_view name) {
  if (name.empty()) return -1;
  auto it = clips_.find(std::string(name));
  if (it != clips_.end()) {
    it->second.epoch = epoch_;
    return it->second.id;
  }
  if (pending_ && pending_->name == name) {
    // The lookup that follows relies on this call finishing the job and adding the entry.
    prepare(name, ~std::size_t{0});
    return clip(name);
  }
  std::string path = root_ + "/sounds/" + std::string(name) + ".json";
  std::string error;
  std::optional<PcmBuffer> pcm;
  if (auto text = readTextFile(path, &error)) pcm = synthesizeSoundText(*text, path, &error);
  return add(std::string(name), pcm ? &*pcm : nullptr, error);
}

bool AudioLibrary::prepare(std::string_view name, std::size_t workSamples, std::size_t* work) {
  if (work) *work = 0;
  if (name.empty()) return true;
  if (auto it = clips_.find(std::string(name)); it != clips_.end()) {
    it->second.epoch = epoch_;  // wanted by the scene prepared for: not freed as it is entered
    return true;
  }
  if (!pending_ || pending_->name != name) {
    // One sound at a time: one left half made is finished first.
    if (pending_) prepare(pending_->name, ~std::size_t{0});
    std::string path = root_ + "/sounds/" + std::string(name) + ".json";
    auto text = readTextFile(path, nullptr);
    nlohmann::json def = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (def.is_discarded() || !def.is_object()) {
      clip(name);  // logs what is wrong, as a first use would
      return true;
    }
    pending_ = std::make_unique<Pending>(Pending{std::string(name), std::make_unique<SoundSynthesis>(def, path)});
  }
  bool done = pending_->job->step(workSamples);
  if (work) *work = pending_->job->workDone();
  if (!done) return false;
  // Moving the job out leaves pending_ empty for the next sound, while p keeps the name and error
  // alive for add().
  std::unique_ptr<Pending> p = std::move(pending_);
  std::optional<PcmBuffer> pcm = p->job->take();
  add(p->name, pcm ? &*pcm : nullptr, p->job->error());
  return true;
}

}  // namespace eng
