// Sound synthesis: determinism, every shipped definition, seamless music loops, error places, limits.
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_library.h"
#include "engine/audio/loudness.h"
#include "engine/audio/mixing_audio_device.h"
#include "engine/core/engine.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Built from the source tree's root, so the content tests read the sound files that ship, whatever
// directory the test is run from.
const fs::path kSoundDir = fs::path(SWEET_SOURCE_DIR) / "content" / "sounds";

// Reads in binary mode so that the text reaches the parser byte for byte. A file that cannot be
// opened gives an empty string, which the synthesizer then refuses as a syntax error at 1:1.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Largest distance from zero as a fraction of full scale, 32767 counting as 1.0. Samples are
// widened to int before abs, so -32768 has a valid result (just over 1). An empty buffer gives 0.
double peakOf(const eng::PcmBuffer& p) {
  int m = 0;
  for (int16_t s : p.samples) m = std::max(m, std::abs(int(s)));
  return m / 32767.0;
}

// Root mean square on the same scale as peakOf: a buffer holding 3277 throughout gives about 0.1.
// The squares are summed as doubles so that a minute of samples cannot overflow, and an empty
// buffer gives 0 instead of dividing by zero.
double rmsOf(const eng::PcmBuffer& p) {
  double sum = 0;
  for (int16_t s : p.samples) sum += double(s) * s;
  return p.samples.empty() ? 0 : std::sqrt(sum / p.samples.size()) / 32767.0;
}

// A loop that clicks has a jump at its seam bigger than any jump inside it.
bool seamIsSmooth(const eng::PcmBuffer& p) {
  // Compares neighbouring entries of the sample list, so it holds for mono sound only. The buffer
  // must not be empty, as front() and back() are read below.
  int inside = 0;
  for (std::size_t i = 1; i < p.samples.size(); ++i)
    inside = std::max(inside, std::abs(p.samples[i] - p.samples[i - 1]));
  // The last sample is followed by the first when the loop comes round, so this is the step heard
  // at the seam. The limit is relative: a bright sound full of steep steps may have a larger one
  // here than a soft hum.
  return std::abs(p.samples.front() - p.samples.back()) <= inside;
}

// Shorthand for the tests that start from text. The fixed name "t.json" is what the expected error
// messages begin with, and `error` may be null.
std::optional<eng::PcmBuffer> synth(const std::string& text, std::string* error) {
  return eng::synthesizeSoundText(text, "t.json", error);
}

// One tone layer and one noise layer, so a single definition exercises both the pitched path and
// the seeded random one. The level, peak, seed and stepping tests all start from it.
const char* kNoisyChime = R"({"type": "effect", "seed": 7, "layers": [
  {"wave": "triangle", "note": "C6", "vibrato": {"rate": 6, "depth": 0.2}, "envelope": {"decay": 0.2, "sustain": 0}},
  {"noise": "pink", "density": 300, "highpass": 2000, "lowpass": 6000, "length": 0.2}]})";

// Two separate runs are compared sample for sample, with no tolerance: state carried over from one
// synthesis to the next would show up as a difference.
TEST(SynthTest, SameDefinitionGivesSameSamplesAndTheSeedChangesTheNoise) {
  std::string error;
  auto a = synth(kNoisyChime, &error);
  auto b = synth(kNoisyChime, &error);
  ASSERT_TRUE(a && b) << error;
  EXPECT_EQ(a->samples, b->samples);
  EXPECT_EQ(a->sampleRate, 44100);
  EXPECT_EQ(a->channels, 1);
  EXPECT_NEAR(a->seconds(), 0.255, 0.001);  // the chime: 0.005 s attack + 0.2 s decay + 0.05 s release

  // Only the seed differs from the first definition. The length has to stay, since it follows from
  // the envelopes, while the noise has to change.
  json other = json::parse(kNoisyChime);
  other["seed"] = 8;
  auto c = eng::synthesizeSound(other, "t.json", &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->samples.size(), a->samples.size());
  EXPECT_NE(c->samples, a->samples);
}

