/*
 * Turns a JSON sound definition into a checked SoundDef: hold times in seconds, pitches in Hz,
 * glides in semitones and lengths in samples. readSoundDef() reads the common settings and hands
 * on to readEffect() or readMusic(), which read their layers or voices through Obj, a view that
 * checks ranges and knows its JSON place. The readers share one Faults: a bad value is noted there
 * and a fallback returned, so callers must look at `failed` before they use a result. Limits on
 * counts and on seconds of rendering are checked here, before a sample is made.
 */
#include "engine/audio/synth_def.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace eng::synth {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxLayers = 64;
constexpr std::size_t kMaxVoices = 16;
constexpr std::size_t kMaxNotes = 4096;
constexpr std::size_t kMaxChord = 8;
constexpr int kMaxRepeats = 256;
// Above zero, so the beats of a voice never add up to 0 and readMusic() can divide by them.
constexpr double kMinBeats = 1.0 / 64;

std::string fmt(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Escapes the key as JSON Pointer does, so a slash inside a key is not read as a level: "a/b"
// becomes "a~1b", and "~" becomes "~0".
std::string child(const std::string& path, std::string_view key) {
  std::string out = path + "/";
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string child(const std::string& path, std::size_t index) { return path + "/" + std::to_string(index); }

// Keeps the first fault found; later reads return their fallbacks so parsing can simply run on.
struct Faults {
  bool failed = false;
  std::string where, problem;
  void fail(const std::string& at, std::string what) {
    // A later fault may only follow from the fallback given for the first, so it must not replace
    // it.
    if (failed) return;
    failed = true;
    where = at;
    problem = std::move(what);
  }
};

// Returns a value within lo..hi, or the fallback. The fallback itself is not checked, and callers
// use that: 0 or -1 outside the range means "not given".
double checkNumber(Faults& f, const json& v, const std::string& where, double fallback, double lo, double hi) {
  const std::string range = "a number from " + fmt(lo) + " to " + fmt(hi);
  if (!v.is_number()) {
    f.fail(where, "must be " + range);
    return fallback;
  }
  double d = v.get<double>();
  // NaN compares false with both limits and would pass without the finite test; a json value built
  // in code can hold one.
  if (!std::isfinite(d) || d < lo || d > hi) {
    f.fail(where, "is " + fmt(d) + ", must be " + range);
    return fallback;
  }
  return d;
}

using Keys = std::vector<std::string_view>;

bool listed(const Keys& keys, std::string_view key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

// A checked view of one JSON object at a JSON place.
class Obj {
 public:
  // Keeps references to the faults and the JSON, so both must outlive the view. When the value is
  // no object the view still works: has() and get() answer as if every key were missing.
  Obj(Faults& f, const json& j, std::string path) : f_(f), j_(j), path_(std::move(path)) {
    if (!j_.is_object()) f_.fail(path_, "must be an object { ... }");
  }

  const std::string& path() const { return path_; }
  std::string at(std::string_view key) const { return child(path_, key); }
  bool has(const char* key) const { return j_.is_object() && j_.contains(key); }
  // The pointer leads into the JSON itself and is null for a missing key; nothing is copied.
  const json* get(const char* key) const {
    if (!j_.is_object()) return nullptr;
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }

  // Every key must be in one of the lists; keys of the other kind of source get a clearer message.
  void allow(const Keys& common, const Keys& mine = {}, const Keys& toneOnly = {}, const Keys& noiseOnly = {},
             bool isNoise = false) const {
    if (!j_.is_object()) return;
    for (auto it = j_.begin(); it != j_.end(); ++it) {
      const std::string& k = it.key();
      // A "comment" key passes in every object checked here, whatever its value.
      if (k == "comment" || listed(common, k) || listed(mine, k)) continue;
      if (listed(toneOnly, k) && !isNoise) continue;
      if (listed(noiseOnly, k) && isNoise) continue;
      if (listed(toneOnly, k))
        f_.fail(at(k), "only tones (\"wave\") have this setting");
      else if (listed(noiseOnly, k))
        f_.fail(at(k), "only noise has this setting");
      else
        f_.fail(at(k), "unknown setting");
      return;
    }
  }

  double number(const char* key, double fallback, double lo, double hi) const {
    const json* v = get(key);
    if (!v) return fallback;
    return checkNumber(f_, *v, at(key), fallback, lo, hi);
  }

  // A missing key is a fault, and `lo` comes back so that the caller's arithmetic still has a
  // value in range.
  double required(const char* key, double lo, double hi) const {
    if (!get(key)) {
      f_.fail(at(key), "missing (a number from " + fmt(lo) + " to " + fmt(hi) + ")");
      return lo;
    }
    return number(key, lo, lo, hi);
  }

  long long integer(const char* key, long long fallback, long long lo, long long hi) const {
    const json* v = get(key);
    if (!v) return fallback;
    // Going through double loses nothing: the largest limit used, 4294967295 for the seed, is far
    // below 2^53. A value written as 2.0 counts as whole, 2.5 does not.
    double d = checkNumber(f_, *v, at(key), double(fallback), double(lo), double(hi));
    if (d != std::floor(d)) {
      f_.fail(at(key), "must be a whole number");
      return fallback;
    }
    return static_cast<long long>(d);
  }

  bool boolean(const char* key, bool fallback) const {
    const json* v = get(key);
    if (!v) return fallback;
    if (!v->is_boolean()) {
      f_.fail(at(key), "must be true or false");
      return fallback;
    }
    return v->get<bool>();
  }

  // Index of the value within `choices`, or -1 when the key is missing or the value is not one of them.
  int choice(const char* key, const Keys& choices) const {
    const json* v = get(key);
    // A missing key is no fault here; a caller that needs it must report that itself, as
    // readSoundDef() does for "type".
    if (!v) return -1;
    std::string list;
    for (auto c : choices) list += (list.empty() ? "" : ", ") + std::string(c);
    if (v->is_string()) {
      const std::string& s = v->get_ref<const std::string&>();
      int i = 0;
      for (auto c : choices) {
        if (c == s) return i;
        ++i;
      }
    }
    f_.fail(at(key), "must be one of " + list);
    return -1;
  }

 private:
  Faults& f_;
  const json& j_;
  std::string path_;
};

const Keys kSourceKeys = {"gain", "envelope", "tremolo", "lowpass", "lowpassEnd", "highpass"};
// "freq", "note" and "freqEnd" are listed for every tone, though only layers may use them;
// readMusic() refuses them before it calls allow().
const Keys kToneKeys = {"wave", "vibrato", "bend", "bendTime", "freq", "note", "freqEnd"};
const Keys kNoiseKeys = {"noise", "density", "grain"};
const Keys kLayerKeys = {"start", "length", "repeat"};
const Keys kVoiceKeys = {"notes", "gate"};

// Without the key the Wobble keeps its defaults; with it, rate and depth must both be given.
Wobble readWobble(Faults& f, const Obj& o, const char* key, double maxRate, double maxDepth) {
  Wobble w;
  const json* v = o.get(key);
  if (!v) return w;
  Obj x(f, *v, o.at(key));
  x.allow({"rate", "depth", "delay"});
  w.rate = x.required("rate", 0, maxRate);
  w.depth = x.required("depth", 0, maxDepth);
  w.delay = x.number("delay", 0, 0, kMaxSeconds);
  return w;
}

// The settings shared by layers and voices; `isNoise` has been decided by the caller.
Source readSource(Faults& f, const Obj& o, bool isNoise) {
  Source s;
  s.noise = isNoise;
  if (isNoise) {
    // sourceKind() has found the key already, so -1 means a wrong name. That is a fault by now,
    // and the white noise it falls to is never rendered.
    int c = o.choice("noise", {"white", "pink", "brown"});
    s.color = c == 1 ? NoiseColor::Pink : c == 2 ? NoiseColor::Brown : NoiseColor::White;
    s.density = o.number("density", 0, 1, 5000);
    s.grain = o.number("grain", 0.004, 0.0005, 0.1);
  } else {
    int w = o.choice("wave", {"sine", "triangle", "square", "saw"});
    s.wave = w == 1 ? Wave::Triangle : w == 2 ? Wave::Square : w == 3 ? Wave::Saw : Wave::Sine;
    // Vibrato depth is in semitones, so 12 swings an octave each way. Tremolo depth below is a
    // share of the level, and 1 dips to silence.
    s.vibrato = readWobble(f, o, "vibrato", 50, 12);
    s.bend = o.number("bend", 0, -48, 48);
    s.bendTime = o.number("bendTime", 0, 0, kMaxSeconds);
  }
  s.gain = o.number("gain", 1, 0, 10);
  s.tremolo = readWobble(f, o, "tremolo", 200, 1);
  // Square and saw always pass a gentle low-pass so they never sound harsh.
  double defaultLowpass = (!isNoise && s.wave == Wave::Saw) ? 4000 : (!isNoise && s.wave == Wave::Square) ? 5000 : 0;
  // 0 means no filter, but only as a default: a written value starts at 20. A saw is therefore
  // opened up with a high "lowpass" such as 20000, not with 0.
  s.lowpass = o.number("lowpass", defaultLowpass, 20, 20000);
  // The renderer glides only where a low-pass is on, so a lone "lowpassEnd" on a sine would do
  // nothing, and on a saw it would start from a default the definition does not show.
  if (o.has("lowpassEnd") && !o.has("lowpass")) f.fail(o.at("lowpassEnd"), "needs \"lowpass\" to glide from");
  s.lowpassEnd = o.number("lowpassEnd", 0, 20, 20000);
  s.highpass = o.number("highpass", 0, 20, 20000);
  if (const json* e = o.get("envelope")) {
    Obj env(f, *e, o.at("envelope"));
    env.allow({"attack", "decay", "sustain", "release"});
    // Each setting left out keeps the value the Envelope was made with, which is why the fields
    // serve as their own fallbacks.
    s.envelope.attack = env.number("attack", s.envelope.attack, 0, 10);
    s.envelope.decay = env.number("decay", s.envelope.decay, 0, 10);
    s.envelope.sustain = env.number("sustain", s.envelope.sustain, 0, 1);
    s.envelope.release = env.number("release", s.envelope.release, 0, 10);
  }
  return s;
}

// Decides tone or noise from the keys; false (with a fault) when that is unclear.
bool sourceKind(Faults& f, const Obj& o, bool* isNoise) {
  bool tone = o.has("wave"), noise = o.has("noise");
  // Equal means both keys or neither, and `tone` then tells which of the two to report.
  if (tone == noise) {
    f.fail(o.path(), tone ? "has both \"wave\" and \"noise\"; give one" : "needs \"wave\" (a tone) or \"noise\"");
    return false;
  }
  *isNoise = noise;
  return true;
}

// The kind is settled first, because both the allowed keys and the settings read depend on it. The
// layer's hold may still be -1 on return, for readEffect() to fill in.
void readLayer(Faults& f, const Obj& o, bool loop, SoundDef& def) {
  bool isNoise = false;
  if (!sourceKind(f, o, &isNoise)) return;
  o.allow(kSourceKeys, kLayerKeys, kToneKeys, kNoiseKeys, isNoise);
  if (f.failed) return;
  Layer l;
  l.source = readSource(f, o, isNoise);
  if (!isNoise) {
    // True when both are given and when neither is.
    if (o.has("freq") == o.has("note")) {
      f.fail(o.path(), "needs either \"freq\" (Hz) or \"note\" (like \"A4\")");
      return;
    }
    if (o.has("note")) {
      const json* n = o.get("note");
      // get_ref throws on a value of another type, so the string test has to come first.
      auto hz = n->is_string() ? noteFrequency(n->get_ref<const std::string&>()) : std::nullopt;
      if (!hz) f.fail(o.at("note"), "must be a note name like C5, F#4 or Bb3");
      // After a bad name 440 keeps the division by l.freq below finite.
      l.freq = hz.value_or(440);
    } else {
      l.freq = o.number("freq", 440, 20, 20000);
    }
    if (o.has("freqEnd") && o.has("bend")) f.fail(o.at("freqEnd"), "give either \"freqEnd\" or \"bend\", not both");
    // The glide becomes a bend in semitones: from 440 to 880 Hz is 12, from 440 to 220 Hz is -12.
    // The limit of 48 on "bend" does not apply here; 20 to 20000 Hz is about 120.
    if (o.has("freqEnd")) l.source.bend = 12 * std::log2(o.number("freqEnd", l.freq, 20, 20000) / l.freq);
  }
  l.start = o.number("start", 0, 0, kMaxSeconds);
  const Envelope& e = l.source.envelope;
  // Without a length a layer rings through its attack and decay (or, in a loop, to the loop's end).
  l.hold = o.number("length", -1, 0.001, kMaxSeconds);
  // A hold of -1 stands for no "length". In a loop it stays so until readEffect() knows the
  // duration and cross-fade. The floor of 0.001 serves an envelope whose attack and decay are both
  // 0.
  if (l.hold < 0 && !loop) l.hold = std::max(0.001, e.attack + e.decay);
  if (const json* r = o.get("repeat")) {
    Obj rep(f, *r, o.at("repeat"));
    rep.allow({"count", "every", "gain", "pitch"});
    l.repeatCount = int(rep.integer("count", 1, 1, kMaxRepeats));
    l.repeatEvery = rep.required("every", 0.001, kMaxSeconds);
    // Gain and pitch build up from repeat to repeat: a gain of 0.5 plays at 1, 0.5, 0.25, and a
    // pitch of 2 at 0, 2, 4 semitones.
    l.repeatGain = rep.number("gain", 1, 0, 1);
    l.repeatPitch = rep.number("pitch", 0, -24, 24);
  }
  def.layers.push_back(l);
}

void readEffect(Faults& f, const Obj& top, SoundDef& def) {
  top.allow({"type", "peak", "level", "seed", "layers", "duration", "loop", "crossfade"});
  def.loop = top.boolean("loop", false);
  // 0 means no duration was given, as a written one is at least 0.01; the length then comes from
  // the layers. A loop has to state it.
  double duration =
      def.loop ? top.required("duration", 0.05, kMaxSeconds) : top.number("duration", 0, 0.01, kMaxSeconds);
  double crossfade = top.number("crossfade", 0.1, 0.005, 1);
  // The default counts too: a loop of 0.15 s must give its own cross-fade, since 0.1 is more than
  // 0.075.
  if (def.loop && crossfade > duration / 2) f.fail(top.at("crossfade"), "must be at most half the duration");
  if (!def.loop && top.has("crossfade")) f.fail(top.at("crossfade"), "only loops (\"loop\": true) cross-fade");
  const json* layers = top.get("layers");
  if (!layers) return f.fail(top.at("layers"), "missing (a list of layers)");
  if (!layers->is_array() || layers->empty() || layers->size() > kMaxLayers)
    return f.fail(top.at("layers"), "must be a list of 1 to " + std::to_string(kMaxLayers) + " layers");
  for (std::size_t i = 0; i < layers->size() && !f.failed; ++i) {
    Obj o(f, (*layers)[i], child(top.at("layers"), i));
    if (!f.failed) readLayer(f, o, def.loop, def);
  }
  if (f.failed) return;

  // Length: as given, or until the last layer has faded out.
  double total = 0;
  for (std::size_t i = 0; i < def.layers.size(); ++i) {
    Layer& l = def.layers[i];
    // It must sound through the tail that is blended over the loop's start, not just to the
    // duration: with 2 s, a cross-fade of 0.1 and a start at 0.5 it holds 1.6 s. A layer that
    // starts after the end gets the minimum.
    if (l.hold < 0) l.hold = std::max(0.001, duration + crossfade - l.start);  // a loop's steady layer
    // The end of the last repeat: 3 repeats every 0.5 s from 0, held 0.2 with a release of 0.1,
    // end at 1.3 s.
    double end = l.start + (l.repeatCount - 1) * l.repeatEvery + l.hold + l.source.envelope.release;
    // With a duration given, a layer that runs longer is cut instead of refused.
    if (duration == 0 && end > kMaxSeconds)
      return f.fail(child(top.at("layers"), i),
                    "ends at " + fmt(end) + " s; a sound lasts at most " + fmt(kMaxSeconds) + " s");
    total = std::max(total, end);
  }
  if (duration > 0) total = duration;
  def.samples = std::max<std::size_t>(1, std::size_t(std::llround(total * kSampleRate)));
  def.crossfadeSamples = def.loop ? std::size_t(std::llround(crossfade * kSampleRate)) : 0;

  // Work: every repeat of every layer, cut at the end of the sound.
  double rendered = 0, limit = double(def.samples + def.crossfadeSamples) / kSampleRate;
  for (const Layer& l : def.layers)
    for (int k = 0; k < l.repeatCount; ++k) {
      double s = l.start + k * l.repeatEvery;
      // A repeat costs only what fits: held and released over 0.5 s from 0.8 in a 1 s sound, it
      // adds 0.2. One that starts after the end adds nothing.
      if (s < limit) rendered += std::min(limit, s + l.hold + l.source.envelope.release) - s;
    }
  if (rendered > kMaxRenderSeconds)
    f.fail(top.at("layers"),
           "need " + fmt(rendered) + " s of rendering in all, at most " + fmt(kMaxRenderSeconds) + " s");
}

// One entry of "notes": ["C5", beats] or ["C5+E5", beats, volume]; noise voices use "x" for a hit.
void readNote(Faults& f, const json& j, const std::string& where, bool isNoise, Note& n) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3)
    return f.fail(where, "must be [name, beats] or [name, beats, volume]");
  n.beats = checkNumber(f, j[1], child(where, 1), 1, kMinBeats, 64);
  if (j.size() == 3) n.volume = checkNumber(f, j[2], child(where, 2), 1, 0, 1);
  if (!j[0].is_string()) return f.fail(child(where, 0), "must be a note name (like \"C5\") or \"rest\"");
  const std::string& name = j[0].get_ref<const std::string&>();
  // A rest has no pitches, so nothing is rendered for it, but its beats still move the voice on.
  if (name == "rest") return;
  if (isNoise) {
    if (name != "x") f.fail(child(where, 0), "noise voices play \"x\" (a hit) or \"rest\"");
    // One entry makes one rendered hit; noise does not use the frequency, so 0 will do.
    n.freqs = {0};
    return;
  }
  std::size_t from = 0;
  // `<=` gives an empty last part its turn: after "C5+" the search starts at the very end, finds
  // no note and fails, as an empty name does. "C5" alone moves `from` past the end and stops.
  while (from <= name.size() && !f.failed) {
    std::size_t plus = std::min(name.find('+', from), name.size());
    auto hz = noteFrequency(std::string_view(name).substr(from, plus - from));
    if (!hz) return f.fail(child(where, 0), "\"" + name + "\" is not a note name like C5, F#4, Bb3, C4+E4+G4 or rest");
    n.freqs.push_back(*hz);
    from = plus + 1;
  }
  if (n.freqs.size() > kMaxChord)
    f.fail(child(where, 0), "a chord has at most " + std::to_string(kMaxChord) + " notes");
}

void readMusic(Faults& f, const Obj& top, SoundDef& def) {
  top.allow({"type", "peak", "level", "seed", "tempo", "beatsPerBar", "bars", "voices"});
  def.tempo = top.required("tempo", 30, 300);
  long long perBar = top.integer("beatsPerBar", 4, 1, 12);
  long long bars = top.integer("bars", 1, 1, 256);
  if (!top.has("bars")) f.fail(top.at("bars"), "missing (the loop's length in bars)");
  // A bad tempo or bar count must stop here, as every length below is worked out from them.
  if (f.failed) return;
  const double loopBeats = double(bars * perBar);
  const double beatSeconds = 60.0 / def.tempo;
  if (loopBeats * beatSeconds > kMaxSeconds)
    return f.fail(top.at("bars"),
                  "the loop lasts " + fmt(loopBeats * beatSeconds) + " s, at most " + fmt(kMaxSeconds) + " s");
  // Whole bars in samples: the loop restarts exactly on a downbeat.
  def.samples = std::size_t(std::llround(loopBeats * beatSeconds * kSampleRate));

  const json* voices = top.get("voices");
  if (!voices) return f.fail(top.at("voices"), "missing (a list of voices)");
  if (!voices->is_array() || voices->empty() || voices->size() > kMaxVoices)
    return f.fail(top.at("voices"), "must be a list of 1 to " + std::to_string(kMaxVoices) + " voices");
  double rendered = 0;
  for (std::size_t i = 0; i < voices->size() && !f.failed; ++i) {
    Obj o(f, (*voices)[i], child(top.at("voices"), i));
    if (f.failed) return;
    bool isNoise = false;
    if (!sourceKind(f, o, &isNoise)) return;
    // Has to come before allow(), which would let these keys through for a tone.
    for (const char* k : {"freq", "note", "freqEnd"})
      if (o.has(k)) f.fail(o.at(k), "a voice takes its pitches from \"notes\"");
    o.allow(kSourceKeys, kVoiceKeys, kToneKeys, kNoiseKeys, isNoise);
    if (f.failed) return;
    Voice v;
    v.source = readSource(f, o, isNoise);
    // The share of a note's beats it is held for, before its release: at tempo 120 one beat with
    // 0.9 holds 0.45 s.
    v.gate = o.number("gate", 0.9, 0.05, 1);
    const json* notes = o.get("notes");
    if (!notes) return f.fail(o.at("notes"), "missing (a list of [name, beats])");
    if (!notes->is_array() || notes->empty() || notes->size() > kMaxNotes)
      return f.fail(o.at("notes"), "must be a list of 1 to " + std::to_string(kMaxNotes) + " notes");
    double beats = 0, noteSeconds = 0;
    for (std::size_t k = 0; k < notes->size() && !f.failed; ++k) {
      Note n;
      readNote(f, (*notes)[k], child(o.at("notes"), k), isNoise, n);
      beats += n.beats;
      // A chord costs as much as its notes one by one, and a rest nothing. Nothing is cut at the
      // loop's end, because music wraps round to the start.
      noteSeconds += double(n.freqs.size()) * (v.gate * n.beats * beatSeconds + v.source.envelope.release);
      v.notes.push_back(std::move(n));
    }
    if (f.failed) return;
    double reps = loopBeats / beats;
    // The tolerance allows for rounding in sums of beats such as thirds. In a loop of 16 beats,
    // notes of 4 beats repeat 4 times; notes of 5 would need 3.2 and are refused.
    if (reps < 1 - 1e-9 || std::fabs(reps - std::round(reps)) > 1e-6)
      return f.fail(o.at("notes"), "add up to " + fmt(beats) +
                                       " beats, which must fit a whole number of times into the loop's " +
                                       fmt(loopBeats) + " beats");
    v.repeats = int(std::round(reps));
    rendered += v.repeats * noteSeconds;
    def.voices.push_back(std::move(v));
  }
  // The limit holds for all voices together, so it is tested after the last one.
  if (!f.failed && rendered > kMaxRenderSeconds)
    f.fail(top.at("voices"),
           "need " + fmt(rendered) + " s of rendering in all, at most " + fmt(kMaxRenderSeconds) + " s");
}

}  // namespace

