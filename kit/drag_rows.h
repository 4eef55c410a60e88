#pragma once
// What a scene's drag-table rows are written with. A row reaches its scene controller through the
// controller's static `instance`; the controller's class is read off the member pointer, so a row names
// only the field or method: `.hint = kit::hint(&Scene::milkIndicator)`, `.hit = kit::step(&Scene::milkCollision)`,
// `.guard = kit::counterIs(&Scene::eggCounter, 1)`. With no such scene running a row does nothing: its hint
// is empty, its step is skipped and its guard is false.
#include "kit/drag_controller.h"

namespace kit {

// The hint object held in the scene's field.
template <class Scene>
std::function<eng::ObjectRef()> hint(eng::ObjectRef Scene::*field) {
  return [field] { return Scene::instance ? Scene::instance->*field : eng::ObjectRef{}; };
}

// The scene's step method.
template <class Scene>
std::function<void()> step(void (Scene::*method)()) {
  return [method] {
    if (Scene::instance) (Scene::instance->*method)();
  };
}

// True while the scene's counter holds n.
template <class Scene>
Guard counterIs(int Scene::*counter, int n) {
  return [counter, n] { return Scene::instance && Scene::instance->*counter == n; };
}

// True while the running scene passes test(scene).
template <class Scene, class Test>
Guard when(Test test) {
  return [test] { return Scene::instance && test(*Scene::instance); };
}

// Anything else a row does, on the running scene.
template <class Scene, class Fn>
std::function<void()> onScene(Fn fn) {
  return [fn] {
    if (Scene::instance) fn(*Scene::instance);
  };
}

}  // namespace kit
