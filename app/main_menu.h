#pragma once
// Scene 1: Play starts the story at the cake (never with an interstitial on the way), and Rate opens
// the game's page in the application store.
#include <string>

#include "engine/components/audio_source.h"
#include "engine/core/component.h"

namespace game {

class MainMenu : public eng::Component {
 public:
  eng::Ref<eng::AudioSource> playButton;
  eng::Ref<eng::AudioSource> normalButton;
  // Host of the store's web details page: a setting of the scene, neutral in the tree and filled in for a
  // release; the link itself is built in code.
  std::string storeHost;

  void OnClick_Play();
  void OnClick_RateUs();

  void start() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "MainMenu"; }
};

}  // namespace game