std::optional<double> noteFrequency(std::string_view name) {
  // Semitones above the C of the same octave. A and B are the highest because octave numbers
  // change at C.
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semis = kSemitone[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#')
    ++semis, ++i;
  else if (name[i] == 'b')
    --semis, ++i;
  // Exactly one digit must be left after the letter and its sharp or flat. The length is tested
  // first, so "C#" is refused before a character past its end is read.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return std::nullopt;
  // A4 gives 12 * 5 + 9 = 69, hence 440 Hz; C4 gives 60, about 261.6 Hz. Cb4 comes to 59, the same
  // as B3.
  int midi = 12 * (name[i] - '0' + 1) + semis;
  return 440.0 * std::exp2((midi - 69) / 12.0);
}

std::optional<SoundDef> readSoundDef(const json& def, std::string* where, std::string* problem) {
  Faults f;
  SoundDef out;
  // The top has an empty path, so its keys read "/type"; a fault in the top itself leaves `where`
  // empty.
  Obj top(f, def, "");
  if (!f.failed) {
    int type = top.choice("type", {"effect", "music"});
    if (!top.has("type")) f.fail(top.at("type"), "missing (\"effect\" or \"music\")");
    out.music = type == 1;
    out.peak = top.number("peak", out.music ? 0.5 : 0.8, 0.01, 1);
    out.level = top.number("level", out.music ? -26 : -17, -60, -3);
    out.seed = std::uint32_t(top.integer("seed", 1, 0, std::numeric_limits<std::uint32_t>::max()));
    // The rest is read only when the common settings are good, since an unknown type would
    // otherwise be read as an effect.
    if (!f.failed) out.music ? readMusic(f, top, out) : readEffect(f, top, out);
  }
  // A half-filled definition is never handed out: after any fault the caller gets only the place
  // and the problem.
  if (f.failed) {
    if (where) *where = f.where;
    if (problem) *problem = f.problem;
    return std::nullopt;
  }
  return out;
}

}  // namespace eng::synth
