#include "app/party_scene.h"

#include <string>

#include "app/setting_handler.h"
#include "base/bg_sound_controller.h"
#include "base/run_state.h"
#include "base/sound_manager.h"
#include "base/sound_util.h"
#include "base/story.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "kit/recipe_frame.h"

namespace game {

namespace {
// Entry `choice` of a variant list. A choice the list has no entry for is a content fault (the party
// offers fewer variants than the recipe): it is logged and the first variant is shown instead, so the
// dessert is still on the table.
template <typename T>
T variant(const eng::Component& c, const std::vector<T>& list, int choice, const char* field, T none = T{}) {
  if (choice >= 0 && static_cast<size_t>(choice) < list.size()) return list[static_cast<size_t>(choice)];
  eng::Log::error(c.object().path() + ": " + field + " has no entry " + std::to_string(choice) + " (of " +
                  std::to_string(list.size()) + ")");
  return list.empty() ? none : list.front();
}
int sprite(const eng::Component& c, const std::vector<int>& list, int choice, const char* field) {
  return variant(c, list, choice, field, -1);
}

void showSprite(eng::ObjectRef layer, int sprite) {
  if (sprite >= 0) kit::setSprite(layer, sprite);
}
}  // namespace

void PartyScene::bindFields(eng::FieldBinder& b) {
  b.objects("cake", cake);
  b.objects("cakeCream", cakeCream);
  b.objects("cakeSprinkles", cakeSprinkles);
  b.object("cupCakeSheet", cupCakeSheet);
  b.sprites("sheetSprites", sheetSprites);
  b.object("cupCakeCream", cupCakeCream);
  b.sprites("cupCakeCreamSprites", cupCakeCreamSprites);
  b.object("cupCakeSprinkle", cupCakeSprinkle);
  b.sprites("cupCakeSprinkleSprites", cupCakeSprinkleSprites);
  b.object("donutCream", donutCream);
  b.sprites("donutCreamSprites", donutCreamSprites);
  b.object("donutNut", donutNut);
  b.sprites("donutNutSprites", donutNutSprites);
  b.object("donutSprinkle", donutSprinkle);
  b.sprites("donutSprinkleSprites", donutSprinkleSprites);
  b.objects("glassShakes", glassShakes);
  b.object("shakeStraw", shakeStraw);
  b.sprites("shakeStrawSprites", shakeStrawSprites);
  b.object("shakeCream", shakeCream);
  b.sprites("shakeCreamSprites", shakeCreamSprites);
  b.object("shakeSticker", shakeSticker);
  b.sprites("shakeStickerSprites", shakeStickerSprites);
  b.object("levelCompletePanel", levelCompletePanel);
  b.component("partyMusic", partyMusic);
  b.component("partyHorn", partyHorn);
  b.component("confettiRain", confettiRain);
}

const eng::MethodTable* PartyScene::methods() const {
  static const eng::MethodTable t = [] {
    eng::MethodTable m;
    m.add("SceneComplete", &PartyScene::SceneComplete);
    m.add("OnClick_Replay", &PartyScene::OnClick_Replay);
    m.add("OnClick_MainMenu", &PartyScene::OnClick_MainMenu);
    return m;
  }();
  return &t;
}

// When the scene is made: sound may play again, the desserts are laid as they were decorated, the time
// runs and the panel is due in 10 s.
void PartyScene::awake() {
  setListenerPause(engine(), false);
  showDesserts();
  engine().setTimeScale(1);
  engine().scheduler().invoke(*this, "SceneComplete", 10);
}

void PartyScene::showDesserts() {
  const Desserts& d = theRun.desserts;
  kit::setActive(variant(*this, cake, d.cake.shape, "cake"), true);
  kit::setActive(variant(*this, cakeCream, d.cake.cream, "cakeCream"), true);
  kit::setActive(variant(*this, cakeSprinkles, d.cake.sprinkle, "cakeSprinkles"), true);

  showSprite(cupCakeSheet, sprite(*this, sheetSprites, d.cupcake.sheet, "sheetSprites"));
  showSprite(cupCakeCream, sprite(*this, cupCakeCreamSprites, d.cupcake.cream, "cupCakeCreamSprites"));
  showSprite(cupCakeSprinkle, sprite(*this, cupCakeSprinkleSprites, d.cupcake.sprinkle, "cupCakeSprinkleSprites"));

  showSprite(donutCream, sprite(*this, donutCreamSprites, d.donut.cream, "donutCreamSprites"));
  showSprite(donutNut, sprite(*this, donutNutSprites, d.donut.nut, "donutNutSprites"));
  showSprite(donutSprinkle, sprite(*this, donutSprinkleSprites, d.donut.sprinkle, "donutSprinkleSprites"));

  kit::setActive(variant(*this, glassShakes, d.milkshake.shake, "glassShakes"), true);
  showSprite(shakeStraw, sprite(*this, shakeStrawSprites, d.milkshake.straw, "shakeStrawSprites"));
  showSprite(shakeCream, sprite(*this, shakeCreamSprites, d.milkshake.cream, "shakeCreamSprites"));
  showSprite(shakeSticker, sprite(*this, shakeStickerSprites, d.milkshake.sticker, "shakeStickerSprites"));
}

// The settings controller has set the sound flags by now (its start runs in the same start pass, and
// update() below follows the music switch from then on).
void PartyScene::start() {
  BgSoundController::playSceneTune(engine(), partyMusic);
  kit::play(partyHorn);
  kit::play(confettiRain);
}

// A panel that came due while the settings were open shows once they are closed.
void PartyScene::update(float) {
  if (panelWaiting_ && !SettingHandler::inputLocked()) SceneComplete();
}

void PartyScene::SceneComplete() {
  // The settings panel's grow takes 0.2 s before it stops the time: a panel due in that moment waits
  // for the settings to close instead of showing under them.
  panelWaiting_ = SettingHandler::inputLocked();
  if (panelWaiting_) return;
  if (eng::SceneObject* panel = levelCompletePanel.get(); panel && !panel->activeSelf()) {
    panel->setActive(true);
    kit::play(confettiRain);
  }
}

void PartyScene::OnClick_Replay() { leaveFor(nextScene(scene::Party)); }
void PartyScene::OnClick_MainMenu() { leaveFor(scene::MainMenu); }

// One way out only: a second tap before the load takes effect does nothing. The game's music comes back
// for the loading screen, as the minigames leave it.
void PartyScene::leaveFor(int buildIndex) {
  if (leaving_) return;
  leaving_ = true;
  BgSoundController::stopSceneTune(engine());
  goThrough(engine(), buildIndex);
}

}  // namespace game