// A sound is levelled to its loudness; `peak` caps its loudest sample, and nothing reaches full scale.
TEST(SynthTest, LevelSetsTheLoudnessAndPeakCapsTheLoudestSample) {
  // The cap is lifted to 1.0 here so that `level` alone decides the result; a lower cap could hold
  // the sound under the louder target.
  for (double level : {-30.0, -17.0}) {
    json def = json::parse(kNoisyChime);
    def["level"] = level;
    def["peak"] = 1.0;
    auto p = eng::synthesizeSound(def, "t.json", nullptr);
    ASSERT_TRUE(p);
    EXPECT_NEAR(eng::measureLoudness(p->samples, p->sampleRate).level, level, 0.3) << level;
  }
  // With no `level` given, the peak has to land on the cap and not merely stay under it. For 0.05
  // that means a loudest sample near 1638, give or take about 33.
  for (double peak : {0.05, 0.3}) {
    json def = json::parse(kNoisyChime);
    def["peak"] = peak;
    auto p = eng::synthesizeSound(def, "t.json", nullptr);
    ASSERT_TRUE(p);
    EXPECT_NEAR(peakOf(*p), peak, 0.001) << peak;
  }
  // Asks for far more loudness than the samples can hold. The comparison is strict, so even the
  // loudest sample has to stay at 32766 or below.
  json loud = json::parse(kNoisyChime);
  loud["peak"] = 1.0;
  loud["level"] = -3;
  auto p = eng::synthesizeSound(loud, "t.json", nullptr);
  ASSERT_TRUE(p);
  EXPECT_LT(peakOf(*p), 1.0);
}

// In half a second a 97 Hz saw makes 48.5 cycles, so its end does not meet its start by itself:
// the seam is smooth only if the crossfade does its work.
TEST(SynthTest, LoopEffectHasExactLengthAndSmoothSeam) {
  std::string error;
  auto p = synth(R"({"type": "effect", "loop": true, "duration": 0.5, "crossfade": 0.05, "layers": [
    {"wave": "saw", "freq": 97, "lowpass": 800}, {"noise": "brown", "lowpass": 300}]})",
                 &error);
  ASSERT_TRUE(p) << error;
  // 0.5 s at 44100 samples a second. The crossfade must neither lengthen nor shorten the loop.
  EXPECT_EQ(p->samples.size(), 22050u);
  EXPECT_TRUE(seamIsSmooth(*p));
}

// The game's scenes ask for these; a missing or broken file would silence a step.
const std::set<std::string> kNeededSounds = {
    "button_click", "panel_open", "panel_close",      "page_flip",      "confetti",       "pop",
    "whoosh",       "drop_plop",  "pour_liquid",      "pour_powder",    "egg_crack",      "egg_drop",
    "spoon_clink",  "unwrap",     "blender_run",      "microwave_hum",  "microwave_ding", "door_open",
    "door_close",   "tick",       "success_jingle",   "select_option",  "locked",         "reward",
    "sparkle",      "whisk",      "sizzle",           "party_horn",     "puzzle_snap",    "card_flip",
    "match_found",  "wrong_soft", "difference_found", "switch_click",   "stove_burner",   "rolling_pin",
    "dough_cut",    "knife_chop", "firework",         "minigame_start", "pour_batter",    "spoon_scoop",
    "cling_wrap",   "pour_shake", "music_menu",       "music_kitchen",  "music_party",    "music_minigame"};

// Pours and machines may run long; every other effect stays short.
const std::set<std::string> kLongEffects = {
    "pour_liquid", "pour_powder",   "pour_batter",        "pour_shake", "cling_wrap",
    "blender_run", "blender_blend", "microwave_hum",      "sizzle",     "stove_burner",
    "rolling_pin", "batter_sugar",  "batter_hand_blender"};

