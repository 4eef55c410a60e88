#include "tools/autoplay/match_same_player.h"

#include "app/scene_index.h"
#include "engine/core/scene_object.h"
#include "tools/autoplay/autoplayer.h"
#include "tools/autoplay/scene_player.h"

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

// Registered for its scene, so the autoplayer asks it first there.
namespace {
class MatchSameScene : public ScenePlayer {
  bool decide(Autoplayer& a) override {
    eng::Vec2 px;
    auto reach = [&a](const eng::SceneObject& o, eng::Vec2& at) { return a.reachable(o, at); };
    eng::SceneObject* o = hand_.nextTap(reach, a.random(), a.clumsy(), px);
    if (!o) return false;
    a.tap(px, o->tag());
    return true;
  }
  MatchSamePlayer hand_;
};
const ScenePlayerRegistration kRegistered{game::scene::MiniGameMatchSame,
                                          [] { return std::make_unique<MatchSameScene>(); }};
}  // namespace

}  // namespace tools
