/*
 * Collects the scenes to search before the first visit, then walks each root's tree until the
 * visitor answers false.
 */
#include "host/scenes/find.h"

#include "host/loop/host.h"
#include "host/scenes/scene_manager.h"

namespace host {
namespace {

// False once the visit asked to stop.
bool Walk(GameObject& o, bool includeInactive, const std::function<bool(GameObject&)>& visit) {
  if (!includeInactive && !o.activeSelf()) return true;  // nor its children
  if (!visit(o)) return false;
  // Iterates a copy, so a visit that adds, removes or reorders children does not upset the loop.
  for (GameObject* child : std::vector<GameObject*>(o.Children())) {
    if (!Walk(*child, includeInactive, visit)) return false;
  }
  return true;
}

}  // namespace

void ForEachSceneObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) {
  // Taken up front, so a visit that opens or closes scenes does not shift the indices being read.
  std::vector<Scene> scenes;
  for (int i = 0; i < SceneManager::sceneCount(); ++i) scenes.push_back(SceneManager::GetSceneAt(i));
  scenes.push_back(SceneManager::KeptAcrossScenesHolder());
  for (const Scene& scene : scenes) {
    for (GameObject* root : Host::Get().RootObjects(scene)) {
      if (!Walk(*root, includeInactive, visit)) return;
    }
  }
}

GameObject* FindByName(std::string_view name, bool includeInactive) {
  GameObject* found = nullptr;
  ForEachSceneObject(includeInactive, [&](GameObject& o) {
    // The first match ends the whole search, later scenes included.
    if (o.name == name) found = &o;
    return found == nullptr;
  });
  return found;
}

}  // namespace host