// One pass over the folder checks each file by itself and gathers names and loudness sums; what
// concerns the whole set (needed names, music against effects) is checked after the loop, when all
// of them are known.
TEST(SynthContent, EverySoundFileSynthesizesAndFollowsTheSoundDirection) {
  std::set<std::string> found;
  double effectRms = 0, musicRms = 0;
  int effects = 0, music = 0;
  ASSERT_TRUE(fs::is_directory(kSoundDir)) << kSoundDir;
  for (const auto& entry : fs::directory_iterator(kSoundDir)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    found.insert(name);
    const std::string text = readText(entry.path());
    std::string error;
    auto p = eng::synthesizeSoundText(text, entry.path().filename().string(), &error);
    // An ASSERT ends the whole test, so files after the first broken one are not looked at. The
    // trace set above tells which file it was.
    ASSERT_TRUE(p) << error;
    ASSERT_FALSE(p->samples.empty());
    const json def = json::parse(text);
    // `def` is const, and reading a key that a const json object lacks is not allowed; the
    // synthesis above has already refused a file without "type". Music counts as a loop even
    // though it has no "loop" setting.
    const bool isMusic = def["type"] == "music", isLoop = isMusic || def.value("loop", false);
    EXPECT_GT(peakOf(*p), 0.1);
    // The margin of 1e-4 is about three sample steps, room for rounding to 16 bits.
    EXPECT_LE(peakOf(*p), def.value("peak", 1.0) + 1e-4);
    EXPECT_LE(p->seconds(), 60.f);
    // Starting (or, for a one-shot, ending) never clicks; a loop also runs on smoothly round its seam.
    EXPECT_LT(std::abs(p->samples.front()), 330);
    // 330 of 32767 is about one percent of full scale, a step too small to be heard as a click.
    EXPECT_LT(std::abs(p->samples.back()), 330);
    if (isLoop) {
      EXPECT_TRUE(seamIsSmooth(*p));
    }
    if (isMusic) {
      musicRms += rmsOf(*p), ++music;
    } else {
      effectRms += rmsOf(*p), ++effects;
      // Sounds on the long list skip only the one-second limit; the 60-second limit above still
      // holds for them.
      if (!kLongEffects.count(name)) {
        EXPECT_LE(p->seconds(), 1.0f);
      }
    }
  }
  for (const std::string& n : kNeededSounds) EXPECT_TRUE(found.count(n)) << "missing " << n << ".json";
  // Both counts are divisors below, so an empty group has to stop the test here.
  ASSERT_GT(music, 0);
  ASSERT_GT(effects, 0);
  // Each file weighs the same in its mean, however long it plays.
  EXPECT_LT(musicRms / music, effectRms / effects) << "music must be quieter than effects";
}

// Loudness as the ear meets it: every effect within 3 dB of the median effect, every tune 8 to 10 dB
// under it at the volume it is played at (the kitchen tune plays at 0.33 under the recipes).
TEST(SynthContent, EffectsAreLevelledAndMusicSitsUnderThem) {
  // Volumes of tunes that are not played at full volume. 0.33 lowers a tune by about 9.6 dB, so
  // the kitchen tune may be made that much louder than the others and still pass.
  const std::map<std::string, double> playedAt = {{"music_kitchen", 0.33}};
  std::vector<std::pair<std::string, double>> effects, tunes;
  for (const auto& entry : fs::directory_iterator(kSoundDir)) {
    if (entry.path().extension() != ".json") continue;
    const std::string text = readText(entry.path());
    auto p = eng::synthesizeSoundText(text, entry.path().filename().string(), nullptr);
    ASSERT_TRUE(p) << entry.path();
    double level = eng::measureLoudness(p->samples, p->sampleRate).level;
    const std::string name = entry.path().stem().string();
    if (json::parse(text)["type"] == "music") {
      auto v = playedAt.find(name);
      // A tune with no entry counts as played at full volume, which adds 0 dB. A tune newly played
      // at another volume needs its entry above, or it is judged at the wrong loudness.
      tunes.push_back({name, level + (v == playedAt.end() ? 0 : 20 * std::log10(v->second))});
    } else {
      effects.push_back({name, level});
    }
  }
  // Without this an empty folder would make the median below read past the end of an empty list.
  ASSERT_FALSE(effects.empty());
  std::vector<double> levels;
  for (auto& e : effects) levels.push_back(e.second);
  std::sort(levels.begin(), levels.end());
  // Needs the sorted list. With an even count this takes the upper of the two middle values: of
  // four levels, the third.
  double median = levels[levels.size() / 2];
  for (auto& [name, level] : effects) EXPECT_NEAR(level, median, 3.0) << name;
  // For a median effect at -20 dB, every tune has to lie from -30 to -28 dB as played.
  for (auto& [name, level] : tunes) {
    EXPECT_GE(median - level, 8.0) << name;
    EXPECT_LE(median - level, 10.0) << name;
  }
}

