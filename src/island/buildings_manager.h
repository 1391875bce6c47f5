#pragma once
// The game-wide bookkeeping behind the building shop: what a building costs to construct (regular,
// instant and the speed-up part), how many copies the player may buy at the regular price, how many
// exist on the islands and in the warehouse, and which shop buildings the player has not seen yet.
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/properties.h"
#include "app/records/building_properties.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "island/ports/building_warehouse.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::island {

// The building counts over every island (IslandsManager).
class IIslandBuildingCounts {
 public:
  virtual ~IIslandBuildingCounts() = default;
  virtual int32_t GetTotalBuildingCount(std::string_view baseKey) const = 0;
  virtual int32_t GetObtainedBuildingCount(std::string_view baseKey, foundation::BuildingObtainSource source) const = 0;
};

class BuildingsManager {
 public:
  static constexpr std::string_view StorageKey = "BuildingsManager";
  static constexpr std::string_view ViewedBuildingHistoryListKey = "ViewedBuildingHistoryList";
  // The gold added per copy already bought beyond the limit.
  static constexpr int64_t ConstructionCostGoldPenalty = 2;

  // `storage` is the game root's "BuildingsManager" node. Everything must outlive the manager.
  BuildingsManager(persistence::StorageDictionary storage, economy::GameState& gameState,
                   const IIslandBuildingCounts& islands, const IBuildingWarehouseCounts& warehouse,
                   const app::Properties& properties);
  ~BuildingsManager();
  BuildingsManager(const BuildingsManager&) = delete;
  BuildingsManager& operator=(const BuildingsManager&) = delete;

  void AddViewedShopBuilding(const app::TARNBuildingProperties& building);
  void RemoveViewedShopBuilding(const app::TARNBuildingProperties& building);
  bool HasViewedShopBuilding(const app::TARNBuildingProperties& building) const;
  const std::vector<std::string>& ViewedHistory() const { return _viewed; }

  app::Currency GetConstructionCost(const app::TARNBuildingProperties& building) const;
  app::Currency GetInstantConstructionCost(const app::TARNBuildingProperties& building) const;
  app::Currency GetConstructionTimeSpeedupCost(const app::TARNBuildingProperties& building) const;

  int32_t GetObtainedBuildingCount(const app::TARNBuildingProperties& building,
                                   foundation::BuildingObtainSource source) const;
  int32_t GetTotalBuildingCount(const app::TARNBuildingProperties& building) const;
  // 1 without unlock levels, else the number of unlock levels reached.
  static int32_t GetBuildingLimit(int32_t level, const std::vector<int32_t>& unlockLevels);

  int32_t GetNewBuildingCount(foundation::BuildingType types) const;
  int32_t GetNewBuildingCount(const std::vector<const app::TARNBuildingProperties*>& buildings) const;

  void Serialize();

  host::Event<> ViewedShopBuildingHistoryChangedEvent;

 private:
  void OnVisuallyLevelledUp(int32_t level);

  persistence::StorageDictionary _storage;
  economy::GameState& _gameState;
  const IIslandBuildingCounts& _islands;
  const IBuildingWarehouseCounts& _warehouse;
  const app::Properties& _properties;
  std::vector<std::string> _viewed;
  host::Event<int32_t>::Handler _levelUpHandler;
};

}  // namespace fernwake::island
