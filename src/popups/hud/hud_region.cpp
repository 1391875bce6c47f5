#include "popups/hud/hud_region.h"

namespace fernwake::popups {

void HUDRegion::SetShowing(bool isShowing, bool fastDisappear) {
  // A copy: an element's handlers may change the list.
  const std::vector<host::Ref<HUDRegionElement>> elements = _hudRegionElements;
  for (const host::Ref<HUDRegionElement>& ref : elements) {
    if (HUDRegionElement* element = ref.get()) element->SetRegionShowing(isShowing, fastDisappear);
  }
  VisibilityChangedEvent.Raise(isShowing);
}

}  // namespace fernwake::popups