// A loop that is off by part of a beat would stumble each time it comes round, so its length is
// worked out again here from the bars and the tempo.
TEST(SynthMusic, ShippedLoopsAreWholeBars) {
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(kSoundDir)) {
    if (entry.path().extension() != ".json") continue;
    const json def = json::parse(readText(entry.path()));
    if (def["type"] != "music") continue;
    SCOPED_TRACE(entry.path().filename().string());
    auto p = eng::synthesizeSound(def, entry.path().filename().string(), nullptr);
    ASSERT_TRUE(p);
    double beats = def["bars"].get<double>() * def.value("beatsPerBar", 4);
    // Beats to seconds to samples: 8 bars of 4 beats at tempo 120 are 32 beats, 16 s, 705600
    // samples. The tolerance of half a sample allows only rounding to the nearest one.
    double expected = beats * 60.0 / def["tempo"].get<double>() * 44100;
    EXPECT_NEAR(double(p->samples.size()), expected, 0.5);
    ++checked;
  }
  // Keeps the test from passing without having checked anything, as it would if no music file were
  // found.
  EXPECT_GE(checked, 3);
}

TEST(SynthMusic, ShortPatternsRepeatAndTailsWrapToTheLoopStart) {
  // 3/4 at 90 BPM, 2 bars: 4 s. The pattern is one bar: a rest, then a note that rings into the next bar.
  std::string error;
  auto p = synth(R"({"type": "music", "tempo": 90, "beatsPerBar": 3, "bars": 2, "voices": [
    {"wave": "sine", "gate": 1, "envelope": {"release": 0.5}, "notes": [["rest", 2], ["A4", 1]]}]})",
                 &error);
  ASSERT_TRUE(p) << error;
  // 6 beats at 90 BPM last 4 s. The note sounds from 1.33 to 2 s and again from 3.33 to 4 s; the
  // second release would run on to 4.5 s, and so has to be heard from 0 to 0.5 s instead.
  ASSERT_EQ(p->samples.size(), 176400u);
  // Loudest absolute sample between two times in seconds, in raw 16-bit units and not in dB: 1500
  // is about 0.05 of full scale. `to` must not pass the 4 s of the loop.
  auto loudness = [&](double from, double to) {
    int m = 0;
    for (std::size_t i = std::size_t(from * 44100); i < std::size_t(to * 44100); ++i)
      m = std::max(m, std::abs(int(p->samples[i])));
    return m;
  };
  EXPECT_GT(loudness(0.0, 0.1), 1500);  // the second bar's note releases into the loop's start
  EXPECT_LT(loudness(0.6, 1.3), 10);    // then silence until beat 3
  EXPECT_GT(loudness(1.4, 1.9), 1500);  // first bar's note
  EXPECT_GT(loudness(3.4, 3.9), 1500);  // the pattern repeated in the second bar
  EXPECT_TRUE(seamIsSmooth(*p));
}

// Both texts point at string literals, so a case owns nothing and can be copied freely.
struct BadCase {
  const char* text;
  const char* error;  // expected start of the message
};

