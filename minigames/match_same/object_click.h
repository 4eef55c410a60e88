#pragma once
// On every laid-out object of the match-the-same game: remembers where the object was laid out, and
// hands a tap on the object's button to the game's controller.
#include "engine/core/component.h"

namespace game {

class ObjectClick : public eng::Component {
 public:
  // The ObjectClick that started last (kept for parity with the controllers; nothing reads it).
  static inline ObjectClick* instance = nullptr;

  // World position of the object when this component started: its laid-out place.
  eng::Vec3 intialPosition{};

  void OnClick_Object();

  void start() override;
  void onDestroy() override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "ObjectClick"; }

 private:
  bool placeKnown_ = false;
};

}  // namespace game
