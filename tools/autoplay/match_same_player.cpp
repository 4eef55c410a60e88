#include "tools/autoplay/match_same_player.h"

#include <map>
#include <string>
#include <vector>

#include "engine/components/ui_elements.h"
#include "engine/core/engine.h"
#include "minigames/match_same/minigame_matching.h"
#include "minigames/match_same/object_click.h"

namespace tools {

namespace {
struct Tappable {
  eng::SceneObject* object;
  eng::Vec2 px;
};
}  // namespace

eng::SceneObject* MatchSamePlayer::nextTap(const Reach& reach, eng::Random& random, bool clumsy, eng::Vec2& px) {
  game::MinigameMatching* game = game::MinigameMatching::instance;
  eng::SceneObject* panel = game ? game->mainParentPanel.get() : nullptr;
  if (!panel || game->counter >= 4) return nullptr;

  // The laid-out objects a press would reach now, by kind.
  std::map<std::string, std::vector<Tappable>> byTag;
  for (eng::ObjectRef r : panel->children()) {
    eng::SceneObject* o = r.get();
    auto* button = o ? o->get<eng::Button>() : nullptr;
    if (!button || !button->effective() || !o->get<game::ObjectClick>()) continue;
    eng::Vec2 at;
    if (reach(*o, at)) byTag[o->tag()].push_back({o, at});
  }
  if (byTag.empty()) return nullptr;

  auto pickFrom = [&](const std::vector<Tappable>& list) {
    const Tappable& t = list[static_cast<size_t>(random.range(0, static_cast<int>(list.size())))];
    px = t.px;
    return t.object;
  };
  eng::SceneObject* first = game->counter > 0 ? game->lowerBarObjects[0].get() : nullptr;
  if (first) {
    // Clumsy, the fourth is now and then another kind.
    if (game->counter == 3) {
      bool mix = clumsy && !mixedLast_ && random.range(0, 3) == 0;
      mixedLast_ = false;
      if (mix)
        for (auto& [tag, list] : byTag)
          if (tag != first->tag()) {
            mixedLast_ = true;
            return pickFrom(list);
          }
    }
    auto same = byTag.find(first->tag());
    return same == byTag.end() ? nullptr : pickFrom(same->second);
  }
  // A new group: a kind with all four in reach.
  std::vector<const std::vector<Tappable>*> whole;
  for (auto& [tag, list] : byTag)
    if (static_cast<int>(list.size()) >= game->objectsToSpawnPerType) whole.push_back(&list);
  if (whole.empty()) return nullptr;
  return pickFrom(*whole[static_cast<size_t>(random.range(0, static_cast<int>(whole.size())))]);
}

}  // namespace tools
