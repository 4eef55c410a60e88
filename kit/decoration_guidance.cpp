#include "kit/decoration_guidance.h"

#include <cmath>

#include "engine/components/ui_rect.h"
#include "engine/core/engine.h"
#include "kit/recipe_frame.h"

namespace kit {

namespace {

// Greyed and a little see-through: plainly not ready, yet the child can see what is coming.
constexpr eng::Color kSettling{0.62f, 0.62f, 0.62f, 0.8f};
constexpr eng::Color kReady{1, 1, 1, 1};

// The option's frame and its picture take the colour.
void tintOption(eng::SceneObject& o, eng::Color c) {
  if (auto* img = o.get<eng::Image>()) img->color = c;
  if (eng::SceneObject* icon = o.findChild("Icon"))
    if (auto* img = icon->get<eng::Image>()) img->color = c;
}

bool isOption(const eng::SceneObject& o, const std::vector<eng::Ref<eng::Button>>& options) {
  for (auto& b : options)
    if (b.get() && &b.get()->object() == &o) return true;
  return false;
}

}  // namespace

void showSettling(const std::vector<eng::Ref<eng::Button>>& options) {
  for (auto& b : options)
    if (eng::Button* btn = b.get()) tintOption(btn->object(), kSettling);
}

void showReacting(const std::vector<eng::Ref<eng::Button>>& options) {
  for (auto& b : options)
    if (eng::Button* btn = b.get()) {
      tintOption(btn->object(), kReady);
      punchScale(btn->objectRef(), {0.12f, 0.12f, 0}, 0.3f, 4, 0.5f);
    }
}

bool looksSettling(const eng::Button& option) {
  auto* img = option.object().get<eng::Image>();
  return img && img->color.r < 1;
}

bool underLock(const eng::SceneObject& option, const std::vector<eng::Ref<eng::Button>>& options) {
  eng::SceneObject* strip = option.parent();
  if (!strip) return false;
  eng::Vec3 at = option.localPosition();
  for (eng::ObjectRef r : strip->children()) {
    eng::SceneObject* s = r.get();
    if (!s || s == &option || !s->activeSelf() || isOption(*s, options)) continue;
    auto* lock = s->get<eng::Button>();
    auto* rect = s->get<eng::UiRect>();
    if (!lock || !lock->enabled() || !rect) continue;
    eng::Vec3 p = s->localPosition(), k = s->localScale();
    if (std::fabs(at.x - p.x) <= rect->size.x * 0.5f * std::fabs(k.x) &&
        std::fabs(at.y - p.y) <= rect->size.y * 0.5f * std::fabs(k.y))
      return true;
  }
  return false;
}

void pointAtFreeOption(eng::ObjectRef hint, const std::vector<eng::Ref<eng::Button>>& options) {
  eng::SceneObject* h = hint.get();
  if (!h) return;
  // The option the hand points at as the strip is laid out (the nearest), and the hand's offset from it.
  eng::SceneObject* laidOut = nullptr;
  float best = 0;
  for (auto& b : options) {
    eng::Button* btn = b.get();
    if (!btn) continue;
    eng::Vec3 d = h->localPosition() - btn->object().localPosition();
    float dist = d.x * d.x + d.y * d.y;
    if (!laidOut || dist < best) {
      laidOut = &btn->object();
      best = dist;
    }
  }
  if (!laidOut) return;
  eng::Vec3 offset = h->localPosition() - laidOut->localPosition();
  auto free = [&](eng::SceneObject& o) { return o.activeSelf() && !underLock(o, options); };
  eng::SceneObject* target = free(*laidOut) ? laidOut : nullptr;
  for (auto& b : options)
    if (eng::Button* btn = b.get(); !target && btn && free(btn->object())) target = &btn->object();
  if (!target) {
    h->setActive(false);  // every option is locked: a hand there would offer an advertisement
    return;
  }
  h->setLocalPosition(target->localPosition() + offset);
  h->setActive(true);
}

void pointAtNext(eng::ObjectRef hint, eng::ObjectRef nextButton) {
  eng::SceneObject* h = hint.get();
  eng::SceneObject* next = nextButton.get();
  if (!h || !next) return;
  if (h->parent() != next) h->setParent(next, /*keepWorld=*/true);
  // The hand's fingertip lies 69.4 left of and 77.2 above the middle of its picture (ui/hand_hint); it
  // goes on the lower right of the button, so the button stays in sight. Its pulse keeps its own scale
  // near 1, whatever the scale it had on the strip.
  h->setLocalPosition({30 + 69.4f, -30 - 77.2f, 0});
  h->setActive(true);
}

}  // namespace kit
