#pragma once
// A facility (shops, food and water storages): a park building whose profit runs on its own clock
// (or the clock's live-event group for its food), limited by its power and staffed by the lounges
// in range. Its modules, in this order on these children: "SuspendableTimingModule",
// "ActionBasedEventRewardModule", "UpgradeModule", "PowerModule", "ProfitModule", and the employees
// module, which keeps no node.

#include <string>
#include <string_view>

#include "app/records/building_properties.h"
#include "buildings/modules/action_based_event_reward_building_module.h"
#include "buildings/modules/employees_building_module.h"
#include "buildings/modules/facility_profit_building_module.h"
#include "buildings/modules/power_module.h"
#include "buildings/modules/suspendable_timing_building_module.h"
#include "buildings/modules/upgrade_building_module.h"
#include "buildings/tarn_building.h"
#include "host/core/event_subscription.h"

namespace fernwake::buildings {

class FacilityBuilding : public TARNBuilding, public IEmployeeProvisionable {
 public:
  static constexpr std::string_view SuspendableTimingModuleKey = "SuspendableTimingModule";
  static constexpr std::string_view ActionBasedEventRewardModuleKey = "ActionBasedEventRewardModule";
  static constexpr std::string_view UpgradeModuleKey = "UpgradeModule";
  static constexpr std::string_view PowerModuleKey = "PowerModule";

  // The dependencies must outlive the building.
  FacilityBuilding(persistence::StorageDictionary storage, const app::FacilityBuildingProperties& properties,
                   const GridTileDependencies& dependencies, foundation::GridIndex index,
                   foundation::BuildingObtainSource obtainSource);
  ~FacilityBuilding() override;

  const app::FacilityBuildingProperties& FacilityBuildingProperties() const { return _facilityProperties; }
  using TARNBuilding::UpgradeModule;
  UpgradeBuildingModule& UpgradeModule() { return _upgradeModule; }
  FacilityProfitBuildingModule& ProfitModule() { return _profitModule; }
  PowerModule& GetPowerModule() { return _powerModule; }
  ActionBasedEventRewardBuildingModule& ActionBasedEventRewardModule() { return _eventRewardModule; }
  SuspendableTimingBuildingModule& TimingModule() { return _timingModule; }

  // ---- for the lounges
  const std::string& UniqueIdentifier() const override { return TARNBuilding::UniqueIdentifier(); }
  foundation::GridArea Area() const override { return TARNBuilding::Area(); }
  EmployeesBuildingModule& EmployeesModule() override { return _employeesModule; }

  // The record's rule, an idle upgrade, and power that a Limited level does not lack.
  bool CanMoveToWarehouse() const override;
  void Release() override;
  persistence::StorageDictionary Serialize() const override;

  economy::BuildingCategory Category() const override { return economy::BuildingCategory::Facility; }

 private:
  const app::FacilityBuildingProperties& _facilityProperties;
  SuspendableTimingBuildingModule _timingModule;
  ActionBasedEventRewardBuildingModule _eventRewardModule;
  UpgradeBuildingModule _upgradeModule;
  PowerModule _powerModule;
  FacilityProfitBuildingModule _profitModule;
  EmployeesBuildingModule _employeesModule;
  host::EventSubscription<const app::Currencies&, bool> _profitSubscription;
  host::EventSubscription<> _employeesSubscription;
};

}  // namespace fernwake::buildings
