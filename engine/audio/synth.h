#pragma once
// Sound synthesis from small JSON definitions: every effect and music loop is built
// from tones, noise, envelopes and note patterns when the game starts, so no recorded
// audio ships with it. The format is described in content/sounds/README.md.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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

// Parses the text, then synthesizes it; a syntax error names sourceName, line and column.
std::optional<PcmBuffer> synthesizeSoundText(std::string_view jsonText, std::string_view sourceName,
                                             std::string* error);

}  // namespace eng
