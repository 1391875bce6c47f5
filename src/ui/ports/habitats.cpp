/*
 * Holds the food-need icon switch as one flag shared by the whole process, beside a lazily created
 * event.
 */
#include "ui/ports/habitats.h"

namespace fernwake::ui {

namespace {
bool gNeedsIconsActive = false;
}  // namespace

bool HabitatFoodNeedsBuildingModuleView::NeedsIconsActive() { return gNeedsIconsActive; }

void HabitatFoodNeedsBuildingModuleView::ToggleNeedsIcons(bool active) {
  if (active == gNeedsIconsActive) return;
  // The flag changes first: a handler that toggles to the same value again returns without another
  // raise.
  gNeedsIconsActive = active;
  ToggleNeedsIconsEvent().Raise(active);
}

host::Event<bool>& HabitatFoodNeedsBuildingModuleView::ToggleNeedsIconsEvent() {
  static host::Event<bool> event;
  return event;
}

void HabitatFoodNeedsBuildingModuleView::ResetForTesting() { gNeedsIconsActive = false; }

}  // namespace fernwake::ui
