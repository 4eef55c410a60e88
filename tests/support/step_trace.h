#pragma once
// A scene's steps as the trace shows them, for table-driven scene tests:
//
//   StepTrace trace;                      // collects from here on
//   ...play the scene (the autoplayer)...
//   EXPECT_TRUE(trace.matches({tween("Milk", "position", {0.901, 1.5, 0}, 0.8),
//                              invoke("Controller", "EggBowl1", 3.5), anim("Blender", true),
//                              order("Milk", 4)}));
//
// Rows are matched in order, each after the one before, against the events of the run: the object by
// the end of its path ("Milk" matches "MilkShelf/Milk"), numbers to 1e-4. A row with no match is
// reported with the events of that object, so a changed value shows what the scene did instead.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/trace.h"
#include "tests/support/trace_listener.h"

namespace test {

struct StepRow {
  std::string event;  // tween, invoke, anim, order
  std::string object;
  std::string what;  // the tween's property, the operation, the animator state ("on"/"off" for a switch)
  nlohmann::json value{};
  float seconds = -1;  // the tween's length or the call's delay (-1: none)
  float gap = -1;      // seconds after the row before it, to a frame (-1: any time after)
};

// The row `seconds` after the one before it in the table (to a frame): a sound's place in its step.
inline StepRow after(float seconds, StepRow row) {
  row.gap = seconds;
  return row;
}

inline StepRow tween(std::string object, std::string prop, nlohmann::json to, float seconds) {
  return {"tween", std::move(object), std::move(prop), std::move(to), seconds};
}
inline StepRow invoke(std::string object, std::string method, float delay) {
  return {"invoke", std::move(object), std::move(method), nullptr, delay};
}
inline StepRow anim(std::string object, bool on) { return {"anim", std::move(object), on ? "on" : "off"}; }
inline StepRow state(std::string object, std::string s) { return {"anim", std::move(object), std::move(s)}; }
inline StepRow order(std::string object, int sortingOrder) { return {"order", std::move(object), "", sortingOrder}; }
inline StepRow sprite(std::string object, std::string name) { return {"sprite", std::move(object), std::move(name)}; }
inline StepRow sound(std::string object, std::string action) { return {"sound", std::move(object), std::move(action)}; }
// A sound started, then stopped `after` seconds later (to a frame): a loop and its stop, or a clip and its cut.
inline StepRow sound(std::string object, std::string action, float after) {
  return {"sound", std::move(object), std::move(action), nullptr, after};
}
inline StepRow particles(std::string object, std::string action) {
  return {"particles", std::move(object), std::move(action)};
}
// The device vibrating ("start") and stopping ("stop"; with `after`: that many seconds after its start).
inline StepRow vibration(std::string action, float after = -1) {
  return {"vibration", "", std::move(action), nullptr, after};
}

class StepTrace {
 public:
  StepTrace() : listener_([this](const nlohmann::json& e) { heard(e); }) {}
  StepTrace(const StepTrace&) = delete;
  StepTrace& operator=(const StepTrace&) = delete;

  const std::vector<nlohmann::json>& events() const { return events_; }
  // How many events of a kind an object had ("sound" plays of "ConfettiSound": what == "play").
  int count(const std::string& event, const std::string& object, const std::string& what = {}) const {
    int n = 0;
    for (const auto& e : events_)
      if (e.value("event", "") == event && endsWith(e.value("path", ""), object) &&
          (what.empty() || e.value("action", e.value("sprite", "")) == what))
        ++n;
    return n;
  }

  // The run is over: a vibration still on ends after its last frame.
  void endOfRun() { endVibration(std::numeric_limits<long long>::max()); }
  // Spans of the device's vibration: [start frame, stop frame) each.
  std::vector<std::pair<long long, long long>> vibrations() const {
    std::vector<std::pair<long long, long long>> spans;
    for (const auto& e : events_)
      if (e.value("event", "") == "vibration") {
        if (e.value("action", "") == "start")
          spans.push_back({e.value("frame", 0LL), lastVibrate_ + 1});  // until the last, if no stop follows
        else if (!spans.empty())
          spans.back().second = e.value("frame", 0LL);
      }
    return spans;
  }

  ::testing::AssertionResult matches(const std::vector<StepRow>& rows) const {
    size_t from = 0;
    long long lastFrame = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
      size_t i = from;
      auto inPlace = [&](size_t k) {
        return rows[r].gap < 0 ||
               std::llabs(events_[k].value("frame", 0LL) - lastFrame - std::llround(rows[r].gap * 60)) <= 1;
      };
      while (i < events_.size() && !(match(rows[r], events_[i], i) && inPlace(i))) ++i;
      if (i == events_.size()) {
        std::ostringstream out;
        out << "row " << r << " (" << describe(rows[r]) << ") has no match after event " << from << "; the events of '"
            << rows[r].object << "' were:";
        for (size_t k = 0; k < events_.size(); ++k)
          if (endsWith(events_[k].value("path", ""), rows[r].object)) out << "\n  #" << k << " " << events_[k].dump();
        return ::testing::AssertionFailure() << out.str();
      }
      from = i + 1;
      lastFrame = events_[i].value("frame", 0LL);
    }
    return ::testing::AssertionSuccess();
  }

