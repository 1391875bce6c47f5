#pragma once
// An employee lounge's staff: every facility that lies, even partly, inside the lounge's range gets
// one employee from it while the lounge works. The range is a filled square: the lounge's own area
// grown by the level's range on every side. A facility within range of several lounges has one
// employee per lounge.
//
// Saved on the lounge's "EmployeeProvisioningModule" node: "ProvisionedBuildingsIDs" and
// "EmployeeRange". The identifier set is read, but the lounge's first suspension update comes before
// it joins its island and clears it: provision is always rebuilt from the grid. The saved range
// sizes the area of effect before the first level push. The node comes from the save: a value of
// the wrong kind reads as its default, logged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/records/building_level_properties.h"
#include "buildings/modules/employees_building_module.h"
#include "island/building_module_interfaces.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::island {
class IsometricGrid;
}

namespace fernwake::buildings {

class EmployeeProvisioningBuildingModule final : public island::IBuildingAreaModule,
                                                 public island::IBuildingIslandModule,
                                                 public island::IBuildingLevelModule,
                                                 public island::IBuildingSuspendableModule,
                                                 public persistence::IStorable {
 public:
  static constexpr const char* ProvisionedBuildingsIDsKey = "ProvisionedBuildingsIDs";
  static constexpr const char* EmployeeRangeKey = "EmployeeRange";

  // The level records must outlive the module.
  EmployeeProvisioningBuildingModule(persistence::StorageDictionary storage,
                                     const std::vector<app::EmployeeLoungeBuildingLevelProperties>& levelProperties);
  EmployeeProvisioningBuildingModule(const EmployeeProvisioningBuildingModule&) = delete;
  EmployeeProvisioningBuildingModule& operator=(const EmployeeProvisioningBuildingModule&) = delete;

  foundation::GridArea AreaOfEffect() const override { return _areaOfEffect; }
  // The lounge's area, grown by the range.
  void UpdateBuildingArea(foundation::GridArea area) override;
  void EvaluateArea() override { UpdateProvisioning(); }

  // Keeps the island's grid; the island's evaluation follows.
  void AddToIsland(island::BaseIsland& island) override;
  // Drops the grid and withdraws every employee.
  void RemoveFromIsland(island::BaseIsland& island) override;
  void EvaluateIsland() override { UpdateProvisioning(); }

  // Takes the level's range; a changed range resizes the area and provides anew in the same step.
  void SetBuildingLevel(int32_t level) override;
  // A suspended lounge withdraws every employee.
  void SetSuspensionStatus(bool isSuspended) override;

  // Whether the area overlaps the area of effect (the placement preview asks).
  bool IsInRange(const foundation::GridArea& area) const { return _areaOfEffect.IsOverlapping(area); }

  int32_t EmployeeRange() const { return _employeeRange; }
  // The next level's range minus the current one; 0 at the top level.
  int32_t ExtraRangeNextLevel() const { return _extraRangeNextLevel; }
  bool IsEnabled() const { return _isEnabled; }
  const OrderedSet<std::string>& ProvisionedIdentifiers() const { return _provisionedIdentifiers; }
  // In the order they were provided for.
  std::vector<IEmployeeProvisionable*> ProvisionedBuildings() const;

  persistence::StorageDictionary Serialize() const override;

  // Whenever the area of effect was set.
  host::Event<> AreaOfEffectChangedEvent;

 private:
  struct Provisioned {
    IEmployeeProvisionable* building;
    std::string identifier;
    std::weak_ptr<const void> lifetime;
  };

  void UpdateProvisioning();
  void SetBuildingsProvisioned();
  void SetBuildingProvisioned(IEmployeeProvisionable& building);
  void SetBuildingUnprovisioned(IEmployeeProvisionable& building);
  void SetBuildingsUnprovisioned();
  // Forgets facilities freed while provided for (they cannot be told any more).
  void DropFreedBuildings();
  void SetAreaOfEffect(foundation::GridArea area);

  persistence::StorageDictionary _storage;
  const std::vector<app::EmployeeLoungeBuildingLevelProperties>& _levelProperties;
  island::IsometricGrid* _grid = nullptr;
  OrderedSet<std::string> _provisionedIdentifiers;
  std::vector<Provisioned> _provisionedBuildings;
  // The lounge's own area, which the area of effect grows.
  foundation::GridArea _buildingArea;
  foundation::GridArea _areaOfEffect;
  bool _isEnabled = false;
  int32_t _employeeRange = 0;
  int32_t _extraRangeNextLevel = 0;
};

}  // namespace fernwake::buildings
