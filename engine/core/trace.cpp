#include "engine/core/trace.h"

namespace eng {

Trace& Trace::global() {
  static Trace t;
  return t;
}

bool Trace::open(const std::string& path) {
  close();
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void Trace::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void Trace::write(long long frame, std::string_view event, nlohmann::json fields) {
  if (!enabled()) return;
  if (!fields.is_object()) fields = nlohmann::json::object();
  fields["t"] = t_;
  fields["frame"] = frame;
  fields["event"] = std::string(event);
  if (sink_) sink_(fields);
  if (!file_) return;
  std::string line = fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

}  // namespace eng
