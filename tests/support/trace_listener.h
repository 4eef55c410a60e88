#pragma once
// Test code listening to the game's trace, several at once: the trace has one sink, shared here among
// every listener alive (a step table and a watch for a stuck story in the same run).
#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/trace.h"

namespace test {

class TraceListener {
 public:
  explicit TraceListener(std::function<void(const nlohmann::json&)> fn) : fn_(std::move(fn)) {
    all().push_back(this);
    eng::Trace::global().setSink([](const nlohmann::json& e) {
      for (TraceListener* l : all()) l->fn_(e);
    });
  }
  ~TraceListener() {
    auto& a = all();
    a.erase(std::remove(a.begin(), a.end(), this), a.end());
    if (a.empty()) eng::Trace::global().setSink(nullptr);
  }
  TraceListener(const TraceListener&) = delete;
  TraceListener& operator=(const TraceListener&) = delete;

 private:
  static std::vector<TraceListener*>& all() {
    static std::vector<TraceListener*> listeners;
    return listeners;
  }
  std::function<void(const nlohmann::json&)> fn_;
};

}  // namespace test