TEST(SynthErrors, BadDefinitionsNameTheirPlace) {
  // The place is a JSON pointer, in which "/" inside a key is written ~1 and "~" is written ~0, so
  // "a/b~" becomes "a~1b~0". Text that does not parse has no such place and gets line and column
  // instead: `{"type": ` is 9 characters long, so its error is at 1:10. Some cases also fix which
  // fault wins: density on a tone is reported although its freq of 9 is out of range too.
  const BadCase cases[] = {
      {R"([1, 2])", "t.json: (top level): must be an object"},
      {R"({"layers": []})", "t.json: /type: missing"},
      {R"({"type": "sound", "layers": []})", "t.json: /type: must be one of effect, music"},
      {R"({"type": "effect"})", "t.json: /layers: missing"},
      {R"({"type": "effect", "layers": {}})", "t.json: /layers: must be a list of 1 to 64 layers"},
      {R"({"type": "effect", "layers": [], "a/b~": 1})", "t.json: /a~1b~0: unknown setting"},
      {R"({"type": "effect", "layers": [{"wave": "sqare", "freq": 440}]})",
       "t.json: /layers/0/wave: must be one of sine"},
      {R"({"type": "effect", "layers": [{"freq": 440}]})", "t.json: /layers/0: needs \"wave\" (a tone) or \"noise\""},
      {R"({"type": "effect", "layers": [{"wave": "sine", "noise": "white"}]})", "t.json: /layers/0: has both"},
      {R"({"type": "effect", "layers": [{"wave": "sine"}]})", "t.json: /layers/0: needs either \"freq\""},
      {R"({"type": "effect", "layers": [{"wave": "sine", "note": "H4"}]})",
       "t.json: /layers/0/note: must be a note name"},
      {R"({"type": "effect", "layers": [{"wave": "sine", "freq": 0}]})",
       "t.json: /layers/0/freq: is 0, must be a number from 20 to 20000"},
      {R"({"type": "effect", "layers": [{"wave": "sine", "freq": "high"}]})",
       "t.json: /layers/0/freq: must be a number"},
      {R"({"type": "effect", "layers": [{"wave": "sine", "freq": 9, "density": 5}]})",
       "t.json: /layers/0/density: only noise"},
      {R"({"type": "effect", "layers": [{"noise": "pink", "freq": 440}]})", "t.json: /layers/0/freq: only tones"},
      {R"({"type": "effect", "layers": [{"noise": "pink"}, {"noise": "white", "envelope": {"attak": 0.1}}]})",
       "t.json: /layers/1/envelope/attak: unknown setting"},
      {R"({"type": "effect", "layers": [{"noise": "pink", "envelope": {"sustain": 2}}]})",
       "t.json: /layers/0/envelope/sustain: is 2"},
      {R"({"type": "effect", "layers": [{"noise": "pink", "lowpassEnd": 300}]})",
       "t.json: /layers/0/lowpassEnd: needs \"lowpass\""},
      {R"({"type": "effect", "layers": [{"noise": "pink", "repeat": {"count": 2}}]})",
       "t.json: /layers/0/repeat/every: missing"},
      {R"({"type": "effect", "layers": [{"noise": "pink", "repeat": {"count": 2.5, "every": 1}}]})",
       "t.json: /layers/0/repeat/count: must be a whole number"},
      {R"({"type": "effect", "loop": true, "layers": [{"noise": "pink"}]})", "t.json: /duration: missing"},
      {R"({"type": "effect", "loop": "yes", "layers": [{"noise": "pink"}]})", "t.json: /loop: must be true or false"},
      {R"({"type": "music", "tempo": 120, "voices": []})", "t.json: /bars: missing"},
      {R"({"type": "music", "tempo": 120, "bars": 1, "voices": [{"wave": "sine", "note": "C4", "notes": [["C4", 4]]}]})",
       "t.json: /voices/0/note: a voice takes its pitches from \"notes\""},
      {R"({"type": "music", "tempo": 120, "bars": 1, "voices": [{"wave": "sine", "notes": [["C4", 2], ["C#9", 2]]}]})",
       "t.json: /voices/0/notes/1/0: \"C#9\" is not a note name"},
      {R"({"type": "music", "tempo": 120, "bars": 1, "voices": [{"wave": "sine", "notes": [["C4+", 4]]}]})",
       "t.json: /voices/0/notes/0/0: \"C4+\" is not a note name"},
      {R"({"type": "music", "tempo": 120, "bars": 1, "voices": [{"wave": "sine", "notes": [["C4", 0]]}]})",
       "t.json: /voices/0/notes/0/1: is 0"},
      {R"({"type": "music", "tempo": 120, "bars": 1, "voices": [{"wave": "sine", "notes": ["C4"]}]})",
       "t.json: /voices/0/notes/0: must be [name, beats]"},
      {R"({"type": "music", "tempo": 120, "bars": 2, "voices": [{"wave": "sine", "notes": [["C4", 3]]}]})",
       "t.json: /voices/0/notes: add up to 3 beats"},
      {R"({"type": "music", "tempo": 120, "bars": 1, "voices": [{"wave": "sine", "notes": [["C4", 8]]}]})",
       "t.json: /voices/0/notes: add up to 8 beats"},
      {R"({"type": "music", "tempo": 120, "bars": 1, "voices": [{"noise": "white", "notes": [["C4", 4]]}]})",
       "t.json: /voices/0/notes/0/0: noise voices play \"x\""},
      {"{\n  \"type\": \"effect\",\n  \"layers\": [}\n", "t.json:3:14: syntax error"},
      {"{\"type\": ", "t.json:1:10: syntax error"},
      {"", "t.json:1:1: syntax error"},
  };
  for (const BadCase& c : cases) {
    std::string error;
    EXPECT_FALSE(synth(c.text, &error)) << c.text;
    // rfind with position 0 can match only at the very start, so this tests for a prefix. The
    // message may go on after it, and rewording that part breaks no case.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "text: " << c.text << "\ngot:  " << error << "\nwant: " << c.error;
  }
  EXPECT_FALSE(synth("{", nullptr));  // no error string wanted
}

