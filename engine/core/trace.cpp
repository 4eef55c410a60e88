/*
 * Stamps each event, hands it to the sink and writes it as one flushed JSON line; a failed write
 * is remembered until close() reports it.
 */
#include "engine/core/trace.h"

namespace eng {

Trace& Trace::global() {
  static Trace t;
  return t;
}

bool Trace::open(const std::string& path) {
  close();
  failed_ = false;
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

bool Trace::close() {
  if (!file_) return true;
  // After a failed write the && skips this fclose and the next line does it, so the file closes
  // once.
  bool ok = !failed_ && std::fclose(file_) == 0;
  if (failed_) std::fclose(file_);
  file_ = nullptr;
  return ok;
}

void Trace::write(long long frame, std::string_view event, nlohmann::json fields) {
  if (!enabled()) return;
  if (!fields.is_object()) fields = nlohmann::json::object();
  fields["t"] = t_;
  fields["frame"] = frame;
  fields["event"] = std::string(event);
  if (sink_) sink_(fields);
  if (!file_) return;
  // Invalid UTF-8 in a field becomes U+FFFD; the default handler would throw.
  std::string line = fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  line += '\n';
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) failed_ = true;
}

}  // namespace eng
