/*
 * Loads a whole file into a string, or gives back nullopt and a message when it cannot.
 * readTextFile hands the path to the reader in g_reader if one is set and otherwise calls
 * readRegularFile, which opens the file, checks its kind and size, and only then reads it to the
 * end.
 */
#include "engine/content/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {
FileReader g_reader;
}

void setFileReader(FileReader r) { g_reader = std::move(r); }

std::optional<std::string> readRegularFile(const std::string& path, std::string* error, size_t maxBytes) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  // O_NONBLOCK: a FIFO or a device put in place of a content file must not hang the game in open() or
  // read(); only regular files are read at all.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat st {};
  // Asked of the open descriptor, not the path, so the answers are about the very file read below,
  // even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    // Saved before close, which may change errno.
    int e = errno;
    ::close(fd);
    return fail(std::string("cannot inspect it: ") + std::strerror(e));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file");
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return fail("file is larger than " + std::to_string(maxBytes) + " bytes");
  }
  std::string out;
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal interrupted the call before any data came, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int e = errno;
      ::close(fd);
      return fail(std::string("read error: ") + std::strerror(e));
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > maxBytes) {  // grown while it was read
      ::close(fd);
      return fail("file is larger than " + std::to_string(maxBytes) + " bytes");
    }
  }
  ::close(fd);
  return out;
}

std::optional<std::string> readTextFile(const std::string& path, std::string* error, size_t maxBytes) {
  if (g_reader) return g_reader(path, error);
  return readRegularFile(path, error, maxBytes);
}

}  // namespace eng
