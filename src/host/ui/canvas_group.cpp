#include "host/ui/canvas_group.h"

#include <algorithm>

#include "host/core/game_object.h"

namespace host {
namespace {

// Calls `visit` for every counting group from `object` up; stops when it answers false or at a
// group that ignores its parents.
template <class F>
void Walk(const GameObject& object, F&& visit) {
  for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
    bool stop = false;
    for (CanvasGroup* g : o->GetAll<CanvasGroup>()) {
      if (!g->isActiveAndEnabled()) continue;
      if (!visit(*g)) return;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

float CanvasGroup::AlphaFor(const GameObject& object) {
  float a = 1;
  Walk(object, [&](const CanvasGroup& g) {
    a *= std::clamp(g.alpha, 0.0f, 1.0f);
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableFor(const GameObject& object) {
  bool yes = true;
  Walk(object, [&](const CanvasGroup& g) { return yes = g.interactable; });
  return yes;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject& object) {
  bool yes = true;
  Walk(object, [&](const CanvasGroup& g) { return yes = g.blocksRaycasts; });
  return yes;
}

}  // namespace host
