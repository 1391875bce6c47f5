/*
 * Sets the drag threshold from the screen's density once, at creation.
 */
#include "ui/layout/dynamic_drag_threshold_event_system.h"

#include <algorithm>

#include "foundation/build/game_constants.h"

namespace fernwake::ui::layout {

int DynamicDragThresholdEventSystem::ThresholdForCurrentDPI() {
  const double dpi = foundation::VRNGameConstants::CurrentDPI();
  // At 420 DPI 13.125 is cut to 13; at 96 DPI 3 is raised to 5.
  return std::max(DefaultPixelDragThreshold, static_cast<int>(dpi * DefaultPixelDragThreshold / ReferenceDPI));
}

void DynamicDragThresholdEventSystem::OnCreate() {
  host::EventSystem::OnCreate();
  pixelDragThreshold = ThresholdForCurrentDPI();
}

}  // namespace fernwake::ui::layout
