#pragma once
// A canvas group: alpha, interactability and raycast blocking for everything on its object and
// below. Groups multiply their alpha and combine their flags down the tree; a group that ignores
// its parent groups stops the walk up. Only enabled groups on active objects count.

#include "host/core/component.h"

namespace host {

class GameObject;

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // What the groups on `object` and above it leave: the product of their alphas (each clamped to
  // 0..1), and whether all of them are interactable or block raycasts.
  static float AlphaFor(const GameObject& object);
  static bool InteractableFor(const GameObject& object);
  static bool BlocksRaycastsFor(const GameObject& object);
};

}  // namespace host
