// The donut dough's fields, start and steps: the pin comes in, the rolling is DragAndClamp's, then the
// four cuts and the full tray.
#include "recipes/donut_dough/donut_dough_scene.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "app/loading_screen.h"
#include "app/scene_index.h"
#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "kit/recipe_frame.h"
#include "recipes/donut_batter/step_chain.h"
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
  for (auto [name, field] : std::initializer_list<Field<eng::ObjectRef>>{{"roller", &roller},
                                                                         {"filler", &filler},
                                                                         {"doughTray", &doughTray},
                                                                         {"dough", &dough},
                                                                         {"donutTray", &donutTray},
                                                                         {"donutCutter", &donutCutter},
                                                                         {"nextButton", &nextButton},
                                                                         {"rollerIndicator", &rollerIndicator},
                                                                         {"cutterIndicator", &cutterIndicator},
                                                                         {"adBg", &adBg}})
    b.object(name, *field);
  b.sprites("doughSprites", doughSprites);
  b.objects("donuts", donuts);
  b.integer("donutCounter", donutCounter);
  b.component("confetti", confetti);
  for (auto [name, field] :
       std::initializer_list<Field<eng::Ref<eng::AudioSource>>>{{"cutterSound", &cutterSound},
                                                                {"confettiSound", &confettiSound},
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

void DonutDoughScene::awake() { showAdBackground(engine(), adBg); }

// The pin comes in and settles; then it can be rolled.
void DonutDoughScene::start() {
  liftListenerPause(engine());
  instance = this;
  engine().setTimeScale(1);
  showBanner();
  chain(*this)
      .then([this] { return moveTo(roller, 0, -3.64f, 0.5f); })
      .then([this] { return scaleY(roller, 0.95f, 0.2f); })
      .then([this] { return scaleY(roller, 1, 0.2f); })
      .then([this] {
        enableClamp(roller, true);
        setActive(rollerIndicator, true);
        setActive(filler, true);
        return eng::TweenHandle{};
      })
      .run();
}

// Nothing may reach a controller that has gone: the pin, the cutter's drag and late callbacks find none.
void DonutDoughScene::onDestroy() {
  if (instance == this) instance = nullptr;
}

// The rolling is done: the dough moves aside, the tray and the cutter come in.
void DonutDoughScene::doughRoller() {
  setActive(filler, false);
  play(confetti);
  enableClamp(roller, false);
  if (eng::SceneObject* r = roller.get())
    if (auto* box = r->get<eng::BoxCollider>()) box->setEnabled(false);
  play(confettiSound);
  chain(*this)
      .then([this] { return moveX(roller, 40, 0.5f); })
      .then([this] {
        moveX(doughTray, -2.47f, 0.5f);
        return moveX(dough, -2.47f, 0.5f);
      })
      .then([this] { return moveTo(donutTray, 4.48f, -1.28f, 0.5f); })
      .then([this] { return moveTo(donutCutter, kCutterHomeX, kCutterHomeY, 0.5f); })
      .then([this] { return scaleY(donutCutter, 1, 0.2f); })
      .then([this] { return scaleY(donutCutter, 0.95f, 0.2f); })
      // It stays at 1.06 for all the cuts.
      .then([this] { return scaleY(donutCutter, 1.06f, 0.2f); })
      .then([this] {
        offerCutter();
        return eng::TweenHandle{};
      })
      .run();
}

void DonutDoughScene::offerCutter() {
  if (eng::SceneObject* c = donutCutter.get()) c->add<DragDoughMakingScene>();
  setActive(cutterIndicator, true);
}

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
  eng::ObjectRef donut = donuts[static_cast<size_t>(k)];
  chain(*this)
      .then([=, this] { return moveTo(donutCutter, cut.cx, cut.cy, 0.5f); })
      .then([this] {
        play(cutterSound);
        return rotateTo(donutCutter, -32, 0.5f);
      })
      .then([=, this] {
        setActive(donut, true);
        setSprite(dough, doughSprites[static_cast<size_t>(k)]);
        return rotateTo(donutCutter, 0, 0.5f);
      })
      .then([=, this] { return moveTo(donutCutter, cut.sx, cut.sy, 0.5f); })
      .then([=, this] {
        if (eng::SceneObject* d = donut.get()) d->setParent(donutTray.get(), true);
        return scaleY(donut, 0.78f, 0.2f);
      })
      .then([=] {
        return scaleTo(donut, {0.82f, 0.82f, 0}, 1);
      })
      .then([=, this] {
        if (k < kCuts - 1) {
          chain(*this)
              .then([this] { return moveTo(donutCutter, kCutterHomeX, kCutterHomeY, 0.5f); })
              .then([=, this] {
                celebrate(confetti, confettiSound);
                donutCounter = k + 1;
                offerCutter();
                return eng::TweenHandle{};
              })
              .run();
        } else {
          fillTray();
        }
        return eng::TweenHandle{};
      })
      .run();
}

// After the fourth cut: the cutter leaves upwards, the dough leaves, and the full tray is shown off.
void DonutDoughScene::fillTray() {
  chain(*this)
      .then([this] { return moveTo(donutCutter, 3.34f, 8, 0.5f); })
      .then([this] {
        moveX(doughTray, -40, 0.5f);
        return moveX(dough, -40, 0.5f);
      })
      .then([this] { return moveX(donutTray, 0, 0.5f); })
      .then([this] { return rotateTo(donutTray, -90, 0.5f); })
      .then([this] {
        return scaleTo(donutTray, {1.5f, 1.5f, 0}, 0.5f);
      })
      .then([this] {
        play(confetti);
        play(confettiSound);
        play(nextButtonSound);
        setActive(nextButton, true);
        return eng::TweenHandle{};
      })
      .run();
}

void DonutDoughScene::OnClick_NextButton() {
  play(normalButtonSound);
  // The load takes effect after this frame, so the index written next is the one the loading screen reads.
  engine().loadScene(scene::Loading);
  LoadingScreen::count = scene::DonutFrying;
}

}  // namespace game