// Built in memory because JSON text has no way to write NaN. Every ordering comparison with NaN is
// false, so a range check that asks "below the least or above the most?" would let it through.
TEST(SynthErrors, NumbersThatJsonTextCannotHoldAreRefused) {
  json def = json::parse(R"({"type": "effect", "layers": [{"wave": "sine", "freq": 440}]})");
  def["layers"][0]["gain"] = std::nan("");
  std::string error;
  EXPECT_FALSE(eng::synthesizeSound(def, "t.json", &error));
  EXPECT_EQ(error.rfind("t.json: /layers/0/gain: is nan", 0), 0u) << error;
}

// Builds `count` copies of the pair [name, beats]. Starting from json::array() makes a count of 0
// an empty list and not null.
json noteList(std::size_t count, const char* name, double beats) {
  json notes = json::array();
  for (std::size_t i = 0; i < count; ++i) notes.push_back({name, beats});
  return notes;
}

TEST(SynthLimits, HostileSizesAreRefused) {
  // `extra` is merged over the finished object, so it can add top-level settings such as duration
  // or replace those set here.
  auto effect = [](json layers, json extra = json::object()) {
    json d = {{"type", "effect"}, {"layers", std::move(layers)}};
    d.update(extra);
    return d;
  };
  auto music = [](json voices, double tempo = 120, int bars = 1) {
    return json{{"type", "music"}, {"tempo", tempo}, {"bars", bars}, {"voices", std::move(voices)}};
  };
  // Just inside the limit for one layer. With its 0.05 s release it lasts 59.05 s, so eleven of
  // them come to the 649.55 s named below: each is fine alone, their sum is not.
  const json longNoise = {{"noise", "white"}, {"length", 59}};
  // Each definition is paired with the start of its error after "t.json: "; an empty string means
  // it has to succeed. The loop of 200 bars at tempo 30 shows the sum: 800 beats of 2 s each are
  // 1600 s.
  std::vector<std::pair<json, std::string>> cases = {
      {effect(json::array({{{"noise", "white"}}}), {{"duration", 1e9}}), "/duration: is 1e+09"},
      {effect(json::array({{{"noise", "white"}, {"length", 1e6}}})), "/layers/0/length: is 1e+06"},
      {effect(json::array({{{"noise", "white"}, {"start", 59}, {"repeat", {{"count", 256}, {"every", 1}}}}})),
       "/layers/0: ends at"},
      {effect(json::array({{{"noise", "white"}, {"repeat", {{"count", 100000}, {"every", 0.01}}}}})),
       "/layers/0/repeat/count: is 100000"},
      {effect(json(std::vector<json>(11, longNoise))), "/layers: need 649.55 s of rendering"},
      {effect(json(std::vector<json>(11, longNoise)), {{"duration", 2}}), ""},  // cut to 2 s: cheap, allowed
      {effect(json(std::vector<json>(65, {{"noise", "white"}}))), "/layers: must be a list of 1 to 64"},
      {music(json::array({{{"wave", "sine"}, {"notes", noteList(4, "C4", 1)}}}), 120, 100000), "/bars: is 100000"},
      {music(json::array({{{"wave", "sine"}, {"notes", noteList(4, "C4", 1)}}}), 30, 200),
       "/bars: the loop lasts 1600 s"},
      {music(json::array({{{"wave", "sine"}, {"notes", noteList(5000, "C4", 1.0 / 64)}}})),
       "/voices/0/notes: must be a list of 1 to 4096"},
      {music(json::array({{{"wave", "sine"}, {"notes", noteList(1, "C4+E4+G4+C5+E5+G5+C6+E6+G6", 4)}}})),
       "/voices/0/notes/0/0: a chord has at most 8"},
      // 2 voices of 8-note chords held through a 56 s loop: 896 s of rendering.
      {music(json::array({{{"wave", "sine"}, {"gate", 1}, {"notes", noteList(7, "C4+D4+E4+F4+G4+A4+B4+C5", 4)}},
                          {{"wave", "sine"}, {"gate", 1}, {"notes", noteList(7, "C4+D4+E4+F4+G4+A4+B4+C5", 4)}}}),
             30, 7),
       "/voices: need"},
      {music(json(std::vector<json>(17, {{"wave", "sine"}, {"notes", noteList(1, "C4", 4)}}))),
       "/voices: must be a list of 1 to 16"},
  };
  for (const auto& [def, want] : cases) {
    std::string error;
    auto p = eng::synthesizeSound(def, "t.json", &error);
    if (want.empty()) {
      ASSERT_TRUE(p) << error;
      // 2 s at 44100 samples a second: the layers are cut at the duration, and the cost is counted
      // after the cut.
      EXPECT_EQ(p->samples.size(), 88200u);
      continue;
    }
    // Cut to 200 characters, as some of these definitions hold thousands of notes.
    EXPECT_FALSE(p) << def.dump().substr(0, 200);
    EXPECT_EQ(error.rfind("t.json: " + want, 0), 0u) << "got:  " << error << "\nwant: t.json: " << want;
  }
}

