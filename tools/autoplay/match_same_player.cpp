// The autoplayer's hand in the match-the-same game: it reads the tags of the laid-out objects a press
// would reach and taps four of one kind into the bar, finishing the kind already in the bar. Clumsy, it
// now and then taps a different kind as the fourth (never twice running), so the bar sends them back.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/scene_index.h"
#include "engine/components/ui_elements.h"
#include "engine/core/scene_object.h"
#include "minigames/match_same/minigame_matching.h"
#include "minigames/match_same/object_click.h"
#include "tools/autoplay/autoplayer.h"
#include "tools/autoplay/scene_player.h"

namespace tools {

namespace {

struct Tappable {
  eng::SceneObject* object;
  eng::Vec2 px;
};

class MatchSamePlayer : public ScenePlayer {
 public:
  // Nothing to do while there is no game on screen, a bar is being judged or the card covers the kinds.
  bool decide(Autoplayer& a) override {
    game::MinigameMatching* game = game::MinigameMatching::instance;
    eng::SceneObject* panel = game ? game->mainParentPanel.get() : nullptr;
    if (!panel || game->counter >= 4) return false;

    // The laid-out objects a press would reach now, by kind.
    std::map<std::string, std::vector<Tappable>> byTag;
    for (eng::ObjectRef r : panel->children()) {
      eng::SceneObject* o = r.get();
      auto* button = o ? o->get<eng::Button>() : nullptr;
      if (!button || !button->effective() || !o->get<game::ObjectClick>()) continue;
      eng::Vec2 at;
      if (a.reachable(*o, at)) byTag[o->tag()].push_back({o, at});
    }
    if (byTag.empty()) return false;

    auto tapOneOf = [&a](const std::vector<Tappable>& list) {
      const Tappable& t = list[static_cast<size_t>(a.random().range(0, static_cast<int>(list.size())))];
      a.tap(t.px, t.object->tag(), t.object);
      return true;
    };
    eng::SceneObject* first = game->counter > 0 ? game->lowerBarObjects[0].get() : nullptr;
    if (first) {
      if (game->counter == 3) {
        bool mix = a.clumsy() && !mixedLast_ && a.random().range(0, 3) == 0;
        mixedLast_ = false;
        if (mix)
          for (auto& [tag, list] : byTag)
            if (tag != first->tag()) {
              mixedLast_ = true;
              return tapOneOf(list);
            }
      }
      auto same = byTag.find(first->tag());
      return same != byTag.end() && tapOneOf(same->second);
    }
    // A new group: a kind with all four in reach.
    std::vector<const std::vector<Tappable>*> whole;
    for (auto& [tag, list] : byTag)
      if (static_cast<int>(list.size()) >= game->objectsToSpawnPerType) whole.push_back(&list);
    if (whole.empty()) return false;
    return tapOneOf(*whole[static_cast<size_t>(a.random().range(0, static_cast<int>(whole.size())))]);
  }

 private:
  bool mixedLast_ = false;  // the last group was mixed on purpose: the next one is not
};

const ScenePlayerRegistration kRegistered{game::scene::MiniGameMatchSame,
                                          [] { return std::make_unique<MatchSamePlayer>(); }};

}  // namespace

}  // namespace tools
