/*
 * Runs a panel of four recipe pages, with arrows to turn them and a button on each recipe that
 * leaves for its scene. Opening pauses the sound, sets the settings handler's settingCheck and
 * grows the board before stopping time; closing undoes these and shrinks the board before hiding
 * the panel. menuCounter holds the current page, and the arrow handlers keep it in step with the
 * visible page and with which arrows work.
 */
#include "app/selection_handler.h"

#include "app/setting_handler.h"
#include "base/sound_util.h"
#include "base/story.h"
#include "engine/components/animator.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"

namespace game {

void SelectionHandler::bindFields(eng::FieldBinder& b) {
  b.objects("menu", menu);
  // The arrow handlers name pages 0 to 3 outright, so another count would leave pages out of reach
  // or turn to ones that do not exist.
  if (menu.size() != 4) b.fail("menu", "the recipe selection has 4 pages, not " + std::to_string(menu.size()));
  b.component("nextButton", nextButton);
  b.component("previousButton", previousButton);
  // Nothing here applies this starting value to the pages or arrows, so the scene must lay out the
  // same page active and the arrows to match.
  b.integer("menuCounter", menuCounter);
  b.component("normalButton", normalButton);
  b.object("selectionPanel", selectionPanel);
  b.object("selectionMainBoard", selectionMainBoard);
}

const eng::MethodTable* SelectionHandler::methods() const {
  static const eng::MethodTable t = [] {
    eng::MethodTable m;
    m.add("OnClick_SelectionButton", &SelectionHandler::OnClick_SelectionButton);
    m.add("OnClick_CloseSelectionButton", &SelectionHandler::OnClick_CloseSelectionButton);
    m.add("OnClick_Next", &SelectionHandler::OnClick_Next);
    m.add("OnClick_Previous", &SelectionHandler::OnClick_Previous);
    m.add("OnClick_Cake", &SelectionHandler::OnClick_Cake);
    m.add("OnClick_CupCake", &SelectionHandler::OnClick_CupCake);
    m.add("OnClick_Donut", &SelectionHandler::OnClick_Donut);
    m.add("OnClick_MilkShake", &SelectionHandler::OnClick_MilkShake);
    return m;
  }();
  return &t;
}

void SelectionHandler::awake() {
  // The arrows' resting size, so that one whose pulse is switched off does not stay mid-pulse.
  if (eng::Button* n = nextButton.get()) nextRestScale_ = n->object().localScale();
  if (eng::Button* p = previousButton.get()) previousRestScale_ = p->object().localScale();
}

void SelectionHandler::onDestroy() {
  if (instance == this) instance = nullptr;
}

void SelectionHandler::OnClick_SelectionButton() {
  if (SoundManager::isSound) {
    ignorePause(normalButton);
    playSound(normalButton);
  }
  setListenerPause(engine(), true);
  if (SettingHandler* s = SettingHandler::instance) s->settingCheck = true;
  if (eng::SceneObject* panel = selectionPanel.get()) panel->setActive(true);
  // A closing tween still running would hide the panel at its end, just after it was reopened.
  boardTween_.kill();
  eng::SceneObject* board = selectionMainBoard.get();
  if (!board) return;
  // Time stops only once the board has its full size, so a close within these 0.2 s has to cancel
  // this tween.
  boardTween_ = engine().tweens().scale(*board, eng::Vec3{1.8f, 1.8f, 0}, 0.2f).onComplete(*this, [this] {
    engine().setTimeScale(0);
  });
}

void SelectionHandler::OnClick_CloseSelectionButton() {
  setListenerPause(engine(), false);
  ignorePause(normalButton);
  playSound(normalButton);
  if (SettingHandler* s = SettingHandler::instance) s->settingCheck = false;
  engine().setTimeScale(1);
  // Otherwise an unfinished opening tween could still set the time scale to 0 after the panel was
  // closed.
  boardTween_.kill();
  eng::SceneObject* board = selectionMainBoard.get();
  if (!board) return;
  boardTween_ = engine().tweens().scale(*board, eng::Vec3{0, 0, 0}, 0.2f).onComplete(*this, [this] {
    if (eng::SceneObject* panel = selectionPanel.get()) panel->setActive(false);
  });
}

void SelectionHandler::showPage(int from, int to) {
  if (from >= 0 && from < static_cast<int>(menu.size()))
    if (eng::SceneObject* p = menu[from].get()) p->setActive(false);
  if (to >= 0 && to < static_cast<int>(menu.size()))
    if (eng::SceneObject* p = menu[to].get()) p->setActive(true);
  // Stored even when out of range, so callers must pass a real page.
  menuCounter = to;
}

void SelectionHandler::setNavigation(const eng::Ref<eng::Button>& b, eng::Vec3 restScale, bool on) {
  eng::Button* btn = b.get();
  if (!btn) return;
  btn->interactable = on;
  if (auto* anim = btn->object().get<eng::Animator>()) {
    anim->setEnabled(on);
    // A disabled animator leaves the scale where the pulse had brought it, so the size saved in
    // awake() is put back.
    if (!on) btn->object().setLocalScale(restScale);
  }
}

// Only the ends change an arrow: leaving page 0 turns the previous arrow on, and reaching page 3
// turns the next arrow off. On page 3 a further tap does nothing.
void SelectionHandler::OnClick_Next() {
  switch (menuCounter) {
    case 0:
      showPage(0, 1);
      setNavigation(previousButton, previousRestScale_, true);
      break;
    case 1:
      showPage(1, 2);
      break;
    case 2:
      showPage(2, 3);
      setNavigation(nextButton, nextRestScale_, false);
      break;
    default:
      break;
  }
}

// Mirrors OnClick_Next: leaving page 3 turns the next arrow back on, and reaching page 0 turns the
// previous arrow off.
void SelectionHandler::OnClick_Previous() {
  switch (menuCounter) {
    case 1:
      showPage(1, 0);
      setNavigation(previousButton, previousRestScale_, false);
      break;
    case 2:
      showPage(2, 1);
      break;
    case 3:
      showPage(3, 2);
      setNavigation(nextButton, nextRestScale_, true);
      break;
    default:
      break;
  }
}

void SelectionHandler::goToRecipe(int buildIndex) {
  // The time scale and listener pause stay as the open panel left them; the loading screen resets both.
  playSound(normalButton);
  goThrough(engine(), buildIndex);
}

void SelectionHandler::OnClick_Cake() { goToRecipe(scene::CakeBaking); }
void SelectionHandler::OnClick_CupCake() { goToRecipe(scene::CupCakeBaking); }
void SelectionHandler::OnClick_Donut() { goToRecipe(scene::DonutBaking); }
void SelectionHandler::OnClick_MilkShake() { goToRecipe(scene::MilkShake); }

}  // namespace game
