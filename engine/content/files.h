#pragma once
// Reading content files. Everything goes through here so that a platform with packed content (the
// browser build) can serve the same paths.
#include <functional>
#include <optional>
#include <string>

namespace eng {

// The text of the file, or nullopt with *error set to "<path>: <problem>". Files over maxBytes are refused,
// and so is anything but a regular file (a FIFO or a device would block or never end).
std::optional<std::string> readTextFile(const std::string& path, std::string* error = nullptr,
                                        size_t maxBytes = 8u << 20);

// The same from the file system itself, whatever reader is set (the font, which is not content).
std::optional<std::string> readRegularFile(const std::string& path, std::string* error, size_t maxBytes);

// A platform may replace how files are read (nullptr restores plain files).
using FileReader = std::function<std::optional<std::string>(const std::string& path, std::string* error)>;
void setFileReader(FileReader reader);

}  // namespace eng
