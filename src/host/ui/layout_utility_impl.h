/*
 * Finds one layout answer through a caller-supplied reader, and can also tell which element gave
 * it.
 */
#pragma once
// The template body of LayoutUtility::GetLayoutProperty (included by layout_element.h).

#include <limits>

#include "host/core/game_object.h"
#include "host/ui/rect_transform.h"

namespace host {

template <class F>
float LayoutUtility::GetLayoutProperty(const RectTransform& rect, F&& property, float fallback,
                                       ILayoutElement** source) {
  if (source != nullptr) *source = nullptr;
  float best = fallback;
  int bestPriority = std::numeric_limits<int>::min();
  for (const auto& entry : rect.layoutComponents().elements) {
    if (!entry.on()) continue;
    ILayoutElement* e = entry.part;
    const int priority = e->layoutPriority();
    // Checked before the call, so `property` is not run on an element that cannot win.
    if (priority < bestPriority) continue;
    const float value = property(*e);
    if (value < 0) continue;
    // The first answer of 0 or more normally replaces the fallback even when smaller: fallback 50
    // and answer 20 give 20.
    if (priority > bestPriority || value > best) {
      best = value;
      bestPriority = priority;
      if (source != nullptr) *source = e;
    }
  }
  return best;
}

}  // namespace host
