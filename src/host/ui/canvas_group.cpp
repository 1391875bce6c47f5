#include "host/ui/canvas_group.h"

#include <algorithm>
#include <vector>

#include "host/core/fast_cast.h"
#include "host/core/game_object.h"

namespace host {
namespace {

// Calls `visit` for every counting group from `object` up; stops when it answers false or at a
// group that ignores its parents.
// Selectables ask every frame: an object's groups are read without allocating unless it has more
// than a handful.
template <class F>
void Walk(const GameObject& object, F&& visit) {
  constexpr size_t kRoom = 8;
  for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
    Component* room[kRoom];
    std::vector<Component*> more;
    Component* const* components = room;
    const size_t count = o->GetAllInto<Component>(room, kRoom);
    if (count > kRoom) {
      more = o->GetAll<Component>();
      components = more.data();
    }
    bool stop = false;
    for (size_t i = 0; i < count; ++i) {
      // Through the remembered casts: every object up to the root is asked, for every selectable.
      auto* g = FastCast<CanvasGroup>(components[i]);
      if (g == nullptr || !g->isActiveAndEnabled()) continue;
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
