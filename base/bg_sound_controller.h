#pragma once
// The background-music player: one per process, on the scene object named "BackgroundMusic", kept
// across scene changes. Its sound source ignores the listener pause, so the music plays on while a
// panel pauses the sound effects. The settings controllers start it and switch it by volume.
//
// A scene may play a tune of its own instead (the minigames, the party): it hands the tune over with
// playSceneTune when it starts and calls stopSceneTune when it is left. While the tune plays, the game's
// music is silent and the music switch reaches the tune instead (musicSwitched, also applied every
// frame): music off is silence, music on is one tune.
#include <string>
#include <vector>

#include "engine/components/audio_source.h"
#include "engine/core/component.h"

namespace game {

class BgSoundController : public eng::Component {
 public:
  static constexpr const char* kObjectName = "BackgroundMusic";

  std::vector<std::string> clips;  // music clip names; entries 1 and 2 are used below
  eng::Ref<eng::AudioSource> audioSource;

  static BgSoundController* Instance() { return instance; }
  static void resetStatics() {
    instance = nullptr;
    sceneTune_ = {};
    tuneHeld_ = false;
  }

  // With music on: the game's music is silenced, `startSound` (if any) plays and `tune` starts, looping
  // through pauses at its own volume. With music off nothing starts and the scene stays silent.
  static void playSceneTune(eng::Engine& e, const eng::Ref<eng::AudioSource>& tune,
                            const eng::Ref<eng::AudioSource>& startSound = {});
  // Leaving the scene with music on: the tune stops and the game's music comes back. With music off the
  // tune (silent) goes with its scene, and the game's music stays silent.
  static void stopSceneTune(eng::Engine& e);
  // After the music switch has changed SoundManager::isMusic: a scene tune that plays is silenced or
  // brought back, and with music on the game's music stays silent under it. Without one, nothing.
  static void musicSwitched(eng::Engine& e);

  // The kitchen tune, quieter; and the menu tune at full volume.
  void GamplayBGMusic();
  void NormalBgMusic();
  // The volume the game's music plays at with music on: that of the tune it plays (the kitchen tune is
  // quieter than the menu's). Whoever brings the music back (the music switch, a scene's settings, a
  // scene tune ending) sets this, never full volume, so the kitchen tune never jumps up under an
  // advertisement or a loading screen.
  static float gameMusicLevel() { return instance ? instance->level_ : 1; }

  void awake() override;
  void start() override;
  // On entering a scene: the recipe scenes play the kitchen tune (GamplayBGMusic) and the main menu the
  // menu tune (NormalBgMusic); the minigames and the party keep theirs. A tune already playing is not
  // restarted, and music switched off stays silent.
  void update(float dt) override;
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "BgSoundController"; }

 private:
  void playClip(size_t index, float volume);
  static void setGameMusicVolume(eng::Engine& e, float volume);
  int sceneSeen_ = -1;
  float level_ = 1;
  static inline BgSoundController* instance = nullptr;
  static inline eng::Ref<eng::AudioSource> sceneTune_;  // forgotten when its scene has gone
  static inline float sceneTuneVolume_ = 1;
  static inline bool tuneHeld_ = false;  // a scene's tune was handed over and not yet given back
};

}  // namespace game
