/*
 * Walks the live, active roots with an enabled canvas and lists each layer root with its sort key.
 * Nested canvases are found with a stack, parents before children, so the running number in the
 * key follows the hierarchy.
 */
#include "engine/components/canvas_layers.h"

#include "engine/components/ui_rect.h"
#include "engine/core/engine.h"

namespace eng {

bool startsOwnLayer(const SceneObject& o) {
  auto* cv = o.get<Canvas>();
  return cv && cv->enabled() && o.parent();
}

void collectCanvasLayers(const Engine& e, std::vector<std::pair<long long, SceneObject*>>& out,
                         std::vector<SceneObject*>& scratch) {
  out.clear();
  long long seq = 0;
  // Order 2 on the third layer found gives 2000002. This holds while fewer than a million layers
  // are found.
  auto key = [&seq](const Canvas& cv) { return static_cast<long long>(cv.sortingOrder) * 1000000 + seq++; };
  for (ObjectRef r : e.roots()) {
    SceneObject* root = e.resolve(r);
    if (!root || !root->activeSelf() || root->destroyPending()) continue;
    auto* cv = root->get<Canvas>();
    if (!cv || !cv->enabled()) continue;
    out.push_back({key(*cv), root});
    // Nested layers, in hierarchy order.
    scratch.clear();
    scratch.push_back(root);
    while (!scratch.empty()) {
      SceneObject* o = scratch.back();
      scratch.pop_back();
      if (o != root && startsOwnLayer(*o)) out.push_back({key(*o->get<Canvas>()), o});
      // Pushed last to first, so the first child is popped first.
      for (size_t k = o->children().size(); k-- > 0;) {
        SceneObject* ch = e.resolve(o->children()[k]);
        if (ch && ch->activeSelf() && !ch->destroyPending()) scratch.push_back(ch);
      }
    }
  }
}

}  // namespace eng
