#include "tools/autoplay/find_difference_player.h"

#include "app/scene_index.h"
#include "tools/autoplay/autoplayer.h"
#include "tools/autoplay/scene_player.h"

#include <vector>

#include "app/my_button.h"
#include "engine/components/animator.h"
#include "engine/components/colliders.h"
#include "engine/components/ui_elements.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "minigames/find_difference/minigame_differnce.h"

namespace tools {

namespace {

constexpr int kSpotsToFind = 3;

game::MinigameDiffernce* controllerOf(eng::Engine& engine) {
  game::MinigameDiffernce* found = nullptr;
  engine.forEachObject([&](eng::SceneObject& o) {
    if (!found)
      if (auto* c = o.get<game::MinigameDiffernce>(); c && c->effective()) found = c;
  });
  return found;
}

std::vector<eng::SceneObject*> spotsOnShow(const game::MinigameDiffernce& c) {
  std::vector<eng::ObjectRef> refs =
      game::MinigameDiffernce::puzzleCounter == 0
          ? std::vector<eng::ObjectRef>{c.puzzle1Differnce1, c.puzzle1Differnce2, c.puzzle1Differnce3,
                                        c.puzzle1Differnce4, c.puzzle1Differnce5, c.puzzle1Differnce6}
          : std::vector<eng::ObjectRef>{c.puzzle2Differnce1, c.puzzle2Differnce2, c.puzzle2Differnce3,
                                        c.puzzle2Differnce4, c.puzzle2Differnce5, c.puzzle2Differnce6,
                                        c.puzzle2Differnce7};
  std::vector<eng::SceneObject*> out;
  for (eng::ObjectRef r : refs)
    if (eng::SceneObject* s = r.get(); s && s->activeInHierarchy()) out.push_back(s);
  return out;
}

bool isFound(const eng::SceneObject& spot) {
  auto* b = spot.get<game::MyButton>();
  return !b || !b->enabled();
}

// The middle of the spot's difference on one of its pictures, in screen pixels.
eng::Vec2 centreOn(eng::Engine& engine, const eng::SceneObject& spot, int side) {
  std::vector<const eng::BoxCollider*> boxes;
  for (auto& c : spot.components())
    if (auto* b = dynamic_cast<const eng::BoxCollider*>(c.get())) boxes.push_back(b);
  if (boxes.empty()) return engine.screenOf(spot);
  eng::Aabb a = boxes[static_cast<size_t>(side) % boxes.size()]->worldBounds();
  return engine.worldToScreen({(a.min.x + a.max.x) / 2, (a.min.y + a.max.y) / 2});
}

bool onScreen(eng::Engine& engine, eng::Vec2 px) {
  eng::Vec2 s = engine.screenSize();
  return px.x >= 0 && px.y >= 0 && px.x < s.x && px.y < s.y;
}

bool within(const eng::SceneObject& o, const eng::SceneObject& root) {
  for (const eng::SceneObject* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

// The level-complete panel's tap, once the panel is up and nothing covers it.
bool tapPanel(eng::Engine& engine, const game::MinigameDiffernce& c, const TapAt& tap) {
  eng::SceneObject* panel = c.levelCompletePanel.get();
  if (!panel || !panel->activeInHierarchy()) return false;
  bool tapped = false;
  engine.forEachObject([&](eng::SceneObject& o) {
    auto* b = o.get<eng::Button>();
    if (tapped || !b || !b->effective() || b->method != "OnTap" || !within(o, *panel)) return;
    eng::Vec2 px = engine.screenOf(o);
    if (onScreen(engine, px) && engine.input().pick(px) == &o) {
      tap(px, "level complete " + o.name());
      tapped = true;
    }
  });
  return tapped;
}

}  // namespace

bool playFindDifference(eng::Engine& engine, eng::Random& random, bool clumsy, const TapAt& tap) {
  game::MinigameDiffernce* c = controllerOf(engine);
  if (!c) return false;
  if (tapPanel(engine, *c, tap)) return true;
  std::vector<eng::SceneObject*> spots = spotsOnShow(*c);
  std::vector<eng::SceneObject*> left;
  for (eng::SceneObject* s : spots)
    if (!isFound(*s)) left.push_back(s);
  // Three found: the panel is on its way.
  if (static_cast<int>(spots.size() - left.size()) >= kSpotsToFind || left.empty()) return true;

  // The pictures pop up at the end of the introduction: wait until they stand still.
  eng::SceneObject* puzzle = left.front()->parent();
  auto* entrance = puzzle ? puzzle->get<eng::Animator>() : nullptr;
  if (entrance && (!entrance->enabled() || !entrance->finished())) return true;

  eng::SceneObject* spot = left[static_cast<size_t>(random.range(0, static_cast<int>(left.size())))];
  int side = random.range(0, 2);
  eng::Vec2 px = centreOn(engine, *spot, side);
  // Something in the way (a panel): wait.
  if (!onScreen(engine, px) || engine.input().pick(px) != spot) return true;

  if (clumsy && random.range(0, 3) == 0) {
    // A miss: somewhere on the pictures beside the spot, or again on one already found.
    float unit = engine.pixelsPerWorldUnit();
    eng::Vec2 miss{px.x + random.rangef(-1.6f, 1.6f) * unit, px.y + random.rangef(-1.6f, 1.6f) * unit};
    eng::SceneObject* hit = onScreen(engine, miss) ? engine.input().pick(miss) : nullptr;
    bool harmless = !hit || (hit->get<game::MyButton>() && isFound(*hit));
    if (harmless) {
      tap(miss, "miss beside " + spot->name());
      return true;
    }
  }
  tap(px, spot->name() + (side == 0 ? " (left picture)" : " (right picture)"));
  return true;
}

// Registered for its scene, so the autoplayer asks it first there.
namespace {
class FindDifferenceScene : public ScenePlayer {
  bool decide(Autoplayer& a) override {
    return playFindDifference(a.engine(), a.random(), a.clumsy(),
                              [&a](eng::Vec2 px, const std::string& what) { a.tap(px, what); });
  }
};
const ScenePlayerRegistration kRegistered{game::scene::MiniGameDifference,
                                          [] { return std::make_unique<FindDifferenceScene>(); }};
}  // namespace

}  // namespace tools
