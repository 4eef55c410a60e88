#include "minigames/match_same/object_click.h"

#include "engine/core/scene_object.h"
#include "minigames/match_same/minigame_matching.h"

namespace game {

const eng::MethodTable* ObjectClick::methods() const {
  static const eng::MethodTable t = [] {
    eng::MethodTable m;
    m.add("OnClick_Object", &ObjectClick::OnClick_Object);
    return m;
  }();
  return &t;
}

void ObjectClick::start() {
  instance = this;
  intialPosition = object().position();
  placeKnown_ = true;
}

void ObjectClick::onDestroy() {
  if (instance == this) instance = nullptr;
}

void ObjectClick::OnClick_Object() {
  // A tap in the very frame the object was laid out comes before its start: it is still in its place.
  if (!placeKnown_) {
    intialPosition = object().position();
    placeKnown_ = true;
  }
  if (MinigameMatching* game = MinigameMatching::instance) game->objectTapped(object());
}

}  // namespace game
