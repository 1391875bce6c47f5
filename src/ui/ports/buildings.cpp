/*
 * Keeps one process-wide flag for the level icons, with an event created on first use.
 */
#include "ui/ports/buildings.h"

namespace fernwake::ui {

namespace {
bool gUpgradeIconsActive = false;
}  // namespace

bool UpgradeBuildingModuleView::UpgradeIconsActive() { return gUpgradeIconsActive; }

void UpgradeBuildingModuleView::ToggleUpgradeIcons(bool active) {
  if (active == gUpgradeIconsActive) return;
  // Stored before the raise, so a handler that reads UpgradeIconsActive already gets the new
  // value.
  gUpgradeIconsActive = active;
  ToggleLevelIconEvent().Raise(active);
}

host::Event<bool>& UpgradeBuildingModuleView::ToggleLevelIconEvent() {
  static host::Event<bool> event;
  return event;
}

void UpgradeBuildingModuleView::ResetForTesting() { gUpgradeIconsActive = false; }

}  // namespace fernwake::ui
