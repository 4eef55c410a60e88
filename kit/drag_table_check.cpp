#include "kit/drag_table_check.h"

#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace kit {

void checkDragTable(eng::Engine& e, eng::FieldBinder& b, const DragTable& table) {
  // Every tag and name in the scene, inactive objects included: most wait hidden for their step.
  std::set<std::string> tags, names;
  std::vector<const eng::SceneObject*> todo;
  for (eng::ObjectRef r : e.roots())
    if (const eng::SceneObject* o = r.get()) todo.push_back(o);
  while (!todo.empty()) {
    const eng::SceneObject* o = todo.back();
    todo.pop_back();
    tags.insert(o->tag());
    names.insert(o->name());
    for (eng::ObjectRef c : o->children())
      if (const eng::SceneObject* x = c.get()) todo.push_back(x);
  }
  std::set<std::string> told;
  // Rows' keys are tags or, in a table by name, names; targets are always tags.
  auto need = [&](const std::string& key, bool byName, const std::string& role) {
    if (key.empty() || (byName ? names : tags).count(key) || !told.insert(key).second) return;
    b.failSetting("", std::string("its drag table needs an object with the ") + (byName ? "name" : "tag") + " '" + key +
                          "' (" + role + "), and the scene has none");
  };
  for (const PressRow& r : table.press) need(r.key, table.byName, "dragged");
  for (const HitRow& r : table.drag) {
    need(r.key, table.byName, "dragged");
    need(r.targetTag, false, "the target of '" + r.key + "'");
  }
  for (const PressRow& r : table.release) need(r.key, table.byName, "dragged");
}

}  // namespace kit
