#pragma once
// The checked, plain form of a sound definition: synth_def.cpp reads the JSON into it
// (with every fault tied to its JSON place), synth.cpp renders it.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::synth {

constexpr int kSampleRate = 44100;
constexpr double kMaxSeconds = 60.0;         // the longest effect or music loop
constexpr double kMaxRenderSeconds = 600.0;  // all layers or notes together, so a definition can't stall start-up
constexpr std::size_t kMaxTextBytes = 1 << 20;

enum class Wave { Sine, Triangle, Square, Saw };
enum class NoiseColor { White, Pink, Brown };

struct Envelope {
  double attack = 0.005, decay = 0, sustain = 1, release = 0.05;
};

// A slow wobble: vibrato depth in semitones, tremolo depth as a fraction of the level.
struct Wobble {
  double rate = 0, depth = 0, delay = 0;
};

// How one sound source sounds; shared by effect layers and music voices.
struct Source {
  bool noise = false;
  Wave wave = Wave::Sine;
  NoiseColor color = NoiseColor::White;
  double gain = 1;
  Envelope envelope;
  Wobble vibrato, tremolo;
  double bend = 0;                                   // semitones reached after bendTime
  double bendTime = 0;                               // 0: the whole held time
  double lowpass = 0, lowpassEnd = 0, highpass = 0;  // Hz; 0 = off
  double density = 0;                                // noise: crackles per second; 0 = steady noise
  double grain = 0.004;                              // noise: how long one crackle rings
};

struct Layer {
  Source source;
  double freq = 0;  // tones only
  double start = 0;
  double hold = 0;  // seconds the envelope is held before its release (resolved by the reader)
  int repeatCount = 1;
  double repeatEvery = 0, repeatGain = 1, repeatPitch = 0;
};

struct Note {
  std::vector<double> freqs;  // empty: a rest; {0}: a noise hit
  double beats = 1;
  double volume = 1;
};

struct Voice {
  Source source;
  double gate = 0.9;  // part of each note that is held before its release
  std::vector<Note> notes;
  int repeats = 1;  // how often the notes play in one loop
};

struct SoundDef {
  bool music = false;
  double peak = 0.8;
  double level = -17;  // target loudness, dBFS (loudness.h)
  std::uint32_t seed = 1;
  std::size_t samples = 0;  // output length (for music: the exact loop)
  // effects
  bool loop = false;
  std::size_t crossfadeSamples = 0;
  std::vector<Layer> layers;
  // music
  double tempo = 120;
  std::vector<Voice> voices;
};

// Reads and checks a definition. On a fault returns nullopt with *where set to a JSON pointer
// ("" for the top level) and *problem to a short description. Throws only when out of memory.
std::optional<SoundDef> readSoundDef(const nlohmann::json& def, std::string* where, std::string* problem);

// "A4" -> 440 Hz; sharps "F#4", flats "Bb3"; octaves 0 to 8. Nullopt for anything else.
std::optional<double> noteFrequency(std::string_view name);

}  // namespace eng::synth
