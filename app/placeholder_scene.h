#pragma once
// Stand-in controller for a scene whose own content has not been built yet, so that the whole story can
// be walked: on to the next scene of the story, or back to the menu, both through the loading screen.
// It starts like the recipe scenes do (time scale 1, listener pause lifted).
#include "engine/core/component.h"

namespace game {

class PlaceholderScene : public eng::Component {
 public:
  int nextScene = -1;

  void OnClick_Next();
  void OnClick_MainMenu();

  void start() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "PlaceholderScene"; }
};

}  // namespace game
