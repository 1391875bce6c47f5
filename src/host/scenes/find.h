#pragma once
// Queries over every open scene and then the holder of objects kept across scenes, in scene
// order, each scene's roots in sibling order (as Scene::GetRootGameObjects lists them), each
// root's tree depth first (an object before its children, children in sibling order). Without
// includeInactive, objects that are not active in their hierarchy are skipped (a component counts
// whether or not it is enabled).
//
// For searches in one subtree see GameObject::GetInChildren and GetInParents.

#include <functional>
#include <string_view>
#include <vector>

#include "host/core/game_object.h"

namespace host {

// Visits objects in the order above until `visit` answers false.
void ForEachSceneObject(bool includeInactive, const std::function<bool(GameObject&)>& visit);

// The first active object of that name.
GameObject* FindByName(std::string_view name, bool includeInactive = false);

template <class T>
T* FindFirst(bool includeInactive = false) {
  T* found = nullptr;
  ForEachSceneObject(includeInactive, [&](GameObject& o) {
    found = o.Get<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> FindAll(bool includeInactive = false) {
  std::vector<T*> out;
  ForEachSceneObject(includeInactive, [&](GameObject& o) {
    for (T* t : o.GetAll<T>()) out.push_back(t);
    return true;
  });
  return out;
}

}  // namespace host
