#pragma once
// The game's sound as a listener hears it, for a test over a whole run: the real mix (the game's own
// mixer run offline on the frame clock), and beside it, by the same mixer, what a measurement needs
// apart: the game's music as heard, the same music voices at full volume (the music's level is the one
// over the other, whatever the tune does), and the sound effects alone (a start or a stop heard from
// silence).
//
// Measured as it is mixed, window by window, so a ten-minute story keeps no samples.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/mixing_audio_device.h"

namespace test {

// Finds sounds that start or stop with no ramp: a millisecond of silence (under -60 dBFS) followed
// within the next millisecond by a sample at -20 dBFS or more, or the same backwards, where a voice
// starts, stops, ends or changes its volume. A ramp of the mixer's length reaches at most a sixth of
// its level in its first millisecond. (A sharp attack inside a clip, a tick or a crack, is the sound
// as made, not a start.)
class ClickFinder {
 public:
  // A voice starts (or grows louder), or stops (or grows quieter) at this sample: a click of that kind
  // within two milliseconds of it is its own.
  void voiceStarts(long long sample) { starts_.push_back(sample); }
  void voiceStops(long long sample) { stops_.push_back(sample); }

  static constexpr int kWindow = 44;   // 1 ms at 44.1 kHz
  static constexpr int kSilence = 33;  // -60 dBFS
  static constexpr int kLoud = 3277;   // -20 dBFS

  void feed(const int16_t* s, int n, long long first, double rate) {
    for (int i = 0; i < n; ++i) {
      const int a = std::abs(static_cast<int>(s[i]));
      const long long at = first + i;
      if (onsetLeft_ > 0) {
        --onsetLeft_;
        if (a >= kLoud) {
          if (near(starts_, at)) hard.push_back({at / rate, "starts"});
          onsetLeft_ = 0;
        }
      }
      if (a < kSilence) {
        if (++quiet_ == kWindow && recentLoud_ > 0 && near(stops_, at - kWindow)) hard.push_back({at / rate, "stops"});
      } else {
        if (quiet_ >= kWindow) onsetLeft_ = kWindow;
        quiet_ = 0;
      }
      // Samples since the last loud one, counted down: loud within the millisecond before the quiet.
      if (a >= kLoud)
        recentLoud_ = 2 * kWindow;
      else if (recentLoud_ > 0)
        --recentLoud_;
    }
  }
  struct Click {
    double seconds;
    const char* what;
  };
  std::vector<Click> hard;

 private:
  static bool near(const std::vector<long long>& events, long long at) {
    for (auto it = events.rbegin(); it != events.rend() && *it > at - 4 * kWindow; ++it)
      if (*it <= at + kWindow && *it >= at - 2 * kWindow) return true;
    return false;
  }
  int quiet_ = kWindow;  // the run begins in silence
  int onsetLeft_ = 0, recentLoud_ = 0;
  std::vector<long long> starts_, stops_;
};

class StoryMix : public eng::AudioDevice {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kWindowSamples = kRate / 10;  // the music's level, a tenth of a second at a time

  // What the game is showing while a window is heard (set by the test before each frame).
  struct Moment {
    int scene = -1;
    bool ad = false;  // a full-screen advertisement covers the game
    bool operator==(const Moment&) const = default;
  };
  struct Window {
    double seconds;  // where it starts in the run
    Moment moment;
    bool steady;         // the same moment all through
    std::string tune;    // the game's music playing (the last one started), or ""
    double heard, full;  // the music's RMS as heard and at full volume
  };

  explicit StoryMix(std::set<std::string> musicClips)
      : music_(std::move(musicClips)), heard_(kRate, 1, 32), full_(kRate, 1, 32), effects_(kRate, 1, 64) {}

  eng::MixingAudioDevice& real() { return real_; }
  void setMoment(Moment m) { moment_ = m; }
  // Every window heard to its end.
  std::vector<Window> windows() const {
    std::vector<Window> w = windows_;
    if (inWindow_ != 0) w.pop_back();
    return w;
  }
  // The sounds started in the second before a moment, latest last ("pop, tick"), to name a click.
  std::string startedBefore(double seconds) const {
    std::string s;
    for (const auto& [at, name] : started_)
      if (at <= seconds && at > seconds - 1) s += (s.empty() ? "" : ", ") + name;
    return s;
  }
  // Effects or music starting or stopping with no ramp, heard apart from each other.
  const ClickFinder& effectClicks() const { return effectClicks_; }
  const ClickFinder& musicClicks() const { return musicClicks_; }

