/*
 * Keeps one music player alive across scenes and picks its clip when the active scene changes. Two
 * sources can compete, the player's own and a tune handed over by a scene, and the shared static
 * state records which one is in charge. Volume does the switching: the player's source keeps
 * running at 0 while music is off or a scene tune holds the floor. update applies this every
 * frame, so a tune that vanished with its scene is noticed there.
 */
#include "base/bg_sound_controller.h"

#include "base/sound_manager.h"
#include "base/story.h"
#include "engine/audio/audio_library.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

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
  // A second player, as when its scene is loaded again, removes itself so that the first plays on
  // without a break.
  if (instance && instance != this) {
    engine().destroy(&object());
    return;
  }
  instance = this;
  engine().keepAcrossLoads(object());
}

void BgSoundController::start() {
  if (instance != this) return;
  // The tracks the music comes back to stay made; a scene's own track is freed once it is left.
  for (const std::string& c : clips) engine().audio().keep(c);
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
  // The level is recorded even while music is off: the kitchen tune then stores 0.33 but plays at
  // 0, and switching music on later restores 0.33.
  level_ = volume;
  s->setVolume(SoundManager::isMusic ? volume : 0);
  if (s->clip == clips[index] && s->isPlaying()) return;
  s->clip = clips[index];
  s->loop = true;
  s->play();
}

void BgSoundController::update(float) {
  if (instance != this) return;
  musicSwitched(engine());
  int scene = engine().activeSceneIndex();
  // sceneSeen_ starts at -1, which matches no scene index, so the first scene counts as newly
  // entered too.
  if (scene == sceneSeen_) return;
  sceneSeen_ = scene;
  if (sceneKind(scene) == SceneKind::Recipe)
    GamplayBGMusic();
  else if (scene == scene::MainMenu && audioSource.get() && audioSource.get()->isPlaying())
    NormalBgMusic();
}

void BgSoundController::setGameMusicVolume(eng::Engine& e, float volume) {
  if (eng::SceneObject* o = e.findByName(kObjectName))
    if (auto* music = o->get<eng::AudioSource>()) music->setVolume(volume);
}

void BgSoundController::playSceneTune(eng::Engine& e, const eng::Ref<eng::AudioSource>& tune,
                                      const eng::Ref<eng::AudioSource>& startSound) {
  if (!SoundManager::isMusic) return;
  setGameMusicVolume(e, 0);
  if (eng::AudioSource* s = startSound.get()) s->play();
  eng::AudioSource* t = tune.get();
  if (!t) return;
  t->ignoreListenerPause = true;
  t->loop = true;
  t->play();
  sceneTune_ = tune;
  tuneHeld_ = true;
  // Remembered because musicSwitched overwrites the source's volume: a tune at 0.5 goes to 0 with
  // music off and needs the 0.5 to come back.
  sceneTuneVolume_ = t->volume;
}

void BgSoundController::stopSceneTune(eng::Engine& e) {
  eng::AudioSource* t = sceneTune_.get();
  if (!t || !SoundManager::isMusic) return;
  setGameMusicVolume(e, gameMusicLevel());
  t->stop();
  sceneTune_ = {};
  tuneHeld_ = false;
}

void BgSoundController::musicSwitched(eng::Engine& e) {
  eng::AudioSource* t = sceneTune_.get();
  if (!t) {
    // A scene left without handing its tune back (the settings panel's home button): its tune went with
    // it, and the game's music comes back as stopSceneTune would bring it.
    if (tuneHeld_ && SoundManager::isMusic) setGameMusicVolume(e, gameMusicLevel());
    // Cleared so that the game's music is raised once and not on every frame, which would override
    // volumes set elsewhere, such as a minigame's mute.
    tuneHeld_ = false;
    sceneTune_ = {};
    return;
  }
  t->setVolume(SoundManager::isMusic ? sceneTuneVolume_ : 0);
  if (SoundManager::isMusic) setGameMusicVolume(e, 0);
}

// Index 2 needs at least three clips; with fewer, playClip logs an error and leaves the current
// tune and level as they were.
void BgSoundController::GamplayBGMusic() { playClip(2, 0.33f); }
void BgSoundController::NormalBgMusic() { playClip(1, 1); }

}  // namespace game
