#include "host/ui/layout_element.h"

#include <algorithm>
#include <limits>

#include "host/ui/layout_queue.h"

namespace host {

void LayoutElement::SetIgnoreLayout(bool ignore) {
  if (ignore == ignoreLayout_) return;
  ignoreLayout_ = ignore;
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
  if (!isActiveAndEnabled() && enabled()) return;
  LayoutQueue::MarkLayoutForRebuild(RectTransform::Ensure(gameObject()));
}

LayoutUtility::Sizes LayoutUtility::GetSizes(const RectTransform& rect, int axis) {
  // The three answers by priority side by side, as GetLayoutProperty reads each.
  struct Best {
    float value = 0;
    int priority = std::numeric_limits<int>::min();
    void Offer(float v, int p) {
      if (p < priority || v < 0) return;
      if (p > priority || v > value) {
        value = v;
        priority = p;
      }
    }
  } min, preferred, flexible;
  for (Behaviour* b : rect.gameObject().GetAll<Behaviour>()) {
    auto* e = dynamic_cast<ILayoutElement*>(b);
    if (e == nullptr || !b->isActiveAndEnabled()) continue;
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
  return {min.value, std::max(min.value, preferred.value), flexible.value};
}

}  // namespace host