  int addClip(const std::string& name, const eng::PcmBuffer& pcm) override {
    int id = real_.addClip(name, pcm);
    if (id < 0) return id;
    for (eng::Mixer* m : {&heard_, &full_, &effects_}) m->addClip(eng::MixingAudioDevice::monoAt(pcm, kRate));
    if (static_cast<size_t>(id) >= names_.size()) names_.resize(static_cast<size_t>(id) + 1);
    names_[static_cast<size_t>(id)] = name;
    return id;
  }
  int play(int clip, float volume, bool loop, bool ignoresPause) override {
    int v = real_.play(clip, volume, loop, ignoresPause);
    if (v < 0) return v;
    Stem& s = stems_[v];
    s.music = music_.count(names_[static_cast<size_t>(clip)]) > 0;
    if (s.music) {
      s.heard = heard_.play(clip, volume, loop, ignoresPause);
      s.full = full_.play(clip, 1, loop, ignoresPause);
      tune_ = names_[static_cast<size_t>(clip)];
    } else {
      s.heard = effects_.play(clip, volume, loop, ignoresPause);
    }
    started_.push_back({static_cast<double>(mixed_) / kRate, names_[static_cast<size_t>(clip)]});
    ClickFinder& f = s.music ? musicClicks_ : effectClicks_;
    f.voiceStarts(mixed_);
    if (!loop) ends_.push_back({mixed_ + static_cast<long long>(effects_.clipSeconds(clip) * kRate), &f});
    return v;
  }
  void stop(int voice) override {
    real_.stop(voice);
    forEach(
        voice, [](eng::Mixer& m, int v) { m.stop(v); }, true, false, true);
  }
  void release(int voice) override {
    real_.release(voice);
    forEach(
        voice, [](eng::Mixer& m, int v) { m.release(v); }, true, false, true);
  }
  void setVolume(int voice, float volume) override {
    real_.setVolume(voice, volume);
    forEach(
        voice, [volume](eng::Mixer& m, int v) { m.setVolume(v, volume); }, false, true, true);
  }
  bool isPlaying(int voice) const override { return real_.isPlaying(voice); }
  void setListenerPause(bool paused) override {
    real_.setListenerPause(paused);
    for (eng::Mixer* m : {&heard_, &full_, &effects_}) m->setPaused(paused);
    for (ClickFinder* f : {&effectClicks_, &musicClicks_}) {
      f->voiceStarts(mixed_);
      f->voiceStops(mixed_);
    }
  }
  bool listenerPaused() const override { return real_.listenerPaused(); }
  bool dropClip(int clip) override {
    if (!real_.dropClip(clip)) return false;
    for (eng::Mixer* m : {&heard_, &full_, &effects_}) m->dropClip(clip);
    return true;
  }

  void advance(double realSeconds) override {
    if (!(realSeconds > 0)) return;
    carry_ += realSeconds * kRate;
    const int n = static_cast<int>(carry_);
    carry_ -= n;
    real_.advance(static_cast<double>(n) / kRate);
    a_.resize(static_cast<size_t>(n));
    b_.resize(static_cast<size_t>(n));
    c_.resize(static_cast<size_t>(n));
    heard_.mix(a_.data(), n);
    full_.mix(b_.data(), n);
    effects_.mix(c_.data(), n);
    // One-shots ending by themselves within this stretch.
    for (auto& [end, finder] : ends_)
      if (end >= mixed_ && end < mixed_ + n) finder->voiceStops(end);
    ends_.erase(std::remove_if(ends_.begin(), ends_.end(), [&](const auto& e) { return e.first < mixed_ + n; }),
                ends_.end());
    effectClicks_.feed(c_.data(), n, mixed_, kRate);
    musicClicks_.feed(a_.data(), n, mixed_, kRate);
    for (int i = 0; i < n; ++i) {
      if (inWindow_ == 0) windows_.push_back({static_cast<double>(mixed_ + i) / kRate, moment_, true, tune_, 0, 0});
      Window& w = windows_.back();
      w.steady = w.steady && w.moment == moment_ && w.tune == tune_;
      w.heard += static_cast<double>(a_[static_cast<size_t>(i)]) * a_[static_cast<size_t>(i)];
      w.full += static_cast<double>(b_[static_cast<size_t>(i)]) * b_[static_cast<size_t>(i)];
      if (++inWindow_ == kWindowSamples) {
        w.heard = std::sqrt(w.heard / kWindowSamples);
        w.full = std::sqrt(w.full / kWindowSamples);
        inWindow_ = 0;
      }
    }
    mixed_ += n;
  }

 private:
  struct Stem {
    bool music = false;
    int heard = -1, full = -1;
  };
  template <class F>
  void forEach(int voice, F f, bool withFull, bool starts, bool stops) {
    auto it = stems_.find(voice);
    if (it == stems_.end()) return;
    Stem& s = it->second;
    ClickFinder& finder = s.music ? musicClicks_ : effectClicks_;
    if (starts) finder.voiceStarts(mixed_);
    if (stops) finder.voiceStops(mixed_);
    f(s.music ? heard_ : effects_, s.heard);
    if (s.music && withFull) f(full_, s.full);
  }

  std::set<std::string> music_;
  eng::MixingAudioDevice real_;
  eng::Mixer heard_, full_, effects_;
  std::vector<std::string> names_;
  std::map<int, Stem> stems_;
  std::string tune_;
  Moment moment_;
  std::vector<Window> windows_;
  std::vector<std::pair<double, std::string>> started_;
  std::vector<std::pair<long long, ClickFinder*>> ends_;
  ClickFinder effectClicks_, musicClicks_;
  std::vector<int16_t> a_, b_, c_;
  double carry_ = 0;
  long long mixed_ = 0;
  int inWindow_ = 0;
};

}  // namespace test
