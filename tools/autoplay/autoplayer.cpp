#include "tools/autoplay/autoplayer.h"

#include <algorithm>
#include <cmath>

#include "base/my_button.h"
#include "engine/components/colliders.h"
#include "engine/components/ui_elements.h"
#include "engine/components/ui_rect.h"
#include "engine/core/engine.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "kit/drag_controller.h"
#include "kit/frame.h"
#include "platform/adsim/screen_presenter.h"

namespace tools {

namespace {

// Buttons a child is meant to press to go on, by the operation they call. Options and the next button
// of a decoration stage are found through the kit's stages instead. Everything else (settings, home,
// links, sound switches, the menu button of the level-complete panel) is left alone.
enum class ButtonRole { None, Option, Next, Play, Advert, AdvertNo, Lock };

ButtonRole roleOf(const std::string& method) {
  if (method == "OnClick_Play") return ButtonRole::Play;
  if (method == "OnClick_Next" || method == "OnClick_NextButton" || method == "OnTap" ||
      method == "OnClick_LevelComplete" || method == "OnClick_Continue" || method == "OnClick_Replay")
    return ButtonRole::Next;
  if (method == "OnClick_YesAd") return ButtonRole::Advert;
  if (method == "OnClick_NoAd") return ButtonRole::AdvertNo;
  if (method == "ShowReward") return ButtonRole::Lock;
  return ButtonRole::None;
}

// The role of a button in a decoration stage of this engine: an option of the layer on show, or the
// stage's next button. Only the stages registered with the kit are known: no operation name makes a
// button an option or a decoration's next button.
ButtonRole stageRoleOf(eng::Engine& e, const eng::SceneObject& o) {
  for (kit::DecorationStage* s : kit::DecorationStage::live()) {
    if (!s->owner() || &s->owner()->engine() != &e) continue;
    if (s->nextButton.get() == &o) return ButtonRole::Next;
    int layer = s->decorationActivityCounter;
    if (layer < 0 || layer > 2) continue;
    for (auto& b : s->layers[layer].buttons)
      if (b.get() && &b.get()->object() == &o) return ButtonRole::Option;
  }
  return ButtonRole::None;
}

}  // namespace

Autoplayer::Autoplayer(eng::Engine& engine, adsim::ScreenPresenter* presenter, Options options)
    : engine_(engine), presenter_(presenter), options_(options), random_(options.seed) {}

eng::Vec2 Autoplayer::screenOf(const eng::SceneObject& o) const { return engine_.screenOf(o); }

bool Autoplayer::reachable(const eng::SceneObject& o, eng::Vec2& px) const {
  auto at = [&](eng::Vec2 p) {
    eng::Vec2 s = engine_.screenSize();
    if (p.x < 0 || p.y < 0 || p.x >= s.x || p.y >= s.y) return false;
    return engine_.input().pick(p) == &o;
  };
  // The middle of a world object's collider, as a finger would go.
  auto middle = [&](eng::Vec2& m) {
    for (auto& c : o.components())
      if (auto* col = dynamic_cast<eng::Collider*>(c.get()); col && col->effective()) {
        eng::Aabb b = col->worldBounds();
        m = engine_.worldToScreen({(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2});
        return true;
      }
    return false;
  };
  bool world = !eng::Engine::onCanvas(o);
  // A coarse finger aims at the middle of what it presses (a pivot may lie at an object's foot).
  if (options_.clumsy && world && middle(px) && at(px)) return true;
  px = screenOf(o);
  if (at(px)) return true;
  // An object whose pivot lies outside what can be touched (a tray held by its foot, below the banner):
  // the middle of its collider.
  return world && middle(px) && at(px);
}

eng::Vec2 Autoplayer::coarse(eng::Vec2 px) {
  if (!options_.clumsy) return px;
  // Uniform over the disc of that radius.
  float r = kCoarseUnits * engine_.pixelsPerWorldUnit() * std::sqrt(random_.rangef(0, 1));
  float a = random_.rangef(0, 6.2831853f);
  // A finger on a touch screen lands on the screen, at worst on its last row or column.
  eng::Vec2 s = engine_.screenSize();
  return {std::clamp(px.x + r * std::cos(a), 0.0f, s.x - 1), std::clamp(px.y + r * std::sin(a), 0.0f, s.y - 1)};
}

void Autoplayer::queueTap(eng::Vec2 px, const std::string& what, const eng::SceneObject* aim, bool exact) {
  if (!exact) px = coarse(px);
  gesture_.push_back({Step::Down, px, aim ? aim->ref() : eng::ObjectRef{}});
  gesture_.push_back({Step::Wait, px});
  gesture_.push_back({Step::Wait, px});
  gesture_.push_back({Step::Up, px});
  ++taps_;
  last_ = "tap " + what;
  eng::Trace::global().write(engine_.time().frameCount, "tap", {{"x", px.x}, {"y", px.y}, {"what", what}});
}

void Autoplayer::queueDrag(eng::Vec2 from, eng::Vec2 to, const std::string& what, bool letGoEarly,
                           const eng::SceneObject* aim) {
  if (options_.taps) {
    // Two taps: the object lifts, then travels to the second tap. Letting go early taps short of it.
    if (letGoEarly) to = {(from.x + to.x) / 2, (from.y + to.y) / 2};
    queueTap(from, "lift " + what, aim);
    for (int i = 0; i < 8; ++i) gesture_.push_back({Step::Wait, from});
    queueTap(to, what, nullptr);
    for (int i = 0; i < 30; ++i) gesture_.push_back({Step::Wait, to});
    ++drags_;
    last_ = "taps " + what;
    return;
  }
  from = coarse(from);
  to = coarse(to);
  gesture_.push_back({Step::Down, from, aim ? aim->ref() : eng::ObjectRef{}});
  gesture_.push_back({Step::Wait, from});
  int steps = 24;
  int stop = letGoEarly ? steps / 2 : steps;
  for (int i = 1; i <= stop; ++i) {
    float t = static_cast<float>(i) / steps;
    float e = t * t * (3 - 2 * t);  // a hand speeds up and slows down
    // A slight arc, as a finger moves.
    float lift = std::sin(t * 3.14159f) * 30.0f;
    gesture_.push_back({Step::Move, {from.x + (to.x - from.x) * e, from.y + (to.y - from.y) * e - lift}});
  }
  for (int i = 0; i < 6 && !letGoEarly; ++i) gesture_.push_back({Step::Move, to});
  gesture_.push_back({Step::Up, gesture_.back().px});
  ++drags_;
  last_ = "drag " + what;
  eng::Trace::global().write(engine_.time().frameCount, "drag",
                             {{"x0", from.x}, {"y0", from.y}, {"x1", to.x}, {"y1", to.y}, {"what", what}});
}

bool Autoplayer::handleAds() {
  if (!presenter_) return false;
  if (auto agree = presenter_->consentButton(adsim::ConsentAnswer::Agree)) {
    queueTap(*agree, "consent agree", nullptr, true);
    return true;
  }
  if (auto close = presenter_->closeButton(); close && adUpFrames_ >= options_.adPatienceFrames) {
    queueTap(*close, "close advertisement", nullptr, true);
    return true;
  }
  if (presenter_->fullScreenUp()) return true;  // letting it run
  // A full-screen advertisement still counting down: wait for its close button.
  return engine_.paused();
}

bool Autoplayer::dragSomething() {
  for (kit::DragController* d : kit::activeDragControllers(engine_)) {
    std::string tag = d->targetTagNow();
    if (tag.empty()) continue;
    eng::SceneObject* target = engine_.findByTag(tag);
    if (!target) continue;
    eng::Vec2 from;
    if (!reachable(d->object(), from)) continue;
    eng::Vec2 to = screenOf(*target);
    bool clumsy = options_.clumsy && random_.range(0, 4) == 0;
    if (clumsy && random_.range(0, 2) == 0) {
      // Misses: lets go somewhere near, but not on, the target.
      to = {to.x + static_cast<float>(random_.range(-400, 400)), to.y + static_cast<float>(random_.range(150, 300))};
      to.y = std::min(to.y, engine_.screenSize().y - 5);
    }
    queueDrag(from, to, d->object().name() + " -> " + tag, clumsy, &d->object());
    return true;
  }
  return false;
}

bool Autoplayer::tapApplianceOrWrapper() {
  std::vector<eng::SceneObject*> candidates;
  engine_.forEachObject([&](eng::SceneObject& o) {
    auto* b = o.get<game::MyButton>();
    if (!b || !b->effective() || eng::Engine::onCanvas(o)) return;
    for (auto& c : o.components())
      if (auto* col = dynamic_cast<eng::Collider*>(c.get()); col && col->effective()) {
        candidates.push_back(&o);
        return;
      }
  });
  for (eng::SceneObject* o : candidates) {
    eng::Vec2 px;
    if (!o->activeInHierarchy() || !reachable(*o, px)) continue;
    queueTap(px, o->name(), o);
    return true;
  }
  return false;
}

bool Autoplayer::tapUiButton() {
  std::vector<std::pair<ButtonRole, eng::SceneObject*>> buttons;
  engine_.forEachObject([&](eng::SceneObject& o) {
    auto* b = o.get<eng::Button>();
    if (!b || !b->effective() || !b->interactable || !o.activeInHierarchy()) return;
    ButtonRole r = stageRoleOf(engine_, o);
    if (r == ButtonRole::None) r = roleOf(b->method);
    if (r != ButtonRole::None) buttons.push_back({r, &o});
  });
  auto pick = [&](ButtonRole role, bool randomly) -> eng::SceneObject* {
    std::vector<std::pair<eng::SceneObject*, eng::Vec2>> ok;
    for (auto& [r, o] : buttons) {
      eng::Vec2 px;
      if (r == role && reachable(*o, px)) ok.push_back({o, px});
    }
    if (ok.empty()) return nullptr;
    auto& chosen = randomly ? ok[static_cast<size_t>(random_.range(0, static_cast<int>(ok.size())))] : ok.front();
    queueTap(chosen.second, chosen.first->name(), chosen.first);
    return chosen.first;
  };
  // A watch-advertisement dialog that is open: watch it (that is how a lock opens).
  // Still open after that (no advertisement could be shown, and none said so): no, thank you.
  bool dialogOpen = false;
  for (auto& [r, o] : buttons) {
    eng::Vec2 px;
    dialogOpen = dialogOpen || (r == ButtonRole::Advert && reachable(*o, px));
  }
  if (!dialogOpen) saidYes_ = false;
  if (dialogOpen && !saidYes_ && pick(ButtonRole::Advert, false)) {
    saidYes_ = true;
    return true;
  }
  if (dialogOpen && saidYes_ && pick(ButtonRole::AdvertNo, false)) {
    saidYes_ = false;
    return true;
  }
  // With tryLocks, one lock per visit of a scene is tapped (it offers a rewarded advertisement).
  if (options_.tryLocks && !lockTried_ && pick(ButtonRole::Lock, true)) {
    lockTried_ = true;
    return true;
  }
  // Decoration: one option, now and then a second thought, then next.
  bool wantOption = optionTaps_ == 0 || (optionTaps_ == 1 && random_.range(0, 3) == 0);
  auto remember = [&](eng::SceneObject* o) {
    if (!o) return false;
    auto* b = o->get<eng::Button>();
    choices_[b->method] = b->arg.value;
    ++optionTaps_;
    return true;
  };
  if (wantOption && remember(pick(ButtonRole::Option, true))) return true;
  if (pick(ButtonRole::Next, false) || pick(ButtonRole::Play, false)) {
    optionTaps_ = 0;
    return true;
  }
  // An option row whose next button is not there yet: choose again.
  return remember(pick(ButtonRole::Option, true));
}

bool Autoplayer::decide() {
  if (handleAds()) return true;
  if (engine_.loadPending()) return false;
  if (engine_.activeSceneIndex() != sceneSeen_) {
    sceneSeen_ = engine_.activeSceneIndex();
    optionTaps_ = 0;
    lockTried_ = false;
    scenePlayer_ = makeScenePlayer(sceneSeen_, [this](const std::string& type) {
      bool found = false;
      engine_.forEachObject([&](eng::SceneObject& o) {
        for (auto& c : o.components()) found = found || type == c->typeName();
      });
      return found;
    });
  }
  if (scenePlayer_ && scenePlayer_->decide(*this)) return true;
  return dragSomething() || tapApplianceOrWrapper() || tapUiButton();
}

void Autoplayer::beforeFrame() {
  adUpFrames_ = presenter_ && presenter_->fullScreenUp() ? adUpFrames_ + 1 : 0;
  if (checkAim_) {
    // The press went down in the last frame: did it reach what it was meant for?
    checkAim_ = false;
    if (engine_.input().pressedObject(0) != aimed_.get()) {
      ++lost_;
      eng::Trace::global().write(engine_.time().frameCount, "lost press", {{"what", aimedWhat_}});
    }
    aimed_ = {};
  }
  if (!gesture_.empty()) {
    Step s = gesture_.front();
    gesture_.pop_front();
    switch (s.kind) {
      case Step::Down:
        engine_.pointerDown(0, s.px);
        aimed_ = s.aim;
        checkAim_ = s.aim.generation != 0;
        aimedWhat_ = last_;
        break;
      case Step::Move:
        engine_.pointerMove(0, s.px);
        break;
      case Step::Up:
        engine_.pointerUp(0, s.px);
        cooldown_ = options_.thinkFrames;
        break;
      case Step::Wait:
        break;
    }
    return;
  }
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  if (decide()) {
    idle_ = 0;
  } else {
    ++idle_;
    cooldown_ = 5;
  }
}

}  // namespace tools
