#pragma once
// Reading content files. Everything goes through here so that a platform with packed content (the
// browser build) can serve the same paths.
#include <functional>
#include <optional>
#include <string>

namespace eng {

// The text of the file, or nullopt with *error set to "<path>: <problem>". Files over maxBytes are refused.
std::optional<std::string> readTextFile(const std::string& path, std::string* error = nullptr,
                                        size_t maxBytes = 8u << 20);

// A platform may replace how files are read (nullptr restores plain files).
using FileReader = std::function<std::optional<std::string>(const std::string& path, std::string* error)>;
void setFileReader(FileReader reader);

}  // namespace eng