TEST(SynthLimits, HugeOrDeeplyNestedTextIsRefusedWithoutCrashing) {
  std::string error;
  // 2 << 20 is 2097152. Blank text would otherwise be a syntax error, so the message shows that
  // the size is checked before parsing.
  EXPECT_FALSE(synth(std::string(2 << 20, ' '), &error));
  EXPECT_EQ(error.rfind("t.json: (top level): the text is 2097152 bytes", 0), 0u) << error;

  // The brackets balance, so bad syntax cannot be what stops it. Code that called itself once per
  // level could run out of stack at this depth.
  std::string deep = std::string(200000, '[') + std::string(200000, ']');
  EXPECT_FALSE(synth(deep, &error));
  EXPECT_EQ(error.rfind("t.json: (top level): nests more than 200 levels deep", 0), 0u) << error;
}

}  // namespace

namespace {

// Long sounds are made a little per frame: however the steps are cut, the samples are those of one go,
// and a library preparing a sound hands it to the device once.
TEST(SynthSteps, ASoundMadeInStepsHasTheSamplesOfOneGo) {
  for (const std::string& text : {readText(kSoundDir / "music_menu.json"), std::string(kNoisyChime)}) {
    std::string error;
    auto whole = synth(text, &error);
    ASSERT_TRUE(whole) << error;
    eng::SoundSynthesis job(json::parse(text), "t.json");
    // Starts at 1 because the call that finishes the job returns true and never enters the loop
    // body.
    int steps = 1;
    while (!job.step(20000)) {
      EXPECT_LE(job.workDone(), 20000u + 44100u * 8);  // whole notes: a step overshoots by at most one
      ++steps;
    }
    auto stepped = job.take();
    ASSERT_TRUE(stepped);
    EXPECT_EQ(stepped->samples, whole->samples);
    // Only the long tune has to take many steps; the quarter-second chime may be done after very
    // few.
    if (text != kNoisyChime) {
      EXPECT_GT(steps, 10);
    }
  }
}

TEST(SynthSteps, TheLibraryPreparesASoundInStepsAndAddsItOnce) {
  // Counts the clips handed over and then passes them on, so the ids returned are still those of
  // the recording device.
  struct Counting : eng::RecordingAudioDevice {
    int added = 0;
    int addClip(const std::string& name, const eng::PcmBuffer& pcm) override {
      ++added;
      return RecordingAudioDevice::addClip(name, pcm);
    }
  } device;
  // The engine is given only the device's address. The device is declared first and so is
  // destroyed after the engine.
  eng::Engine e;
  e.setAudioDevice(&device);
  e.audio().setContentRoot((fs::path(SWEET_SOURCE_DIR) / "content").string());
  int calls = 1;
  size_t work = 0;
  while (!e.audio().prepare("music_menu", 50000, &work)) ++calls;
  EXPECT_GT(calls, 5);
  // Many calls to prepare, yet one clip: parts of a sound must not reach the device as they are
  // made.
  EXPECT_EQ(device.added, 1);
  int id = e.audio().clip("music_menu");
  EXPECT_GE(id, 0);
  // Half made and then needed at once: finished, not started again.
  EXPECT_FALSE(e.audio().prepare("music_party", 50000));
  EXPECT_GE(e.audio().clip("music_party"), 0);
  EXPECT_TRUE(e.audio().prepare("music_party", 50000));
  // One clip for each of the two sounds. This also shows that neither clip() nor the last
  // prepare() made a sound again that was already there.
  EXPECT_EQ(device.added, 2);
  e.setAudioDevice(nullptr);
}

// Sounds of scenes left behind are freed, effects as well as tracks; the one playing, one kept, one made
// for the scene on screen and one prepared again for the scene coming stay.
TEST(SynthSteps, IdleSoundsOfEarlierScenesAreFreedAndMadeAgainWhenAskedFor) {
  eng::MixingAudioDevice device;
  eng::Engine e;
  e.setAudioDevice(&device);
  eng::AudioLibrary& lib = e.audio();
  lib.setContentRoot((fs::path(SWEET_SOURCE_DIR) / "content").string());
  // All five are made in the first scene, so they start out equally old; what happens to each of
  // them afterwards decides which stay.
  int idle = lib.clip("music_party"), playing = lib.clip("music_menu"), kept = lib.clip("music_kitchen");
  int effect = lib.clip("pop"), wanted = lib.clip("sparkle");
  lib.keep("music_kitchen");
  device.play(playing, 1, true, true);
  lib.sceneSwitched();
  int fresh = lib.clip("music_minigame");  // made for the scene on screen (which is then entered again)
  lib.sceneSwitched();
  EXPECT_TRUE(lib.prepare("sparkle", 50000));  // the loading screen gets it ready for the next scene
  lib.releaseIdleSounds();
  EXPECT_EQ(lib.clip("music_minigame"), fresh);
  // Seen from here "music_party" and "pop" were last asked for three switches ago, while
  // "music_minigame" and "sparkle" were asked for or prepared only one switch ago.
  lib.sceneSwitched();
  lib.releaseIdleSounds();
  // The survivors are told by their unchanged ids. They are checked before the freed ones, whose
  // lookup below makes clips again.
  EXPECT_EQ(lib.clip("music_menu"), playing);
  EXPECT_EQ(lib.clip("music_kitchen"), kept);
  EXPECT_EQ(lib.clip("music_minigame"), fresh);
  EXPECT_EQ(lib.clip("sparkle"), wanted);
  for (auto [name, before] : {std::pair{"music_party", idle}, std::pair{"pop", effect}}) {
    int again = lib.clip(name);
    EXPECT_GE(again, 0) << name;
    // A sound still held would come back under its old id. The check relies on the device not
    // giving a freed id to the next clip.
    EXPECT_NE(again, before) << name << " was not freed";
  }
  e.setAudioDevice(nullptr);
}

}  // namespace
