#pragma once
// The employee lounge: a park building with an upgrade module ("UpgradeModule") and the employee
// provisioning module ("EmployeeProvisioningModule"), which lends its employees to the facilities
// in range. Both are built on their child nodes in that order and written back by Serialize.

#include <string_view>

#include "app/records/building_properties.h"
#include "buildings/modules/employee_provisioning_building_module.h"
#include "buildings/modules/upgrade_building_module.h"
#include "buildings/tarn_building.h"

namespace fernwake::buildings {

// A building whose level comes from a crane upgrade.
class IUpgradableBuilding {
 public:
  virtual ~IUpgradableBuilding() = default;
  virtual UpgradeBuildingModule& UpgradeModule() = 0;
};

class EmployeeLoungeBuilding final : public TARNBuilding, public IUpgradableBuilding {
 public:
  static constexpr std::string_view UpgradeModuleKey = "UpgradeModule";
  static constexpr std::string_view EmployeeProvisioningModuleKey = "EmployeeProvisioningModule";

  // The dependencies must outlive the building.
  EmployeeLoungeBuilding(persistence::StorageDictionary storage,
                         const app::EmployeeLoungeBuildingProperties& properties,
                         const GridTileDependencies& dependencies, foundation::GridIndex index,
                         foundation::BuildingObtainSource obtainSource);
  ~EmployeeLoungeBuilding() override { EmployeeLoungeBuilding::Release(); }

  // The statistics' read-out of the same name stays (for a const lounge).
  using TARNBuilding::UpgradeModule;
  UpgradeBuildingModule& UpgradeModule() override { return _upgradeModule; }
  EmployeeProvisioningBuildingModule& EmployeeProvisioningModule() { return _employeeProvisioningModule; }
  const app::EmployeeLoungeBuildingProperties& EmployeeLoungeProperties() const { return _loungeProperties; }

  // Stops the upgrade's routine with the building.
  void Release() override;
  persistence::StorageDictionary Serialize() const override;

 private:
  const app::EmployeeLoungeBuildingProperties& _loungeProperties;
  UpgradeBuildingModule _upgradeModule;
  EmployeeProvisioningBuildingModule _employeeProvisioningModule;
};

}  // namespace fernwake::buildings
