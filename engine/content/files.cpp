/*
 * Reads a whole file into a string in chunks, or passes the request to a replacement reader when
 * one is set.
 */
#include "engine/content/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {
FileReader g_reader;
}

void setFileReader(FileReader r) { g_reader = std::move(r); }

std::optional<std::string> readTextFile(const std::string& path, std::string* error, size_t maxBytes) {
  // A replacement takes over completely and is not given maxBytes.
  if (g_reader) return g_reader(path, error);
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return fail(std::strerror(errno));
  std::string out;
  char buf[16384];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    out.append(buf, n);
    // Checked per chunk, so an oversized file is given up early.
    if (out.size() > maxBytes) {
      std::fclose(f);
      return fail("file is larger than " + std::to_string(maxBytes) + " bytes");
    }
  }
  // The error flag must be read before fclose ends the stream.
  bool bad = std::ferror(f);
  std::fclose(f);
  if (bad) return fail("read error");
  return out;
}

}  // namespace eng
