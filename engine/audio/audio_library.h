#pragma once
// Sounds by name: "pop" is synthesized from <content>/sounds/pop.json the first time it is asked for
// and handed to the audio device. A missing or bad definition is logged once and plays nothing.
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class Engine;

class AudioLibrary {
 public:
  explicit AudioLibrary(Engine& e) : engine_(e) {}
  void setContentRoot(std::string root) { root_ = std::move(root); }
  // The device's clip id, or -1.
  int clip(std::string_view name);
  // Forgets every clip (after the audio device changes).
  void reset() { clips_.clear(); }

 private:
  Engine& engine_;
  std::string root_ = "content";
  std::unordered_map<std::string, int> clips_;
};

}  // namespace eng
