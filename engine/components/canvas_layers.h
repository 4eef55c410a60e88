#pragma once
// Drawing layers of the user interface. Every root object with a canvas is a layer, and so is every
// object further down that has an enabled canvas of its own: it leaves its parent's layer and draws
// (and catches presses) by its own sorting order, so one card can be lifted above its neighbours.
// Equal orders keep hierarchy order.
#include <utility>
#include <vector>

namespace eng {

class Engine;
class SceneObject;

// (sort key, layer root) for every layer of the live, active objects, unsorted; `scratch` is a work list.
// Sorting by the key gives back-to-front order.
void collectCanvasLayers(const Engine& e, std::vector<std::pair<long long, SceneObject*>>& out,
                         std::vector<SceneObject*>& scratch);
// Does this object start a layer of its own (a canvas below a root)?
bool startsOwnLayer(const SceneObject& o);

}  // namespace eng
