#pragma once
// A facility's stock of power. Each level says whether the facility runs without power, on a
// limited stock or on unlimited power; on a limited stock every profit stack takes the level's cost
// from the stock, and once the stock is below one cost the facility is suspended until the player
// refills it (the building popup spends the cash, then calls Replenish).
//
// Saved on the facility's "PowerModule" node as "currentPower". A new facility starts full at the
// first level's maximum. The node comes from the save: a value of the wrong kind reads as a full
// stock, logged.

#include <cstdint>
#include <vector>

#include "app/records/building_level_properties.h"
#include "island/building_module_interfaces.h"
#include "buildings/modules/stacking_profit_process.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {
class GameStats;
}

namespace fernwake::buildings {

class PowerModule final : public island::IBuildingLevelModule,
                          public island::IBuildingSuspensionModule,
                          public IStackEffector,
                          public IStackListener,
                          public persistence::IStorable {
 public:
  static constexpr const char* CurrentPowerKey = "currentPower";

  // The statistics, the upgrade module and the level records must outlive the module (or its
  // Release). Follows the upgrade module's UpgradedEvent.
  PowerModule(economy::GameStats& gameStats, persistence::StorageDictionary storage,
              island::IBuildingUpgradeModule& upgradeModule,
              const std::vector<app::FacilityBuildingLevelProperties>& levelProperties);
  ~PowerModule() override;
  PowerModule(const PowerModule&) = delete;
  PowerModule& operator=(const PowerModule&) = delete;

  // Stops following the upgrade module.
  void Release();

  // Moves the current and next records (clamped into the list), then raises both events.
  void SetBuildingLevel(int32_t level) override;

  host::Event<>& SuspensionChangedEvent() override { return _suspensionChangedEvent; }
  // On a limited stock below one cost.
  bool IsSuspended() const override;
  bool CanMoveBuilding() const override { return true; }
  // A facility may go to the warehouse unless a limited stock is below one cost.
  bool AllowsMoveToWarehouse() const { return !IsSuspended(); }

  bool CanEffectStacks() const override { return PowerType() == foundation::BuildingPowerType::Limited; }
  // Whole stacks the stock still pays for, at least 0. A cost of 0 sets no limit (the int maximum).
  int32_t StacksRemaining() const override;
  // Takes the stacks' cost from a limited stock, never below 0; other types keep their stock.
  void OnStacksAdded(int64_t amount) override;

  // Fills the stock to the maximum and counts the refill.
  void Replenish();

  persistence::StorageDictionary Serialize() const override;

  int64_t CurrentPower() const { return _currentPower; }
  int32_t BuildingLevel() const { return _buildingLevel; }
  // None while the facility has no level records.
  const app::FacilityBuildingLevelProperties* CurrentLevelProperties() const { return _currentLevelProperties; }
  const app::FacilityBuildingLevelProperties* NextLevelProperties() const { return _nextLevelProperties; }
  int64_t MaxPower() const;
  int64_t PowerCost() const;
  int64_t BonusPowerNextLevel() const;
  int64_t PowerReplenishCashCost() const;
  foundation::BuildingPowerType PowerType() const;
  foundation::BuildingPowerType PowerTypeNextLevel() const;
  // The current record is the last one.
  bool IsMaxLevel() const;

  // The stock or the records changed; SuspensionChangedEvent follows each.
  host::Event<> PowerChangedEvent;

 private:
  const app::FacilityBuildingLevelProperties* Record(int64_t index) const;
  void OnUpgraded(int32_t level);
  void RaiseChanged();

  economy::GameStats& _gameStats;
  persistence::StorageDictionary _storage;
  island::IBuildingUpgradeModule* _upgradeModule;
  const std::vector<app::FacilityBuildingLevelProperties>& _levelProperties;
  int32_t _buildingLevel = 0;
  int64_t _currentPower = 0;
  const app::FacilityBuildingLevelProperties* _currentLevelProperties = nullptr;
  const app::FacilityBuildingLevelProperties* _nextLevelProperties = nullptr;
  host::Event<> _suspensionChangedEvent;
  host::Event<int32_t>::Handler _upgradedHandler;
};

}  // namespace fernwake::buildings
