#pragma once
// The recipe-selection panel of the main menu: four pages (one shown at a time) paged by next and
// previous, a big picture button on each page that goes straight to that recipe. While the panel is
// open it holds the same input lock and freeze as the settings panel.
#include <vector>

#include "engine/components/audio_source.h"
#include "engine/components/ui_elements.h"
#include "engine/core/component.h"
#include "engine/tween/tween_manager.h"

namespace game {

class SelectionHandler : public eng::Component {
 public:
  std::vector<eng::ObjectRef> menu;                  // pages 0..3; the scene starts with page 0 alone active
  eng::Ref<eng::Button> nextButton, previousButton;  // each with an animator
  int menuCounter = 0;
  eng::Ref<eng::AudioSource> normalButton;
  eng::ObjectRef selectionPanel;
  eng::ObjectRef selectionMainBoard;

  static inline SelectionHandler* instance = nullptr;
  static void resetStatics() { instance = nullptr; }

  void OnClick_SelectionButton();
  void OnClick_CloseSelectionButton();
  void OnClick_Next();
  void OnClick_Previous();
  void OnClick_Cake();
  void OnClick_CupCake();
  void OnClick_Donut();
  void OnClick_MilkShake();

  void awake() override;
  void start() override { instance = this; }
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "SelectionHandler"; }

 private:
  void showPage(int from, int to);
  void setNavigation(const eng::Ref<eng::Button>& b, eng::Vec3 restScale, bool on);
  void goToRecipe(int buildIndex);

  eng::Vec3 nextRestScale_{1, 1, 1}, previousRestScale_{1, 1, 1};
  eng::TweenHandle boardTween_;  // see SettingHandler: a quick close must not be frozen by a late grow
};

}  // namespace game
