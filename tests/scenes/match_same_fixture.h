#pragma once
// The match-the-same game started on its own (scene 11), tapped through pointer events on its real content.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/content/files.h"
#include "engine/content/scene_loader.h"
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
  // Starts at the menu, then enters the game built from its scene file with one controller field set.
  void startWithField(const std::string& field, const nlohmann::json& value) {
    startAt(1);
    std::string file = std::string(SWEET_SOURCE_DIR) + "/content/scenes/11_minigame_match_same.json";
    auto scene = std::make_shared<nlohmann::json>(nlohmann::json::parse(*eng::readTextFile(file)));
    (*scene)["objects"][0]["components"][0]["fields"][field] = value;
    engine->addScene(11, "MiniGame(Match Same)", [scene, file](eng::Engine& e) {
      eng::SceneLoader l(e);
      return l.build(*scene, file);
    });
    engine->loadScene(11);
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
