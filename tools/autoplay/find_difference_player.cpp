// The autoplayer's way through the find-the-difference minigame (scene 10). It reads where the spots of
// the puzzle on show are (a child sees the differences; the autoplayer cannot), taps three of them on one
// picture or the other, then waits for the level-complete panel and taps it, so both puzzles are played
// and the next button is never needed. Clumsy, it also taps the pictures beside the spots.
#include <memory>
#include <string>
#include <vector>

#include "base/my_button.h"
#include "base/scene_index.h"
#include "engine/components/animator.h"
#include "engine/components/colliders.h"
#include "engine/components/ui_elements.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "minigames/find_difference/minigame_differnce.h"
#include "tools/autoplay/autoplayer.h"
#include "tools/autoplay/scene_player.h"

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
bool tapPanel(Autoplayer& a, const game::MinigameDiffernce& c) {
  eng::Engine& engine = a.engine();
  eng::SceneObject* panel = c.levelCompletePanel.get();
  if (!panel || !panel->activeInHierarchy()) return false;
  bool tapped = false;
  engine.forEachObject([&](eng::SceneObject& o) {
    auto* b = o.get<eng::Button>();
    if (tapped || !b || !b->effective() || b->method != "OnTap" || !within(o, *panel)) return;
    eng::Vec2 px = engine.screenOf(o);
    if (onScreen(engine, px) && engine.input().pick(px) == &o) {
      a.tap(px, "level complete " + o.name(), &o);
      tapped = true;
    }
  });
  return tapped;
}

// Registered for its scene, so the autoplayer asks it first there. It answers true while it waits (for
// the pictures to come in, or for the panel after the third find), so the generic player never taps
// the next button or the skip button here.
class FindDifferencePlayer : public ScenePlayer {
  bool decide(Autoplayer& a) override;
};

bool FindDifferencePlayer::decide(Autoplayer& a) {
  eng::Engine& engine = a.engine();
  eng::Random& random = a.random();
  game::MinigameDiffernce* c = controllerOf(engine);
  if (!c) return false;
  if (tapPanel(a, *c)) return true;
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

  if (a.clumsy() && random.range(0, 3) == 0) {
    // A miss: somewhere on the pictures beside the spot, or again on one already found.
    float unit = engine.pixelsPerWorldUnit();
    eng::Vec2 miss{px.x + random.rangef(-1.6f, 1.6f) * unit, px.y + random.rangef(-1.6f, 1.6f) * unit};
    eng::SceneObject* hit = onScreen(engine, miss) ? engine.input().pick(miss) : nullptr;
    bool harmless = !hit || (hit->get<game::MyButton>() && isFound(*hit));
    if (harmless) {
      a.tap(miss, "miss beside " + spot->name());
      return true;
    }
  }
  a.tap(px, spot->name() + (side == 0 ? " (left picture)" : " (right picture)"), spot);
  return true;
}

const ScenePlayerRegistration kRegistered{game::scene::MiniGameDifference,
                                          [] { return std::make_unique<FindDifferencePlayer>(); }};
}  // namespace

}  // namespace tools
