#pragma once
// The last of a building's input modules: a tap that no other module took opens the building popup
// for the building.

#include "app/popups/popup_manager.h"
#include "island/grid_tile.h"

namespace fernwake::buildings {

class TARNBuilding;

class BuildingPopupBuildingModule final : public island::IBuildingInputModule {
 public:
  // Both must outlive the module.
  BuildingPopupBuildingModule(app::PopupManager& popupManager, TARNBuilding& building)
      : _popupManager(popupManager), _building(building) {}

  island::BuildingInputPriority Priority() const override { return island::BuildingInputPriority::BuildingPopup; }
  bool OnPressDown(host::Vector2) override { return false; }
  bool OnPressUp() override { return false; }
  // Requests the building popup, buy buttons shown, no tab chosen.
  bool OnPressed() override;
  bool OnLongPressed() override { return false; }
  bool OnDrag(host::Vector2) override { return false; }

 private:
  app::PopupManager& _popupManager;
  TARNBuilding& _building;
};

}  // namespace fernwake::buildings
