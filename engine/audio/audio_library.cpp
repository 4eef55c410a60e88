/*
 * Turns a sound name into a device clip id on first use: it reads the JSON, synthesizes the
 * samples, hands them to the device and remembers the result.
 */
#include "engine/audio/audio_library.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/synth.h"
#include "engine/content/files.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

int AudioLibrary::clip(std::string_view name) {
  if (name.empty()) return -1;
  auto it = clips_.find(std::string(name));
  if (it != clips_.end()) return it->second;
  std::string path = root_ + "/sounds/" + std::string(name) + ".json";
  int id = -1;
  std::string error;
  if (auto text = readTextFile(path, &error)) {
    if (auto pcm = synthesizeSoundText(*text, path, &error)) {
      id = engine_.audioDevice().addClip(std::string(name), *pcm);
    } else {
      Log::error("sound '" + std::string(name) + "': " + error);
    }
  } else {
    Log::error("sound '" + std::string(name) + "': " + error);
  }
  // Failures are stored as -1 too, so a bad definition is not read and logged again until reset().
  clips_.emplace(std::string(name), id);
  return id;
}

}  // namespace eng
