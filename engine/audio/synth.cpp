#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>

#include "engine/audio/loudness.h"
#include "engine/audio/synth_def.h"
#include "engine/content/assets.h"

namespace eng {

float PcmBuffer::seconds() const {
  if (sampleRate <= 0 || channels <= 0) return 0.f;
  return float(double(samples.size()) / channels / sampleRate);
}

namespace {

using namespace synth;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kSr = kSampleRate;

// Small, fast and the same on every machine (std distributions are not).
struct Rng {
  std::uint64_t state;
  explicit Rng(std::uint64_t seed) : state(seed) {}
  // SplitMix64: the state advances by a fixed odd step and the output is a scrambled copy of it,
  // so neighbouring seeds still give very different streams.
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The top 53 bits fill a double's precision exactly; the divisor is 2^53, so 1.0 is not reached.
  double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double signedUnit() { return unit() * 2 - 1; }
};

// Mixes in the layer or voice, the repeat or note, and the chord tone, so that two instances do
// not share the same noise.
std::uint64_t seedFor(std::uint32_t seed, std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  Rng r(seed);
  return r.next() ^ (a * 0xD6E8FEB86659FD93ull) ^ (b * 0xA0761D6478BD642Full) ^ (c * 0xE7037ED1A0B428DBull);
}

// Smooths the saw's jump over one sample on either side of the wrap, which reduces aliasing. `t`
// is the phase and `dt` its step per sample. The result is -1 at t = 0 and nears 1 as t nears 1,
// so the saw passes through 0 there instead of leaping from 1 to -1.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double oscillator(Wave w, double phase, double dt) {
  switch (w) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle: {
      double p = phase + 0.25;
      p -= std::floor(p);
      return 1 - 4 * std::fabs(p - 0.5);
    }
    case Wave::Square:
      return std::tanh(4 * std::sin(kTwoPi * phase)) / std::tanh(4.0);  // rounded edges
    case Wave::Saw:
      return 2 * phase - 1 - polyBlep(phase, dt);
  }
  return 0;
}

double lowpassCoefficient(double hz) { return 1 - std::exp(-kTwoPi * std::min(hz, kSr * 0.45) / kSr); }

// Level of an envelope held for `hold` seconds, `t` seconds after its start.
struct EnvelopeShape {
  // heldLevel has to stay the last member: its initializer calls held(), which reads attack, decay
  // and sustain.
  double attack, decay, sustain, release, hold, heldLevel;
  EnvelopeShape(const Envelope& e, double holdSeconds)
      : attack(std::max(e.attack, 0.001)),  // at least 1 ms so nothing clicks
        decay(e.decay),
        sustain(e.sustain),
        release(std::max(e.release, 0.002)),
        hold(holdSeconds),
        heldLevel(held(holdSeconds)) {}
  // A linear rise to 1, then a squared fall to `sustain`: halfway through a decay to 0 the level
  // is 0.25.
  double held(double t) const {
    if (t < attack) return t / attack;
    t -= attack;
    if (t < decay) {
      double u = 1 - t / decay;
      return sustain + (1 - sustain) * u * u;
    }
    return sustain;
  }
  // The release starts from the level reached at `hold`, so a note let go during its attack fades
  // from there without a jump.
  double at(double t) const {
    if (t < hold) return held(t);
    double u = 1 - (t - hold) / release;
    return u > 0 ? heldLevel * u * u : 0;
  }
  double length() const { return hold + release; }
};

struct NoiseGen {
  NoiseColor color;
  Rng rng;
  double b[7] = {0, 0, 0, 0, 0, 0, 0};
  double next() {
    double w = rng.signedUnit();
    switch (color) {
      case NoiseColor::White:
        return w;
      case NoiseColor::Pink: {  // Paul Kellet's filter: -3 dB per octave
        b[0] = 0.99886 * b[0] + w * 0.0555179;
        b[1] = 0.99332 * b[1] + w * 0.0750759;
        b[2] = 0.96900 * b[2] + w * 0.1538520;
        b[3] = 0.86650 * b[3] + w * 0.3104856;
        b[4] = 0.55000 * b[4] + w * 0.5329522;
        b[5] = -0.7616 * b[5] - w * 0.0168980;
        double p = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362;
        b[6] = w * 0.115926;
        return p * 0.2;
      }
      case NoiseColor::Brown:
        b[0] = (b[0] + 0.02 * w) / 1.02;
        return b[0] * 3.5;
    }
    return w;
  }
};

// Where rendered samples go: cut at the end, or (music) wrapped round to the loop's start.
struct Target {
  std::vector<float>& data;
  bool wrap;
};

