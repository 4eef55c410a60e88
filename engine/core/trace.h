#pragma once
// A JSON-lines trace of a run: one object per line with the frame number and an event name, e.g.
//   {"frame":120,"event":"scene","index":3,"name":"CakeBaking"}
//   {"frame":300,"event":"tap","x":640,"y":360}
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
  void close();
  bool enabled() const { return file_ != nullptr; }
  // Adds "frame" and "event" to the fields and writes the line.
  void write(long long frame, std::string_view event, nlohmann::json fields = nlohmann::json::object());
  ~Trace() { close(); }

 private:
  FILE* file_ = nullptr;
};

}  // namespace eng
