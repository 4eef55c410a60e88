#pragma once
// Plays the find-the-difference scene through taps on the spots' real screen positions.
#include <vector>

#include "engine/components/colliders.h"
#include "minigames/find_difference/minigame_differnce.h"
#include "tests/support/game_fixture.h"

namespace test {

class FindDifferenceFixture : public GameFixture {
 protected:
  static constexpr float kIntroSeconds = 4.9f;  // from the scene's start until the next button shows

  // Starts scene 10 showing puzzle 1 (counter 0) or puzzle 2 (counter 1).
  void startPuzzle(int counter) {
    game::MinigameDiffernce::puzzleCounter = counter;
    startAt(10);
    ASSERT_TRUE(runUntilScene(10));
  }
  void playIntro() { seconds(kIntroSeconds + 0.2f); }

  game::MinigameDiffernce& diff() const {
    eng::SceneObject* c = engine->findByName("Controller");
    EXPECT_NE(c, nullptr);
    return *c->get<game::MinigameDiffernce>();
  }
  // The spots of the puzzle on show, in the order of their handlers.
  std::vector<eng::ObjectRef> spots() const {
    auto& d = diff();
    if (game::MinigameDiffernce::puzzleCounter == 0)
      return {d.puzzle1Differnce1, d.puzzle1Differnce2, d.puzzle1Differnce3,
              d.puzzle1Differnce4, d.puzzle1Differnce5, d.puzzle1Differnce6};
    return {d.puzzle2Differnce1, d.puzzle2Differnce2, d.puzzle2Differnce3, d.puzzle2Differnce4,
            d.puzzle2Differnce5, d.puzzle2Differnce6, d.puzzle2Differnce7};
  }
  static std::vector<eng::BoxCollider*> boxes(const eng::SceneObject& spot) {
    std::vector<eng::BoxCollider*> out;
    for (auto& c : spot.components())
      if (auto* b = dynamic_cast<eng::BoxCollider*>(c.get())) out.push_back(b);
    return out;
  }
  // Where a finger finds the spot on one picture (0 left, 1 right).
  eng::Vec2 spotPx(eng::ObjectRef spot, int side) const {
    eng::SceneObject* s = spot.get();
    EXPECT_NE(s, nullptr);
    auto b = boxes(*s);
    EXPECT_GT(b.size(), static_cast<size_t>(side));
    eng::Aabb box = b[static_cast<size_t>(side)]->worldBounds();
    return engine->worldToScreen({(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2});
  }
  // One frame per press and release, as a quick finger.
  void tapSpot(int index, int side = 1) { tap(spotPx(spots()[static_cast<size_t>(index)], side)); }
  static bool shown(eng::ObjectRef o) { return o.get() && o.get()->activeInHierarchy(); }
};

}  // namespace test
