// Prints the level table of every sound and music definition: loudness (dBFS of the loudest window),
// its distance from the median effect, peak, brightness (share of energy above 4 kHz) and length.
//   build/sound_levels [content/sounds]        (tools/sound-levels builds and runs it)
// A new sound is checked the same way: effects within 3 dB of the median, music 8-10 dB under it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/loudness.h"
#include "engine/audio/synth.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  fs::path dir = argc > 1 ? argv[1] : fs::path(SWEET_SOURCE_DIR) / "content/sounds";
  struct Row {
    std::string name;
    bool music;
    eng::Loudness l;
    double seconds;
  };
  std::vector<Row> rows;
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  int failed = 0;
  for (auto& f : files) {
    std::ifstream in(f);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto pcm = eng::synthesizeSoundText(text.str(), f.filename().string(), &error);
    if (!pcm) {
      std::fprintf(stderr, "%s\n", error.c_str());
      ++failed;
      continue;
    }
    bool music = text.str().find("\"music\"") != std::string::npos;
    rows.push_back({f.stem().string(), music, eng::measureLoudness(pcm->samples, pcm->sampleRate), pcm->seconds()});
  }
  std::vector<double> effects;
  for (auto& r : rows)
    if (!r.music) effects.push_back(r.l.level);
  std::sort(effects.begin(), effects.end());
  double median = effects.empty() ? 0 : effects[effects.size() / 2];
  std::printf("%-22s %-6s %9s %8s %8s %7s %7s\n", "sound", "kind", "loudness", "vs med", "peak", "bright", "length");
  for (auto& r : rows)
    std::printf("%-22s %-6s %7.1f dB %+6.1f dB %6.1f dB %6.0f%% %6.2fs\n", r.name.c_str(), r.music ? "music" : "effect",
                r.l.level, r.l.level - median, r.l.peak > 0 ? 20 * std::log10(r.l.peak) : -120.0, r.l.brightness * 100,
                r.seconds);
  std::printf("median effect: %.1f dBFS\n", median);
  return failed ? 1 : 0;
}
