#pragma once
// Calls by name. A controller lists its public operations once (name -> member function with no
// argument, an int or a bool); scheduling by name, tap buttons and scene bindings all call through here.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;

enum class ArgKind { None, Int, Bool };

struct MethodArg {
  ArgKind kind = ArgKind::None;
  int value = 0;
  static MethodArg none() { return {}; }
  static MethodArg integer(int v) { return {ArgKind::Int, v}; }
  static MethodArg boolean(bool v) { return {ArgKind::Bool, v ? 1 : 0}; }
};

class MethodTable {
 public:
  struct Entry {
    std::string name;
    ArgKind kind;
    std::function<void(Component&, int)> call;
  };

  template <class C>
  MethodTable& add(std::string name, void (C::*m)()) {
    entries_.push_back({std::move(name), ArgKind::None, [m](Component& c, int) { (static_cast<C&>(c).*m)(); }});
    return *this;
  }
  template <class C>
  MethodTable& add(std::string name, void (C::*m)(int)) {
    entries_.push_back({std::move(name), ArgKind::Int, [m](Component& c, int v) { (static_cast<C&>(c).*m)(v); }});
    return *this;
  }
  template <class C>
  MethodTable& add(std::string name, void (C::*m)(bool)) {
    entries_.push_back({std::move(name), ArgKind::Bool, [m](Component& c, int v) { (static_cast<C&>(c).*m)(v != 0); }});
    return *this;
  }

  // An operation with no argument that forwards to a part of the component (shared parts of controllers).
  MethodTable& addCall(std::string name, std::function<void(Component&)> fn) {
    entries_.push_back({std::move(name), ArgKind::None, [fn = std::move(fn)](Component& c, int) { fn(c); }});
    return *this;
  }

  const Entry* find(std::string_view name, ArgKind kind) const {
    for (auto& e : entries_)
      if (e.name == name && e.kind == kind) return &e;
    return nullptr;
  }
  bool has(std::string_view name) const {
    for (auto& e : entries_)
      if (e.name == name) return true;
    return false;
  }

 private:
  std::vector<Entry> entries_;
};

}  // namespace eng
