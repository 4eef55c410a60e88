/*
 * Keeps one music source alive and picks its tune by scene. awake settles which copy survives,
 * start fetches the source, and update compares the active scene index with the last one seen, so
 * a tune is chosen once per scene change. Both tunes go through playClip, which does nothing until
 * start has found a source.
 */
#include "app/bg_sound_controller.h"

#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "app/scene_index.h"
#include "app/sound_manager.h"

namespace game {

void BgSoundController::bindFields(eng::FieldBinder& b) { b.texts("clips", clips, eng::FieldBinder::Required); }

const eng::MethodTable* BgSoundController::methods() const {
  static const eng::MethodTable t = [] {
    eng::MethodTable m;
    m.add("GamplayBGMusic", &BgSoundController::GamplayBGMusic);
    m.add("NormalBgMusic", &BgSoundController::NormalBgMusic);
    return m;
  }();
  return &t;
}

void BgSoundController::awake() {
  if (instance && instance != this) {
    engine().destroy(&object());
    return;
  }
  instance = this;
  engine().keepAcrossLoads(object());
}

void BgSoundController::start() {
  // A duplicate that awake sent for destruction may still get here; it must not set up a second
  // source.
  if (instance != this) return;
  audioSource = eng::refTo(object().get<eng::AudioSource>());
  if (eng::AudioSource* s = audioSource.get()) {
    s->ignoreListenerPause = true;
    s->setVolume(1);
  } else {
    eng::Log::error(object().path() + ": the background music has no sound source");
  }
}

void BgSoundController::onDestroy() {
  if (instance == this) instance = nullptr;
}

void BgSoundController::playClip(size_t index, float volume) {
  eng::AudioSource* s = audioSource.get();
  if (!s) return;
  if (index >= clips.size()) {
    eng::Log::error(object().path() + ": no music clip " + std::to_string(index));
    return;
  }
  // Volume is set before the early return, so a changed music switch reaches a tune already
  // playing; switched off, the clip runs on at volume 0.
  s->setVolume(SoundManager::isMusic ? volume : 0);
  if (s->clip == clips[index] && s->isPlaying()) return;
  s->clip = clips[index];
  s->loop = true;
  s->play();
}

void BgSoundController::update(float) {
  if (instance != this) return;
  int scene = engine().activeSceneIndex();
  if (scene == sceneSeen_) return;
  sceneSeen_ = scene;
  // Relies on the recipe scenes having consecutive indices from CakeBaking to MilkShake. The main
  // menu only swaps a tune already playing and does not start one.
  if (scene >= scene::CakeBaking && scene <= scene::MilkShake)
    GamplayBGMusic();
  else if (scene == scene::MainMenu && audioSource.get() && audioSource.get()->isPlaying())
    NormalBgMusic();
}

void BgSoundController::GamplayBGMusic() { playClip(2, 0.33f); }
void BgSoundController::NormalBgMusic() { playClip(1, 1); }

}  // namespace game
