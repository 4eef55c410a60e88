#pragma once
// A JSON-lines trace of a run: one object per line with the time on the frame clock, the frame number and
// an event name, e.g.
//   {"t":2.0,"frame":120,"event":"scene","index":3,"name":"CakeBaking"}
//   {"t":5.0,"frame":300,"event":"tap","x":640,"y":360}
// Off until opened; writes are flushed so a crash keeps what came before. Besides the game's outward
// events (scene, tap, drag, sound, vibrate, ad, pref, link, log) the trace shows every step of a scene
// with its values:
//   {"event":"tween","path":"Milk","prop":"position","to":[0.9,1.5,0],"seconds":0.8}
//   {"event":"invoke","path":"Controller","method":"EggBowl1","delay":3.5}
//   {"event":"anim","path":"Blender","on":true}          {"event":"anim","path":"Door","state":"Open"}
//   {"event":"order","path":"MilkShelf/Milk","order":16}
//   {"event":"sound","action":"play","path":"Sounds/MilkSound","clip":"pour_liquid","loop":false}
//   {"event":"particles","action":"play","path":"MilkStream","preset":"pour_milk"}
// A sink (tests) receives every event as well, with or without a file.
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

class Trace {
 public:
  static Trace& global();
  bool open(const std::string& path);
  // False when a line could not be written (a full disk) or the file could not be closed.
  bool close();
  bool enabled() const { return file_ != nullptr || sink_ != nullptr; }
  // Receives each event (with "t", "frame" and "event" filled in); empty: none.
  void setSink(std::function<void(const nlohmann::json&)> sink) { sink_ = std::move(sink); }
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
    if (enabled()) write(frame_, name, std::move(fields));
  }
  ~Trace() { close(); }

 private:
  FILE* file_ = nullptr;
  std::function<void(const nlohmann::json&)> sink_;
  bool failed_ = false;
  double t_ = 0;
  long long frame_ = 0;
};

}  // namespace eng
