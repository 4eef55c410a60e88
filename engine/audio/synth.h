#pragma once
// Sound synthesis from small JSON definitions: every effect and music loop is built
// from tones, noise, envelopes and note patterns when the game starts, so no recorded
// audio ships with it. The format is described in content/sounds/README.md.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Interleaved signed 16-bit samples.
struct PcmBuffer {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;
  float seconds() const;
};

// Builds the samples from a definition. On a bad definition returns std::nullopt and fills
// *error (when not null) with "<sourceName>: <json place like /layers/2/wave>: <problem>".
// Never throws; the same definition always gives the same samples.
std::optional<PcmBuffer> synthesizeSound(const nlohmann::json& def, std::string_view sourceName, std::string* error);

// The same synthesis in steps, so a long sound (a music loop) can be made a little each frame: every
// step renders whole notes until about `workSamples` samples are rendered, the last step levels the
// sound. The samples are exactly those of synthesizeSound, however the steps are cut.
class SoundSynthesis {
 public:
  SoundSynthesis(const nlohmann::json& def, std::string_view sourceName);
  ~SoundSynthesis();
  SoundSynthesis(const SoundSynthesis&) = delete;
  SoundSynthesis& operator=(const SoundSynthesis&) = delete;
  // True once the sound is ready, or has failed (error() then says why).
  bool step(std::size_t workSamples);
  const std::string& error() const { return error_; }
  std::size_t workDone() const { return lastWork_; }  // samples of work the last step did
  // The samples, once (nullopt after a failure).
  std::optional<PcmBuffer> take();

 private:
  struct Work;
  std::string name_, error_;
  std::unique_ptr<Work> work_;
  std::optional<PcmBuffer> result_;
  std::size_t lastWork_ = 0;
};

// Parses the text, then synthesizes it; a syntax error names sourceName, line and column.
std::optional<PcmBuffer> synthesizeSoundText(std::string_view jsonText, std::string_view sourceName,
                                             std::string* error);

}  // namespace eng
