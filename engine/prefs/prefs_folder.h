#pragma once
// The folder that holds stored preferences (and other small files beside them), described in plain words
// when it cannot serve: a path naming a file is said to be one, not reported as "File exists".
#include <string>

namespace eng {

// What keeps `dir` from being a usable folder, as the end of a sentence about it ("is a file, not a folder",
// "does not exist", "cannot be made: /a/b on its way is a file, not a folder"); empty when it is a folder.
std::string folderProblem(const std::string& dir);

// Makes `dir` and the folders on its way; empty when it is a folder now, otherwise what is wrong, as above.
std::string makeFolder(const std::string& dir);

}  // namespace eng
