#include "host/ui/canvas_group.h"

#include <algorithm>
#include <vector>

#include "host/core/game_object.h"

namespace host {
namespace {

// Calls `visit` for every counting group from `object` up; stops when it answers false or at a
// group that ignores its parents.
// Selectables ask every frame: an object's groups are read without allocating unless it has more
// than a handful.
template <class F>
void Walk(const GameObject& object, F&& visit) {
  constexpr size_t kRoom = 4;
  for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
    CanvasGroup* room[kRoom];
    std::vector<CanvasGroup*> more;
    CanvasGroup* const* groups = room;
    const size_t count = o->GetAllInto<CanvasGroup>(room, kRoom);
    if (count > kRoom) {
      more = o->GetAll<CanvasGroup>();
      groups = more.data();
    }
    bool stop = false;
    for (size_t i = 0; i < count; ++i) {
      CanvasGroup* g = groups[i];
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
