#include "minigames/match_same/minigame_matching.h"

#include <algorithm>
#include <utility>

#include "base/bg_sound_controller.h"
#include "base/sound_manager.h"
#include "base/sound_util.h"
#include "base/story.h"
#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/content/field_binder.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "kit/recipe_frame.h"
#include "kit/script.h"
#include "minigames/match_same/object_click.h"

namespace game {

namespace {
// The four places of the bar, local positions in the laid-out objects' parent; a match slides to x -51.
constexpr eng::Vec3 kBarPlaces[4] = {{-304, -501, 0}, {-104, -501, 0}, {104, -501, 0}, {304, -501, 0}};
constexpr float kMatchX = -51;
constexpr float kFlight = 0.5f;
constexpr float kPanelsAwayY = 1400;

// Shown in the trace like every other change of a drawing order.
void setCanvasOrder(eng::SceneObject& o, int order) {
  auto* c = o.get<eng::Canvas>();
  if (!c) return;
  c->sortingOrder = order;
  if (eng::Trace::global().enabled())
    eng::Trace::global().write(o.engine().time().frameCount, "order", {{"path", o.path()}, {"order", order}});
}
void setButton(eng::SceneObject& o, bool on) {
  if (auto* b = o.get<eng::Button>()) b->setEnabled(on);
}
// The first child: the mark an object wears while it sits in the bar.
void showMark(eng::SceneObject& o, bool on) {
  if (!o.children().empty())
    if (eng::SceneObject* mark = o.children().front().get()) mark->setActive(on);
}
}  // namespace

void MinigameMatching::bindFields(eng::FieldBinder& b) {
  // Both lists may be missing or empty: the game then says so when it starts and lays out nothing.
  b.texts("objectCollection", objectCollection);
  for (const std::string& name : objectCollection)
    if (!engine().hasTemplate(name)) b.fail("objectCollection", "no template named '" + name + "' in the scene");
  b.objects("spawnPoints", spawnPoints, eng::FieldBinder::Optional);
  b.integer("objectsToSelect", objectsToSelect, 0, eng::SceneLoader::kMaxObjects);
  b.integer("objectsToSpawnPerType", objectsToSpawnPerType, 0, eng::SceneLoader::kMaxObjects);
  if (!objectCollection.empty() && objectsToSelect > static_cast<int>(objectCollection.size()))
    b.fail("objectsToSelect", "more types to choose than templates in objectCollection");
  // Every copy has a place of its own; more would pile up (and a huge count would not end).
  int types = std::min(objectsToSelect, static_cast<int>(objectCollection.size()));
  int places = static_cast<int>(spawnPoints.size());
  if (types > 0 && !spawnPoints.empty() && static_cast<long long>(types) * objectsToSpawnPerType > places) {
    b.fail("objectsToSpawnPerType", std::to_string(types) + " types x " + std::to_string(objectsToSpawnPerType) +
                                        " copies need more places than the " + std::to_string(places) +
                                        " spawnPoints; as many as fit are made");
    objectsToSpawnPerType = std::max(1, places / types);
  }
  b.object("mainParentPanel", mainParentPanel);
  b.integer("counter", counter);
  b.integer("correctCounter", correctCounter);
  b.flag("correctCounterCheck", correctCounterCheck);
  b.object("mainPanel", mainPanel);
  b.object("lowerPanel", lowerPanel);
  b.object("levelCompletePanel", levelCompletePanel);
  b.object("instructionPanel", instructionPanel);
  b.component("fireworks", fireworks);
  for (auto [name, field] : {std::pair{"fireworkSound", &fireworkSound},
                             {"correctMatch", &correctMatch},
                             {"wrongMatch", &wrongMatch},
                             {"levelCompleteSound", &levelCompleteSound},
                             {"normalButtonSound", &normalButtonSound},
                             {"bgRemoveSound", &bgRemoveSound},
                             {"bgSound", &bgSound}})
    b.component(name, *field);
}

const eng::MethodTable* MinigameMatching::methods() const {
  static const eng::MethodTable t = [] {
    using S = MinigameMatching;
    eng::MethodTable m;
    m.add("CheckLowerBarObjects", &S::CheckLowerBarObjects);
    m.add("LevelComplete", &S::LevelComplete);
    m.add("InstructionOff", &S::InstructionOff);
    m.add("OnTap", &S::OnTap);
    return m;
  }();
  return &t;
}

// ---------------------------------------------------------------- start and lay-out

void MinigameMatching::start() {
  setListenerPause(engine(), false);
  instance = this;
  engine().setTimeScale(1);

  // The game's own music instead of the background music (the start sound goes with it).
  BgSoundController::playSceneTune(engine(), bgSound, bgRemoveSound);

  if (objectCollection.empty() || spawnPoints.empty()) {
    eng::Log::error("Object collection or spawn points are not defined!");
    return;
  }
  layOut();

  kit::script(*this).moveY(instructionPanel, 0, 0.5f).invoke("InstructionOff", 2);
}

// Fisher-Yates on the game's random stream: every index in turn swaps with one at or after it.
template <class T>
void MinigameMatching::ShuffleArray(std::vector<T>& list) {
  int n = static_cast<int>(list.size());
  for (int i = 0; i < n; ++i) std::swap(list[i], list[engine().random().range(i, n)]);
}

void MinigameMatching::layOut() {
  ShuffleArray(objectCollection);
  ShuffleArray(spawnPoints);
  eng::SceneObject* parent = mainParentPanel.get();
  size_t p = 0;
  int types = std::min(objectsToSelect, static_cast<int>(objectCollection.size()));
  for (int t = 0; t < types; ++t) {
    for (int copy = 0; copy < objectsToSpawnPerType; ++copy) {
      // With fewer places than objects, places are used again from the start of the shuffled list.
      if (p >= spawnPoints.size()) p = 0;
      eng::SceneObject* place = spawnPoints[p].get();
      eng::SceneObject* o = engine().instantiate(objectCollection[t], parent);
      if (o && place) {
        o->setPosition(place->position());
        o->setLocalEuler({0, 0, 0});
      }
      ++p;
    }
  }
}

void MinigameMatching::InstructionOff() { kit::moveY(instructionPanel, kPanelsAwayY, 0.5f); }

// ---------------------------------------------------------------- a tap into the bar

void MinigameMatching::objectTapped(eng::SceneObject& x) {
  ++counter;
  setButton(x, false);
  if (counter > 4) {
    switchButtons(false);
    return;
  }
  if (counter == 1) correctCounterCheck = false;
  int slot = counter - 1;
  lowerBarObjects[slot] = x.ref();
  setCanvasOrder(x, kBarOrder);
  eng::ObjectRef xr = x.ref();
  bool fourth = counter == 4;
  kit::script(*this).moveTo(xr, kBarPlaces[slot].x, kBarPlaces[slot].y, kFlight).call([this, xr, fourth] {
    if (eng::SceneObject* o = xr.get()) showMark(*o, true);
    if (fourth) CheckLowerBarObjects();
  });
  // The bar is judged once the fourth has arrived; until then nothing else can be tapped.
  if (fourth) switchButtons(false);
}

void MinigameMatching::switchButtons(bool on) {
  if (eng::SceneObject* panel = mainParentPanel.get())
    for (eng::ObjectRef r : panel->children())
      if (eng::SceneObject* o = r.get()) setButton(*o, on);
}

// ---------------------------------------------------------------- judging the bar

void MinigameMatching::CheckLowerBarObjects() {
  eng::SceneObject* first = lowerBarObjects[0].get();
  for (eng::ObjectRef r : lowerBarObjects) {
    eng::SceneObject* o = r.get();
    if (!first || !o || o->tag() != first->tag()) {
      reset();
      return;
    }
  }
  kit::play(correctMatch);
  const auto& [a, b, c, d] = lowerBarObjects;
  // The four slide onto one another (on from the last's arrival) and shrink away together; the match
  // step follows each of the four.
  kit::script(*this)
      .together(kit::MoveX(a, kMatchX, kFlight), kit::MoveX(b, kMatchX, kFlight), kit::MoveX(c, kMatchX, kFlight),
                kit::MoveX(d, kMatchX, kFlight))
      .together(kit::ScaleY(a, 0, kFlight), kit::ScaleY(b, 0, kFlight), kit::ScaleY(c, 0, kFlight),
                kit::ScaleY(d, 0, kFlight))
      .call([this] {
        for (int i = 0; i < 4; ++i) matchStep();
      });
}

// Runs once for each of the four shrinking objects; the match counts once.
void MinigameMatching::matchStep() {
  kit::play(fireworks);
  kit::play(fireworkSound);
  if (correctCounterCheck) return;
  ++correctCounter;
  reopenPanel();
  engine().scheduler().invoke(*this, "LevelComplete", 0.5f);
  correctCounterCheck = true;
}

void MinigameMatching::reset() {
  eng::Log::info("RESET");
  kit::play(wrongMatch);
  for (eng::ObjectRef r : lowerBarObjects)
    if (eng::SceneObject* o = r.get()) showMark(*o, false);
  const auto& [a, b, c, d] = lowerBarObjects;
  kit::script(*this).together(flyHome(a), flyHome(b), flyHome(c), flyHome(d)).call([this] { reopenPanel(); });
}

// Back to the object's laid-out place, by world position.
kit::Motion MinigameMatching::flyHome(eng::ObjectRef r) {
  return {r, "fly home", [this, r] {
            eng::SceneObject* o = r.get();
            if (!o) return eng::TweenHandle{};
            auto* click = o->get<ObjectClick>();
            return engine().tweens().move(*o, click ? click->intialPosition : o->position(), kFlight);
          }};
}

void MinigameMatching::reopenPanel() {
  if (eng::SceneObject* panel = mainParentPanel.get())
    for (eng::ObjectRef r : panel->children())
      if (eng::SceneObject* o = r.get()) {
        setButton(*o, true);
        setCanvasOrder(*o, kPanelOrder);
      }
  counter = 0;
}

// ---------------------------------------------------------------- the end

void MinigameMatching::LevelComplete() {
  kit::play(levelCompleteSound);
  if (correctCounter != kMatchesToWin) return;
  kit::script(*this)
      .together(kit::MoveY(mainPanel, kPanelsAwayY, 0.5f), kit::MoveY(lowerPanel, -kPanelsAwayY, 0.5f))
      .call([this] { kit::setActive(levelCompletePanel, true); });
}

void MinigameMatching::OnTap() {
  if (leaving_) return;  // a second tap while the loading screen is on its way
  leaving_ = true;
  BgSoundController::stopSceneTune(engine());
  kit::play(normalButtonSound);
  goToNext(engine());
}

// Nothing may reach a controller that has gone: late taps and callbacks find no instance.
void MinigameMatching::onDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace game
