/*
 * Sends each log line to stderr, when the console is on, and then to the sinks in the order they
 * were added. The sinks and the console switch sit in one process-wide registry, built on first
 * use. LogCapture is a sink bound to an object's lifetime: its constructor registers it and its
 * destructor takes it out again.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <utility>

namespace eng {
namespace {
struct Registry {
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  bool console = true;
};
Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

int Log::addSink(Sink sink) {
  auto& r = registry();
  // Ids count up from 1 and are not handed out twice, so removing an id that is already gone does
  // nothing.
  r.sinks.emplace_back(r.nextId, std::move(sink));
  return r.nextId++;
}

void Log::removeSink(int id) {
  auto& s = registry().sinks;
  for (auto it = s.begin(); it != s.end(); ++it)
    if (it->first == id) {
      s.erase(it);
      return;
    }
}

void Log::setConsole(bool on) { registry().console = on; }

void Log::write(LogLevel level, std::string_view text) {
  auto& r = registry();
  if (r.console)
    std::fprintf(stderr, "[%s] %.*s\n", level == LogLevel::Error ? "error" : "info", static_cast<int>(text.size()),
                 text.data());
  // Copy the list: a sink may add or remove sinks while it runs.
  auto sinks = r.sinks;
  for (auto& [id, sink] : sinks) sink(level, text);
}

LogCapture::LogCapture() {
  id_ = Log::addSink([this](LogLevel l, std::string_view t) { lines.push_back({l, std::string(t)}); });
}
LogCapture::~LogCapture() { Log::removeSink(id_); }

int LogCapture::count(LogLevel level) const {
  int n = 0;
  for (auto& l : lines) n += l.level == level;
  return n;
}
bool LogCapture::contains(std::string_view f) const { return countContaining(f) > 0; }
int LogCapture::countContaining(std::string_view f) const {
  int n = 0;
  for (auto& l : lines) n += l.text.find(f) != std::string::npos;
  return n;
}

}  // namespace eng
