#include "engine/audio/loudness.h"

#include <algorithm>
#include <cmath>

namespace eng {

LevelMeter::LevelMeter(const float* x, std::size_t n, int rate) : x_(x), n_(n) {
  auto length = [&](double seconds) {
    return std::min(n, std::max<std::size_t>(1, static_cast<std::size_t>(seconds * std::max(rate, 0))));
  };
  long_.w = length(0.4);
  short_.w = length(0.05);
}

void LevelMeter::feed(std::size_t upTo) {
  upTo = std::min(upTo, n_);
  for (Window* win : {&long_, &short_}) {
    const std::size_t w = win->w;
    double sum = win->sum, best = win->best;
    for (std::size_t i = next_; i < upTo; ++i) {
      sum += double(x_[i]) * x_[i];
      if (i >= w) sum -= double(x_[i - w]) * x_[i - w];
      if (i + 1 >= w) best = std::max(best, sum);
    }
    win->sum = sum, win->best = best;
  }
  next_ = std::max(next_, upTo);
}

double LevelMeter::Window::db() const {
  double rms = std::sqrt(std::max(best, 0.0) / static_cast<double>(w));
  return rms > 1e-6 ? 20 * std::log10(rms) : -120;
}

// A sustained sound is heard over 400 ms; a click or a sparse tick by its burst, which a long window
// would average away (less 4 dB: a burst sounds softer than a held sound of its level).
double LevelMeter::level() const {
  if (n_ == 0) return -120;
  return std::max(long_.db(), short_.db() - 4);
}

Loudness measureLoudness(const float* x, std::size_t n, int rate) {
  Loudness out;
  if (n == 0 || rate <= 0) return out;
  for (std::size_t i = 0; i < n; ++i) out.peak = std::max(out.peak, double(std::fabs(x[i])));
  LevelMeter meter(x, n, rate);
  meter.feed(n);
  out.level = meter.level();
  // Brightness: the energy a 4 kHz high-pass (second order, Butterworth) lets through.
  const double pi = 3.14159265358979323846;
  double k = std::tan(pi * 4000.0 / rate), q = std::sqrt(0.5);
  double norm = 1 / (1 + k / q + k * k);
  double a0 = norm, a1 = -2 * norm, a2 = norm, b1 = 2 * (k * k - 1) * norm, b2 = (1 - k / q + k * k) * norm;
  double z1 = 0, z2 = 0, high = 0, all = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double in = x[i];
    double y = in * a0 + z1;
    z1 = in * a1 + z2 - b1 * y;
    z2 = in * a2 - b2 * y;
    high += y * y;
    all += in * in;
  }
  out.brightness = all > 0 ? std::min(1.0, high / all) : 0;
  return out;
}

Loudness measureLoudness(const std::vector<int16_t>& s, int rate) {
  std::vector<float> f(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) f[i] = s[i] / 32768.0f;
  return measureLoudness(f.data(), f.size(), rate);
}

}  // namespace eng
