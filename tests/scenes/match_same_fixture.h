#pragma once
// The match-the-same game started on its own (scene 11), tapped through pointer events on its real content.
#include <map>
#include <string>
#include <vector>

#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "minigames/match_same/minigame_matching.h"
#include "minigames/match_same/object_click.h"
#include "tests/support/game_fixture.h"

namespace test {

class MatchSameFixture : public GameFixture {
 protected:
  // Starts the game and waits until the instruction card has gone again.
  void startMatch() {
    startAt(11);
    ASSERT_TRUE(runUntilScene(11));
    ASSERT_NE(game::MinigameMatching::instance, nullptr);
    seconds(3.2f);
  }
  static game::MinigameMatching& game() { return *game::MinigameMatching::instance; }
  static std::vector<eng::SceneObject*> laidOut() {
    std::vector<eng::SceneObject*> out;
    for (eng::ObjectRef r : game().mainParentPanel.get()->children())
      if (eng::SceneObject* o = r.get()) out.push_back(o);
    return out;
  }
  // The laid-out objects that can still be tapped, by kind.
  static std::map<std::string, std::vector<eng::SceneObject*>> tappableByTag() {
    std::map<std::string, std::vector<eng::SceneObject*>> m;
    for (eng::SceneObject* o : laidOut())
      if (tappable(*o)) m[o->tag()].push_back(o);
    return m;
  }
  static bool tappable(const eng::SceneObject& o) {
    auto* b = o.get<eng::Button>();
    return b && b->enabled() && o.localScale().y > 0;
  }
  static int canvasOrder(const eng::SceneObject& o) { return o.get<eng::Canvas>()->sortingOrder; }
  static bool marked(const eng::SceneObject& o) { return o.children().front().get()->activeSelf(); }
  static eng::Vec3 home(const eng::SceneObject& o) { return o.get<game::ObjectClick>()->intialPosition; }

  void tapTile(eng::SceneObject* o) {
    ASSERT_NE(o, nullptr);
    tap(screenOf(*o));
  }
  // Taps the four objects of one kind that can still be tapped and lets the match run out.
  void matchOneKind() {
    auto kinds = tappableByTag();
    ASSERT_FALSE(kinds.empty());
    for (eng::SceneObject* o : kinds.begin()->second) tapTile(o);
    seconds(2);
  }
};

}  // namespace test
