/*
 * Lets a test read back the order in which the engine called its components. Recorders append
 * lines to one shared journal while the frame helper drives the engine, and the test then counts
 * entries or compares the whole list. Since all recorders share the journal, distinct names are
 * what tells them apart.
 */
#pragma once
// Small components that record what the engine did to them.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace test {

// Being static inside an inline function, it is one list for the whole test program; entries stay
// until a caller clears it.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Writes "<name>.<event>" into the journal for every lifecycle call and pointer event.
class Recorder : public eng::Component {
 public:
  std::string name;
  explicit Recorder(std::string n = "r") : name(std::move(n)) {}
  void awake() override { journal().push_back(name + ".awake"); }
  void start() override { journal().push_back(name + ".start"); }
  void update(float) override { journal().push_back(name + ".update"); }
  void onEnable() override { journal().push_back(name + ".enable"); }
  void onDisable() override { journal().push_back(name + ".disable"); }
  void onDestroy() override { journal().push_back(name + ".destroy"); }
  void onPointerDown(const eng::PointerEvent&) override { journal().push_back(name + ".down"); }
  void onPointerDrag(const eng::PointerEvent&) override { journal().push_back(name + ".drag"); }
  void onPointerUp(const eng::PointerEvent&) override { journal().push_back(name + ".up"); }
  const char* typeName() const override { return "Recorder"; }

  int calls = 0;
  int lastArg = -1;
  void Ping() {
    ++calls;
    journal().push_back(name + ".Ping");
  }
  // Leaves no journal entry, unlike Ping.
  void Take(int v) {
    ++calls;
    lastArg = v;
  }
  const eng::MethodTable* methods() const override {
    // Built on the first call and shared by all recorders.
    static eng::MethodTable t = [] {
      eng::MethodTable m;
      m.add("Ping", &Recorder::Ping).add("Take", &Recorder::Take);
      return m;
    }();
    return &t;
  }
};

inline int count(const std::string& entry) {
  int n = 0;
  for (auto& e : journal()) n += e == entry ? 1 : 0;
  return n;
}

inline void frames(eng::Engine& e, int n, double dt = 1.0 / 60) {
  for (int i = 0; i < n; ++i) e.frame(dt);
}

}  // namespace test
