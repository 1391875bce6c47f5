/*
 * Restores a lounge from its saved node and writes it back. The base takes the storage first, then
 * each module is given a child of it and registered with the base. Serialize starts from the
 * base's node and adds one entry per module, under the same keys the constructor reads, so
 * renaming a key loses what older saves hold.
 */
#include "buildings/employee_lounge_building.h"

#include <utility>

#include "app/device/record_reads.h"

namespace fernwake::buildings {

namespace {
constexpr std::string_view Owner = "EmployeeLoungeBuilding";
}  // namespace

// The parameter is moved into the base, so the initializers after it must read through Storage()
// and not through the emptied argument.
EmployeeLoungeBuilding::EmployeeLoungeBuilding(persistence::StorageDictionary storage,
                                               const app::EmployeeLoungeBuildingProperties& properties,
                                               const GridTileDependencies& dependencies, foundation::GridIndex index,
                                               foundation::BuildingObtainSource obtainSource)
    : TARNBuilding(std::move(storage), properties, dependencies, index, obtainSource),
      _loungeProperties(properties),
      _upgradeModule(app::records::Child(Storage(), UpgradeModuleKey, Owner),
                     UpgradeBuildingModule::Levels(properties.LevelPropertiesList()), *this, dependencies.PopupManager,
                     dependencies.RoutineRunner, dependencies.Timing, dependencies.GameState,
                     dependencies.GoldCostBucketsProperties.BuildingUpgradeBuckets(), dependencies.CraneManager,
                     dependencies.GameEventSequenceManager, dependencies.GameStats),
      _employeeProvisioningModule(app::records::Child(Storage(), EmployeeProvisioningModuleKey, Owner),
                                  properties.LevelPropertiesList()) {
  AddModule(_upgradeModule);
  AddModule(_employeeProvisioningModule);
}

// The destructor calls this as well, so after an explicit Release the same steps run a second time
// and each of them has to bear that.
void EmployeeLoungeBuilding::Release() {
  TARNBuilding::Release();
  _upgradeModule.Release();
}

persistence::StorageDictionary EmployeeLoungeBuilding::Serialize() const {
  persistence::StorageDictionary node = TARNBuilding::Serialize();
  node.Set(UpgradeModuleKey, _upgradeModule.Serialize());
  node.Set(EmployeeProvisioningModuleKey, _employeeProvisioningModule.Serialize());
  return node;
}

}  // namespace fernwake::buildings
