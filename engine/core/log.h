#pragma once
// The engine log: information and error lines, delivered to every sink.
// Tests add a sink to read what was written; the game adds the console and the trace.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  static int addSink(Sink sink);
  static void removeSink(int id);
  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  static void write(LogLevel level, std::string_view text);
  // Writes to stderr as well as the sinks (off in tests that only read sinks).
  static void setConsole(bool on);
};

// Collects log lines for as long as it lives; tests read `lines`.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<Line> lines;
  int count(LogLevel level) const;
  bool contains(std::string_view fragment) const;
  int countContaining(std::string_view fragment) const;

 private:
  int id_;
};

}  // namespace eng
