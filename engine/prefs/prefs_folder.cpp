/*
 * Describes in words why a path cannot serve as a folder, and makes folders on request. makeFolder
 * tries the creation first and then asks folderProblem what is really there, so the state on disk
 * decides the answer and the library's error code only adds detail.
 */
#include "engine/prefs/prefs_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace eng {
namespace {

// A lone "/" is kept, so the root never turns into an empty path.
std::string withoutTrailingSlashes(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace

std::string folderProblem(const std::string& path) {
  std::string dir = withoutTrailingSlashes(path);
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "";
    return S_ISREG(st.st_mode) ? "is a file, not a folder" : "is not a folder";
  }
  // Saved at once, because the stat calls in the loop below may overwrite errno.
  int e = errno;
  if (e == ENOTDIR) {
    // Some folder on the way is not one: name it.
    for (size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1)) {
      // For "/a/b/c" this tries "/a" and then "/a/b"; the search starts at 1 so the leading slash
      // gives no empty part.
      std::string part = dir.substr(0, slash);
      if (::stat(part.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        return "cannot be made: " + part + " on its way is " +
               (S_ISREG(st.st_mode) ? "a file, not a folder" : "not a folder");
    }
  }
  if (e == ENOENT || e == ENOTDIR) return "does not exist";
  return "cannot be reached (" + std::generic_category().message(e) + ")";
}

std::string makeFolder(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(withoutTrailingSlashes(dir), ec);
  std::string problem = folderProblem(dir);
  // Any other problem already names its cause; only plain absence needs the creation error added.
  if (problem.empty() || problem != "does not exist") return problem;
  return "cannot be made (" + (ec ? ec.message() : std::string("it is not there afterwards")) + ")";
}

}  // namespace eng
