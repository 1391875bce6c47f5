#pragma once
// The trash can: a park building with an upgrade module ("UpgradeModule") and the trash collector
// ("TrashCollectorModule"), which catches the trash dropped on the roads in its range.

#include <string_view>

#include "app/records/building_properties.h"
#include "buildings/employee_lounge_building.h"
#include "buildings/modules/trash_collector_building_module.h"
#include "buildings/modules/upgrade_building_module.h"
#include "buildings/ports/trash.h"
#include "buildings/tarn_building.h"

namespace fernwake::buildings {

class TrashCanBuilding final : public TARNBuilding, public ITrashCollectorBuilding, public IUpgradableBuilding {
 public:
  static constexpr std::string_view UpgradeModuleKey = "UpgradeModule";

  // The dependencies must outlive the building.
  TrashCanBuilding(persistence::StorageDictionary storage, const app::TrashCanBuildingProperties& properties,
                   const GridTileDependencies& dependencies, foundation::GridIndex index,
                   foundation::BuildingObtainSource obtainSource);
  ~TrashCanBuilding() override { TrashCanBuilding::Release(); }

  using TARNBuilding::UpgradeModule;
  UpgradeBuildingModule& UpgradeModule() override { return _upgradeModule; }
  TrashCollectorBuildingModule& TrashCollectorModule() { return _trashCollectorModule; }
  ITrashCollector& TrashCollector() override { return _trashCollectorModule; }

  // Stops the upgrade's routine with the building.
  void Release() override;
  persistence::StorageDictionary Serialize() const override;

 private:
  UpgradeBuildingModule _upgradeModule;
  TrashCollectorBuildingModule _trashCollectorModule;
};

}  // namespace fernwake::buildings