// Adds one played instance of a source: a layer repeat or a note of a chord.
void addInstance(const Source& s, double freq, double hold, double gain, std::uint64_t seed, Target out,
                 std::size_t at) {
  const std::size_t size = out.data.size();
  if (size == 0 || gain <= 0 || (!out.wrap && at >= size)) return;
  const EnvelopeShape env(s.envelope, hold);
  std::size_t n = std::size_t(std::ceil(env.length() * kSr));
  if (!out.wrap) n = std::min(n, size - at);
  std::size_t index = at % size;

  NoiseGen noise{s.color, Rng(seed)};
  Rng crackleRng(seed ^ 0x5DEECE66Dull);
  const double crackleChance = s.density / kSr, crackleFade = std::exp(-1.0 / (s.grain * kSr));
  double crackle = 0;

  const double bendTime = s.bendTime > 0 ? s.bendTime : std::max(hold, 1e-3);
  const bool glides = s.bend != 0 || s.vibrato.depth > 0;
  double phase = 0, lp1 = 0, lp2 = 0, hpState = 0, lpA = s.lowpass > 0 ? lowpassCoefficient(s.lowpass) : 1;
  const double hpA = s.highpass > 0 ? lowpassCoefficient(s.highpass) : 0;

  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / kSr;
    double x;
    if (s.noise) {
      x = noise.next();
      if (s.density > 0) {  // sparse crackles instead of a steady hiss
        crackle *= crackleFade;
        if (crackleRng.unit() < crackleChance) crackle = std::max(crackle, 0.3 + 0.7 * crackleRng.unit());
        x *= crackle;
      }
    } else {
      double f = freq;
      if (glides) {
        double semis = s.bend * std::min(t / bendTime, 1.0);
        if (s.vibrato.depth > 0 && t > s.vibrato.delay) {
          double since = t - s.vibrato.delay;
          semis += s.vibrato.depth * std::min(since / 0.15, 1.0) * std::sin(kTwoPi * s.vibrato.rate * since);
        }
        f *= std::exp2(semis / 12);
      }
      f = std::clamp(f, 1.0, 20000.0);
      x = oscillator(s.wave, phase, f / kSr);
      phase += f / kSr;
      phase -= std::floor(phase);
    }
    if (s.lowpass > 0) {
      if (s.lowpassEnd > 0 && (i & 15) == 0)
        lpA =
            lowpassCoefficient(s.lowpass * std::pow(s.lowpassEnd / s.lowpass, std::min(t / std::max(hold, 1e-3), 1.0)));
      lp1 += lpA * (x - lp1);
      lp2 += lpA * (lp1 - lp2);
      x = lp2;
    }
    if (s.highpass > 0) {
      hpState += hpA * (x - hpState);
      x -= hpState;
    }
    double level = env.at(t) * gain;
    if (s.tremolo.depth > 0 && t >= s.tremolo.delay)
      level *= 1 - s.tremolo.depth * 0.5 * (1 - std::cos(kTwoPi * s.tremolo.rate * (t - s.tremolo.delay)));
    out.data[index] += float(x * level);
    if (++index == size) index = 0;
  }
}

// One played instance of a source, in the order the sound is built: rendering them one by one (in steps)
// gives exactly the samples of rendering them all at once.
struct Instance {
  const Source* source;
  double freq, hold, gain;
  std::uint64_t seed;
  std::size_t at;
  std::size_t length;  // samples it renders
};

std::size_t instanceLength(const Source& s, double hold) {
  return std::size_t(std::ceil(EnvelopeShape(s.envelope, hold).length() * kSr));
}

void listEffect(const SoundDef& def, std::vector<Instance>& out) {
  for (std::size_t li = 0; li < def.layers.size(); ++li) {
    const Layer& l = def.layers[li];
    for (int k = 0; k < l.repeatCount; ++k) {
      double start = l.start + k * l.repeatEvery;
      out.push_back({&l.source, l.freq * std::exp2(k * l.repeatPitch / 12), l.hold,
                     l.source.gain * std::pow(l.repeatGain, k), seedFor(def.seed, li, std::uint64_t(k), 0),
                     std::size_t(std::llround(start * kSr)), instanceLength(l.source, l.hold)});
    }
  }
}

void listMusic(const SoundDef& def, std::vector<Instance>& out) {
  const double beatSamples = 60.0 / def.tempo * kSr;
  for (std::size_t vi = 0; vi < def.voices.size(); ++vi) {
    const Voice& v = def.voices[vi];
    double beat = 0;
    std::uint64_t noteIndex = 0;
    for (int rep = 0; rep < v.repeats; ++rep)
      for (const Note& n : v.notes) {
        const std::size_t at = std::size_t(std::llround(beat * beatSamples)) % def.samples;
        const double hold = v.gate * n.beats * 60.0 / def.tempo;
        for (std::size_t c = 0; c < n.freqs.size(); ++c)
          out.push_back({&v.source, n.freqs[c], hold, v.source.gain * n.volume,
                         seedFor(def.seed, 1000 + vi, noteIndex, c), at, instanceLength(v.source, hold)});
        beat += n.beats;
        ++noteIndex;
      }
  }
}

