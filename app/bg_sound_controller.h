#pragma once
// The background-music player: one per process, on the scene object named "BackgroundMusic", kept
// across scene changes. Its sound source ignores the listener pause, so the music plays on while a
// panel pauses the sound effects. The settings controllers start it and switch it by volume.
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
  static void resetStatics() { instance = nullptr; }

  // The kitchen tune, quieter; and the menu tune at full volume.
  void GamplayBGMusic();
  void NormalBgMusic();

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
  int sceneSeen_ = -1;
  static inline BgSoundController* instance = nullptr;
};

}  // namespace game
