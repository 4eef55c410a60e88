#pragma once
// A JSON-lines trace of a run: one object per line with the time on the frame clock, the frame number and
// an event name, e.g.
//   {"t":2.0,"frame":120,"event":"scene","index":3,"name":"CakeBaking"}
//   {"t":5.0,"frame":300,"event":"tap","x":640,"y":360}
// Off until opened; writes are flushed so a crash keeps what came before.
#include <cstdio>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class Trace {
 public:
  static Trace& global();
  bool open(const std::string& path);
  // False when a line could not be written (a full disk) or the file could not be closed.
  bool close();
  bool enabled() const { return file_ != nullptr; }
  // Seconds since the process started on the frame clock (headless: frames / 60, paused frames included);
  // the run loop sets it every frame.
  void setTime(double t, long long frame) {
    t_ = t;
    frame_ = frame;
  }
  double time() const { return t_; }
  // Adds "t", "frame" and "event" to the fields and writes the line.
  void write(long long frame, std::string_view event, nlohmann::json fields = nlohmann::json::object());
  // The same at the frame last set (for code that does not know the engine, such as the preference store).
  void event(std::string_view name, nlohmann::json fields = nlohmann::json::object()) {
    if (file_) write(frame_, name, std::move(fields));
  }
  ~Trace() { close(); }

 private:
  FILE* file_ = nullptr;
  bool failed_ = false;
  double t_ = 0;
  long long frame_ = 0;
};

}  // namespace eng