void finishEffect(const SoundDef& def, std::vector<float>& mix) {
  if (def.loop) {
    // The tail past the loop's end fades out over its start, so the loop point is seamless.
    const std::size_t n = def.samples, fade = def.crossfadeSamples;
    for (std::size_t i = 0; i < fade; ++i) {
      double w = double(i) / fade;
      mix[i] = float(mix[i] * w + mix[n + i] * (1 - w));
    }
    mix.resize(n);
  } else {
    // A layer cut by "duration" must not end in a click.
    const std::size_t fade = std::min<std::size_t>(mix.size(), kSampleRate / 500);
    for (std::size_t i = 0; i < fade; ++i) mix[mix.size() - 1 - i] *= float(double(i) / fade);
  }
}

// A loop is continuous all the way round, but its first sample is wherever the seam fell, so
// starting it would click. Turning it to begin at a zero crossing just before the seam keeps
// it seamless and its length exact; a music loop's downbeat then comes at most 20 ms in.
void startAtZeroCrossing(std::vector<float>& loop) {
  // With at most half the loop searched, k - 1 below stays a valid index.
  const std::size_t n = loop.size(), window = std::min<std::size_t>(n / 2, kSampleRate / 50);
  std::size_t best = 0;
  double bestStep = 1e30;
  for (std::size_t k = n - window; k < n && n > 1; ++k) {
    float a = loop[k - 1], b = loop[k];
    if ((a <= 0 && b >= 0) || (a >= 0 && b <= 0)) {
      // The smaller the two samples around a crossing, the quieter the start. If no crossing is
      // found, best stays 0 and the loop is left as it is.
      double step = std::fabs(a) + std::fabs(b);
      if (step < bestStep) bestStep = step, best = k;
    }
  }
  if (best > 0) std::rotate(loop.begin(), loop.begin() + std::ptrdiff_t(best), loop.end());
}

// Smooth above 0.9 so a full-scale peak rounds off instead of clipping hard.
double softClip(double x) {
  const double knee = 0.9, a = std::fabs(x);
  if (a <= knee) return x;
  // The slope at the knee is 1, so the two parts join smoothly; an input of 1 gives 0.9 + 0.1 *
  // tanh(1), about 0.976.
  double y = knee + (1 - knee) * std::tanh((a - knee) / (1 - knee));
  return x < 0 ? -y : y;
}

// Every sound is levelled to what the ear hears (loudness.h), not to its loudest sample: effects to one
// loudness, music 9 dB under them (the definitions' `level`). `peak` caps the loudest sample, so a sound
// whose burst is sharp ends up a little softer rather than harsh. A music loop is megabytes of samples,
// so the levelling too is done a part per step: the loudest sample, the level, then the samples.
struct Levelling {
  enum Stage { Loudest, Level, Convert, Done } stage = Loudest;
  std::size_t pos = 0;
  double loudest = 0, scale = 0;
  std::optional<LevelMeter> meter;
  PcmBuffer pcm;

  // Goes on for about `budget` samples read (less what it read); true once the samples are made.
  bool step(const std::vector<float>& mix, double peak, double level, std::size_t& budget) {
    const std::size_t n = mix.size();
    while (stage != Done && budget > 0) {
      std::size_t end = std::min(n, pos + budget);
      budget -= end - pos;
      if (stage == Loudest) {
        for (std::size_t i = pos; i < end; ++i) loudest = std::max(loudest, double(std::fabs(mix[i])));
      } else if (stage == Level) {
        meter->feed(end);
      } else {
        for (std::size_t i = pos; i < end; ++i) {
          double y = softClip(mix[i] * scale) * 32767.0;
          pcm.samples[i] = int16_t(std::clamp(std::lround(y), -32767l, 32767l));
        }
      }
      pos = end;
      if (pos < n) continue;
      pos = 0;
      if (stage == Loudest) {
        stage = loudest > 1e-12 ? Level : Convert;
        if (stage == Level) meter.emplace(mix.data(), n, kSampleRate);
      } else if (stage == Level) {
        double l = meter->level();
        scale = l > -119 ? std::pow(10.0, (level - l) / 20) : peak / loudest;
        scale = std::min(scale, peak / loudest);
        stage = Convert;
      } else {
        stage = Done;
      }
      if (stage == Convert) {
        pcm.sampleRate = kSampleRate;
        pcm.channels = 1;
        pcm.samples.resize(n);
      }
    }
    return stage == Done;
  }
};

std::string place(const std::string& where) { return where.empty() ? "(top level)" : where; }