 private:
  static bool endsWith(const std::string& path, const std::string& tail) {
    if (path == tail) return true;
    return path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0 &&
           path[path.size() - tail.size() - 1] == '/';
  }
  static bool near(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) < 1e-4;
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
      for (size_t i = 0; i < a.size(); ++i)
        if (!near(a[i], b[i])) return false;
      return true;
    }
    return a == b;
  }
  void heard(const nlohmann::json& e) {
    const std::string ev = e.value("event", "");
    const long long f = e.value("frame", 0LL);
    if (ev == "vibrate") {
      // The device is asked every frame an appliance runs: kept as the span's start and stop.
      endVibration(f);
      if (!vibrating_) events_.push_back({{"event", "vibration"}, {"action", "start"}, {"frame", f}, {"path", ""}});
      vibrating_ = true;
      lastVibrate_ = f;
      return;
    }
    if (ev == "tween" || ev == "invoke" || ev == "anim" || ev == "order" || ev == "sprite" || ev == "sound" ||
        ev == "particles") {
      endVibration(f);
      events_.push_back(e);
    }
    if (ev == "tap" || ev == "drag") {
      // What the player began to do (not where: a prop moved elsewhere is the same gesture).
      endVibration(f);
      events_.push_back({{"event", ev}, {"frame", f}, {"path", ""}, {"what", e.value("what", "")}});
    }
  }
  // A frame went by without a vibration: the span ended after the last one.
  void endVibration(long long frame) {
    if (!vibrating_ || frame <= lastVibrate_ + 1) return;
    events_.push_back({{"event", "vibration"}, {"action", "stop"}, {"frame", lastVibrate_ + 1}, {"path", ""}});
    vibrating_ = false;
  }
  // For a row with a length after its start: the frames from the start to the matching stop.
  bool lastsFor(const StepRow& row, size_t start) const {
    const nlohmann::json& e = events_[start];
    const std::string stop = "stop";
    for (size_t k = start + 1; k < events_.size(); ++k) {
      const nlohmann::json& s = events_[k];
      if (s.value("event", "") != row.event || s.value("path", "") != e.value("path", "")) continue;
      if (s.value("action", "") == "play" || s.value("action", "") == "start") return false;  // started again first
      if (s.value("action", "") != stop) continue;
      const long long frames = s.value("frame", 0LL) - e.value("frame", 0LL);
      return std::llabs(frames - std::llround(row.seconds * 60)) <= 1;
    }
    return false;
  }
  bool match(const StepRow& row, const nlohmann::json& e, size_t index) const {
    if (row.event == "vibration" || row.event == "particles" || (row.event == "sound" && row.seconds >= 0)) {
      if (e.value("event", "") != row.event || e.value("action", "") != row.what) return false;
      if (row.event != "vibration" && !endsWith(e.value("path", ""), row.object)) return false;
      return row.seconds < 0 || lastsFor(row, index);
    }
    return match(row, e);
  }
  static bool match(const StepRow& row, const nlohmann::json& e) {
    if (e.value("event", "") != row.event || !endsWith(e.value("path", ""), row.object)) return false;
    if (row.event == "tween")
      return e.value("prop", "") == row.what && near(e["to"], row.value) && near(e["seconds"], row.seconds);
    if (row.event == "invoke") return e.value("method", "") == row.what && near(e["delay"], row.seconds);
    if (row.event == "order") return near(e["order"], row.value);
    if (row.event == "sprite") return e.value("sprite", "") == row.what;
    if (row.event == "sound") return e.value("action", "") == row.what;
    if (e.contains("state")) return e["state"] == row.what;
    return e.contains("on") && (e["on"].get<bool>() ? "on" : "off") == row.what;
  }
  static std::string describe(const StepRow& r) {
    std::string s = r.event + " " + r.object + " " + r.what;
    if (!r.value.is_null()) s += " " + r.value.dump();
    if (r.seconds >= 0) s += " " + std::to_string(r.seconds) + " s";
    if (r.gap >= 0) s += ", " + std::to_string(r.gap) + " s after the row before";
    return s;
  }
  std::vector<nlohmann::json> events_;
  long long lastVibrate_ = -1;  // the last frame that vibrated
  bool vibrating_ = false;      // a span started and not yet seen to end
  TraceListener listener_;
};

}  // namespace test
