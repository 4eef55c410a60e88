// The donut dough's fields, start and steps: the pin comes in, the rolling is DragAndClamp's, then the
// four cuts and the full tray.
#include "recipes/donut_dough/donut_dough_scene.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "base/story.h"
#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "kit/drag_table_check.h"
#include "kit/recipe_frame.h"
#include "kit/script.h"
#include "recipes/donut_dough/drag_and_clamp.h"
#include "recipes/donut_dough/drag_dough_making_scene.h"

namespace game {

using namespace kit;

namespace {

// Where cut k presses the cutter into the dough, and the tray place it carries the donut to.
struct Cut {
  float cx, cy, sx, sy;
};
constexpr Cut kCutPlaces[DonutDoughScene::kCuts] = {
    {-4.18f, 0.57f, 5.45f, -2.61f},
    {-1, 0.48f, 3.337f, -2.61f},
    {-4.01f, -2.751f, 5.45f, -0.05f},
    {-1.007f, -2.724f, 3.337f, -0.05f},
};

// The cutter waits here between cuts.
constexpr float kCutterHomeX = 3.69f, kCutterHomeY = 0;

template <class T>
using Field = std::pair<const char*, T*>;

void enableClamp(eng::ObjectRef o, bool on) {
  if (eng::SceneObject* obj = o.get())
    if (auto* c = obj->get<DragAndClamp>()) c->setEnabled(on);
}

}  // namespace

void DonutDoughScene::bindFields(eng::FieldBinder& b) {
  kit::checkDragTable<DragDoughMakingScene>(engine(), b);
  ad.bind(b);
  celebration.bind(b);
  for (auto [name, field] : std::initializer_list<Field<eng::ObjectRef>>{{"roller", &roller},
                                                                         {"filler", &filler},
                                                                         {"doughTray", &doughTray},
                                                                         {"dough", &dough},
                                                                         {"donutTray", &donutTray},
                                                                         {"donutCutter", &donutCutter},
                                                                         {"nextButton", &nextButton},
                                                                         {"rollerIndicator", &rollerIndicator},
                                                                         {"cutterIndicator", &cutterIndicator}})
    b.object(name, *field);
  b.sprites("doughSprites", doughSprites);
  b.objects("donuts", donuts);
  b.integer("donutCounter", donutCounter);
  for (auto [name, field] :
       std::initializer_list<Field<eng::Ref<eng::AudioSource>>>{{"cutterSound", &cutterSound},
                                                                {"normalButtonSound", &normalButtonSound},
                                                                {"nextButtonSound", &nextButtonSound}})
    b.component(name, *field);
  // Every cut shows its own donut and its own picture of the dough.
  if (doughSprites.size() < kCuts) b.fail("doughSprites", "needs a picture for each of the 4 cuts");
  if (donuts.size() < kCuts) b.fail("donuts", "needs a donut for each of the 4 cuts");
}

const eng::MethodTable* DonutDoughScene::methods() const {
  static const eng::MethodTable t = [] {
    using S = DonutDoughScene;
    eng::MethodTable m;
    m.add("doughRoller", &S::doughRoller);
    m.add("CutterCollision", &S::CutterCollision);
    m.add("OnClick_NextButton", &S::OnClick_NextButton);
    return m;
  }();
  return &t;
}

void DonutDoughScene::awake() { ad.awake(engine()); }

// The pin comes in and settles; then it can be rolled.
void DonutDoughScene::start() {
  kit::startRecipeScene(engine());
  instance = this;
  showBanner();
  script(*this).moveTo(roller, 0, -3.64f, 0.5f).scaleY(roller, 0.95f, 0.2f).scaleY(roller, 1, 0.2f).call([this] {
    enableClamp(roller, true);
    setActive(rollerIndicator, true);
    setActive(filler, true);
  });
}

// Nothing may reach a controller that has gone: the pin, the cutter's drag and late callbacks find none.
void DonutDoughScene::onDestroy() {
  if (instance == this) instance = nullptr;
}

// The rolling is done: the dough moves aside, the tray and the cutter come in.
void DonutDoughScene::doughRoller() {
  setActive(filler, false);
  play(celebration.confetti);
  enableClamp(roller, false);
  if (eng::SceneObject* r = roller.get())
    if (auto* box = r->get<eng::BoxCollider>()) box->setEnabled(false);
  play(celebration.confettiSound);
  script(*this)
      .moveX(roller, 40, 0.5f)
      .together(MoveX(doughTray, -2.47f, 0.5f), MoveX(dough, -2.47f, 0.5f))
      .moveTo(donutTray, 4.48f, -1.28f, 0.5f)
      .moveTo(donutCutter, kCutterHomeX, kCutterHomeY, 0.5f)
      .scaleY(donutCutter, 1, 0.2f)
      .scaleY(donutCutter, 0.95f, 0.2f)
      .scaleY(donutCutter, 1.06f, 0.2f)  // and it stays at 1.06 for all the cuts
      .call([this] { offerCutter(); });
}

void DonutDoughScene::offerCutter() { kit::makeDraggable<DragDoughMakingScene>(donutCutter, cutterIndicator); }

// One cut: the cutter presses into the dough and twists, the donut comes out under its ring, and the
// cutter carries it to its tray place. The counter moves on only when the cutter is home again, together
// with its new drag controller, so no cut can start while another runs.
void DonutDoughScene::CutterCollision() {
  setActive(cutterIndicator, false);
  const int k = donutCounter;
  if (k < 0 || k >= kCuts) {
    eng::Log::error(object().path() + ": cut " + std::to_string(k) + " is past the last of the " +
                    std::to_string(kCuts) + " cuts");
    return;
  }
  const Cut& cut = kCutPlaces[k];
  // A scene short of donuts or dough pictures was reported at load: the cut goes on without them.
  const size_t i = static_cast<size_t>(k);
  eng::ObjectRef donut = i < donuts.size() ? donuts[i] : eng::ObjectRef{};
  Script s = script(*this);
  s.moveTo(donutCutter, cut.cx, cut.cy, 0.5f)
      .call([this] { play(cutterSound); })
      .rotateTo(donutCutter, -32, 0.5f)
      .call([=, this] {
        setActive(donut, true);
        if (i < doughSprites.size()) setSprite(dough, doughSprites[i]);
      })
      .rotateTo(donutCutter, 0, 0.5f)
      .moveTo(donutCutter, cut.sx, cut.sy, 0.5f)
      .call([=, this] {
        if (eng::SceneObject* d = donut.get()) d->setParent(donutTray.get(), true);
      })
      .scaleY(donut, 0.78f, 0.2f)
      .scaleTo(donut, {0.82f, 0.82f, 0}, 1);
  if (k < kCuts - 1) {
    s.moveTo(donutCutter, kCutterHomeX, kCutterHomeY, 0.5f).call([=, this] {
      celebration.play();
      donutCounter = k + 1;
      offerCutter();
    });
    return;
  }
  // After the fourth: the cutter leaves upwards, the dough leaves, and the full tray is shown off.
  s.moveTo(donutCutter, 3.34f, 8, 0.5f)
      .together(MoveX(doughTray, -40, 0.5f), MoveX(dough, -40, 0.5f))
      .moveX(donutTray, 0, 0.5f)
      .rotateTo(donutTray, -90, 0.5f)
      .scaleTo(donutTray, {1.5f, 1.5f, 0}, 0.5f)
      .call([this] {
        play(celebration.confetti);
        play(celebration.confettiSound);
        play(nextButtonSound);
        setActive(nextButton, true);
      });
}

void DonutDoughScene::OnClick_NextButton() {
  play(normalButtonSound);
  goToNext(engine());
}

}  // namespace game