void setError(std::string* error, std::string_view sourceName, const std::string& where, const std::string& problem) {
  if (error) *error = std::string(sourceName) + ": " + where + ": " + problem;
}

}  // namespace

struct SoundSynthesis::Work {
  SoundDef def;
  std::vector<float> mix;
  std::vector<Instance> instances;
  std::size_t next = 0;
  bool finished = false;  // the notes are in and the sound's ends are shaped
  Levelling levelling;
};

namespace {
// A sample read while levelling costs about an eighth of a sample of synthesis.
constexpr std::size_t kLevellingPerWork = 8;
}  // namespace

SoundSynthesis::SoundSynthesis(const nlohmann::json& def, std::string_view sourceName) : name_(sourceName) {
  try {
    std::string where, problem;
    auto parsed = synth::readSoundDef(def, &where, &problem);
    if (!parsed) {
      setError(&error_, sourceName, place(where), problem);
      return;
    }
    work_ = std::make_unique<Work>();
    work_->def = std::move(*parsed);
    const SoundDef& d = work_->def;
    work_->mix.assign(d.music ? d.samples : d.samples + d.crossfadeSamples, 0.f);
    d.music ? listMusic(d, work_->instances) : listEffect(d, work_->instances);
  } catch (const std::bad_alloc&) {
    work_.reset();
    setError(&error_, sourceName, "(top level)", "out of memory while synthesizing");
  } catch (const std::exception& e) {
    work_.reset();
    setError(&error_, sourceName, "(top level)", std::string("cannot synthesize: ") + e.what());
  }
}

SoundSynthesis::~SoundSynthesis() = default;

bool SoundSynthesis::step(std::size_t workSamples) {
  lastWork_ = 0;
  if (!work_) return true;
  try {
    Work& w = *work_;
    const bool music = w.def.music;
    std::size_t done = 0;
    for (; w.next < w.instances.size() && done < workSamples; ++w.next) {
      const Instance& in = w.instances[w.next];
      addInstance(*in.source, in.freq, in.hold, in.gain, in.seed, Target{w.mix, music}, in.at);
      done += in.length;
    }
    lastWork_ = done;
    if (w.next < w.instances.size() || (done > 0 && done >= workSamples)) return false;
    std::size_t left = std::max<std::size_t>(workSamples - std::min(workSamples, done), 1);
    std::size_t budget = left > SIZE_MAX / kLevellingPerWork ? SIZE_MAX : left * kLevellingPerWork;
    if (!w.finished) {
      if (!music) finishEffect(w.def, w.mix);
      if (music || w.def.loop) startAtZeroCrossing(w.mix);
      w.finished = true;
      budget -= std::min(budget, w.mix.size());
    }
    std::size_t before = budget;
    bool levelled = w.levelling.step(w.mix, w.def.peak, w.def.level, budget);
    lastWork_ += (before - std::min(before, budget)) / kLevellingPerWork;
    if (!levelled) return false;
    result_ = std::move(w.levelling.pcm);
  } catch (const std::bad_alloc&) {
    setError(&error_, name_, "(top level)", "out of memory while synthesizing");
  } catch (const std::exception& e) {
    setError(&error_, name_, "(top level)", std::string("cannot synthesize: ") + e.what());
  }
  work_.reset();
  return true;
}

std::optional<PcmBuffer> SoundSynthesis::take() {
  auto out = std::move(result_);
  result_.reset();
  return out;
}

std::optional<PcmBuffer> synthesizeSound(const nlohmann::json& def, std::string_view sourceName, std::string* error) {
  SoundSynthesis job(def, sourceName);
  while (!job.step(~std::size_t{0})) {
  }
  if (!job.error().empty() && error) *error = job.error();
  return job.take();
}

std::optional<PcmBuffer> synthesizeSoundText(std::string_view jsonText, std::string_view sourceName,
                                             std::string* error) {
  if (jsonText.size() > synth::kMaxTextBytes) {
    setError(
        error, sourceName, "(top level)",
        "the text is " + std::to_string(jsonText.size()) + " bytes, at most " + std::to_string(synth::kMaxTextBytes));
    return std::nullopt;
  }
  // Read as every content file is, so a bad one is told the same way: file, line and column, problem.
  nlohmann::json def;
  std::string problem;
  bool read = false;
  try {
    read = parseJsonText(std::string(jsonText), std::string(sourceName), def, &problem);
  } catch (const std::bad_alloc&) {
    problem = std::string(sourceName) + ": (top level): out of memory while reading";
  }
  if (read) return synthesizeSound(def, sourceName, error);
  // The message may quote a damaged byte; keep the log readable.
  for (char& ch : problem)
    if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7f) ch = '?';
  if (error) *error = problem;
  return std::nullopt;
}

}  // namespace eng
