/*
 * Queues a rebuild when a hand-set size, priority or ignore flag really changes, sorts an object's
 * components into the layout roles they fill, and picks the winning size answers from those lists.
 * One component may stand in several lists: a layout group is an element, a group and a
 * controller.
 */
#include "host/ui/layout_element.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "host/core/component_kind.h"
#include "host/core/fast_cast.h"
#include "host/ui/layout_queue.h"

namespace host {

void LayoutElement::SetIgnoreLayout(bool ignore) {
  if (ignore == ignoreLayout_) return;
  ignoreLayout_ = ignore;
  // Marking climbs from this object through the enabled groups above it, so the parent group
  // collects its children afresh even while this one is ignored.
  SetDirty();
}

void LayoutElement::SetLayoutPriority(int priority) {
  if (priority == layoutPriority_) return;
  layoutPriority_ = priority;
  SetDirty();
}

void LayoutElement::Set(float& field, float value) {
  if (value == field) return;
  field = value;
  SetDirty();
}

void LayoutElement::SetDirty() {
  // An enabled component on an inactive object stops here; one that is itself switched off goes
  // on, so OnDisable can still queue the layout that loses its answers.
  if (!isActiveAndEnabled() && enabled()) return;
  LayoutQueue::MarkLayoutForRebuild(RectTransform::Ensure(gameObject()));
}

LayoutComponents::LayoutComponents(const GameObject& object) {
  // Read into room on the stack: the lists are made for every rect transform a park's views lay
  // out, and the vector GetAll answers cost an allocation for each. An object with more components
  // than the room is read with GetAll.
  constexpr size_t kRoom = 16;
  Component* room[kRoom];
  std::vector<Component*> many;
  const size_t count = object.GetAllInto<Component>(room, kRoom);
  Component* const* all = room;
  if (count > kRoom) {
    many = object.GetAll<Component>();
    all = many.data();
  }
  for (size_t n = 0; n < count; ++n) {
    Component* c = all[n];
    if (detail::IsTransform(*c)) continue;
    const Behaviour* b = c->AsBehaviour();
    if (auto* e = FastCast<ILayoutElement>(c)) elements.push_back({e, b});
    if (auto* g = FastCast<ILayoutGroup>(c)) groups.push_back({g, b});
    if (auto* i = FastCast<ILayoutIgnorer>(c)) ignorers.push_back({i, b});
    if (auto* l = FastCast<ILayoutController>(c)) {
      if (FastCast<ILayoutSelfController>(l) != nullptr) {
        // Inserting at the front also reverses the self controllers among themselves: group, A, B
        // in component order becomes B, A, group.
        controllers.insert(controllers.begin(), {l, b});
      } else {
        controllers.push_back({l, b});
      }
    }
  }
}

bool LayoutComponents::hasEnabledGroup() const {
  return std::any_of(groups.begin(), groups.end(), [](const auto& e) { return e.on(); });
}
bool LayoutComponents::hasEnabledController() const {
  return std::any_of(controllers.begin(), controllers.end(), [](const auto& e) { return e.on(); });
}
bool LayoutComponents::ignoresLayout() const {
  return std::any_of(ignorers.begin(), ignorers.end(), [](const auto& e) { return e.on() && e.part->ignoreLayout(); });
}

LayoutUtility::Sizes LayoutUtility::GetSizes(const RectTransform& rect, int axis) {
  // The three answers by priority side by side, as GetLayoutProperty reads each.
  struct Best {
    float value = 0;
    int priority = std::numeric_limits<int>::min();
    void Offer(float v, int p) {
      if (p < priority || v < 0) return;
      // A higher priority replaces even a larger value. With 120 at priority 0, an 80 at priority
      // 1 gives 80, while a -1 at priority 1 has already returned and leaves 120.
      if (p > priority || v > value) {
        value = v;
        priority = p;
      }
    }
  } min, preferred, flexible;
  for (const auto& entry : rect.layoutComponents().elements) {
    if (!entry.on()) continue;
    const ILayoutElement* e = entry.part;
    const int p = e->layoutPriority();
    if (axis == 0) {
      min.Offer(e->minWidth(), p);
      preferred.Offer(e->preferredWidth(), p);
      flexible.Offer(e->flexibleWidth(), p);
    } else {
      min.Offer(e->minHeight(), p);
      preferred.Offer(e->preferredHeight(), p);
      flexible.Offer(e->flexibleHeight(), p);
    }
  }
  // Min 100 with preferred 60 gives preferred 100; a size without an answer stays 0.
  return {min.value, std::max(min.value, preferred.value), flexible.value};
}

}  // namespace host
