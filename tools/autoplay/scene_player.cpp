/*
 * Keeps one process-wide list of scene players, which registrations fill and makeScenePlayer
 * searches.
 */
#include "tools/autoplay/scene_player.h"

#include <utility>
#include <vector>

namespace tools {

namespace {
struct Entry {
  int index = -1;
  std::string type;
  ScenePlayerFactory make;
};
// The list is a local static, built on first use, because registrations at namespace scope in
// other source files may run before this file's own globals exist.
std::vector<Entry>& registry() {
  static std::vector<Entry> r;
  return r;
}
}  // namespace

ScenePlayerRegistration::ScenePlayerRegistration(int sceneBuildIndex, ScenePlayerFactory make) {
  registry().push_back({sceneBuildIndex, {}, std::move(make)});
}

ScenePlayerRegistration::ScenePlayerRegistration(const char* controllerType, ScenePlayerFactory make) {
  registry().push_back({-1, controllerType, std::move(make)});
}

std::unique_ptr<ScenePlayer> makeScenePlayer(int sceneBuildIndex,
                                             const std::function<bool(const std::string&)>& hasType) {
  // Index matches win over type matches; within each pass the earliest registration wins.
  for (const Entry& e : registry())
    if (e.index >= 0 && e.index == sceneBuildIndex) return e.make();
  for (const Entry& e : registry())
    if (!e.type.empty() && hasType(e.type)) return e.make();
  return nullptr;
}

}  // namespace tools
