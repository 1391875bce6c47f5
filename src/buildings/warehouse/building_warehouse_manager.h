#pragma once
// The buildings the player owns but has not placed: buildings taken off an island and buildings
// received as rewards, in the order they arrived, saved under "StoredBuildings" of the manager's
// node. The build mode places them back; the warehouse popup lists them; the shop's limits add
// their counts to the buildings on the islands.
//
// "StoredBuildings" is the player's data: a value of the wrong kind reads as its default with a
// log, and a slot that cannot be resolved (an unknown base key, a building that does not rebuild,
// an entry that is no node) is logged, hidden from every list and count, and written back exactly
// as it was read. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/records/building_properties.h"
#include "app/records/building_properties_list.h"
#include "buildings/ports/building_warehouse.h"
#include "buildings/warehouse/building_warehouse_slot.h"
#include "economy/rewards/reward_ports.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "island/ports/building_warehouse.h"
#include "island/ports/island_tiles.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::buildings {

class BuildingWarehouseManager final : public IBuildingWarehouseStorage,
                                       public IBuildingWarehouseManager,
                                       public economy::BuildingWarehouse,
                                       public island::IBuildingWarehouseCounts {
 public:
  static constexpr const char* StorageKey = "BuildingWarehouseManager";
  static constexpr const char* StoredBuildingsKey = "StoredBuildings";

  using SlotPredicate = std::function<bool(const BuildingWarehouseSlot&)>;

  // `storage` is the game root's "BuildingWarehouseManager" node; the records and the factory
  // outlive the manager.
  BuildingWarehouseManager(persistence::StorageDictionary storage, const app::BuildingPropertiesList& buildings,
                           island::IGridTileFactory& gridTileFactory);
  ~BuildingWarehouseManager() override;
  BuildingWarehouseManager(const BuildingWarehouseManager&) = delete;
  BuildingWarehouseManager& operator=(const BuildingWarehouseManager&) = delete;

  // A building taken off its island: a new slot, Source Island, the building's obtain source.
  void AddBuilding(std::unique_ptr<TARNBuilding> building) override;
  // A reward's building that was never built: a new slot without a building.
  void AddBuilding(const app::TARNBuildingProperties& building, foundation::WarehouseSource source,
                   foundation::BuildingObtainSource obtainSource) override;
  // Fires the removed event once, when the slot was there, and hands the slot back (with its
  // building, unless that was taken out before); none for a slot not in the list.
  std::unique_ptr<BuildingWarehouseSlot> RemoveSlot(BuildingWarehouseSlot& slot);

  // The first shown slot in list order (oldest first), or none.
  BuildingWarehouseSlot* FindBuilding(std::string_view baseKey) const;
  BuildingWarehouseSlot* FindBuilding(const SlotPredicate& predicate) const;
  // Shown slots whose record's type lies within the mask, in list order.
  std::vector<BuildingWarehouseSlot*> GetWarehouseSlots(foundation::BuildingType buildingTypeMask) const;

  int32_t GetBuildingCount(std::string_view baseKey) const override;
  int32_t GetBuildingCount(foundation::BuildingType buildingTypeMask) const;
  int32_t GetBuildingCount(const SlotPredicate& predicate) const;
  int32_t GetObtainedBuildingCount(std::string_view baseKey, foundation::BuildingObtainSource source) const override;

  bool HasNewBuildings() const override;
  bool IsBuildingFromWarehouse() const override { return _isBuildingFromWarehouse; }
  void StartBuilding() { _isBuildingFromWarehouse = true; }
  void StopBuilding() { _isBuildingFromWarehouse = false; }

  // Every slot, kept ones included, in list order.
  const std::vector<std::unique_ptr<BuildingWarehouseSlot>>& Slots() const { return _slots; }

  // Writes "StoredBuildings" and answers the node.
  persistence::StorageDictionary Serialize();

  host::Event<const app::TARNBuildingProperties&>& WarehouseBuildingAddedEvent() override { return _added; }
  host::Event<const app::TARNBuildingProperties&>& WarehouseBuildingRemovedEvent() override { return _removed; }
  host::Event<>& ViewedSlotsChangedEvent() override { return _viewedSlotsChanged; }

 private:
  void Load();
  std::unique_ptr<BuildingWarehouseSlot> LoadSlot(const persistence::SaveValue& value, size_t position);
  void Append(std::unique_ptr<BuildingWarehouseSlot> slot);
  void OnSlotViewed() { _viewedSlotsChanged.Raise(); }
  // A slot that lists and counts show: resolved, with a record.
  static bool IsShown(const BuildingWarehouseSlot& slot);

  persistence::StorageDictionary _storage;
  const app::BuildingPropertiesList& _buildings;
  island::IGridTileFactory& _gridTileFactory;
  std::vector<std::unique_ptr<BuildingWarehouseSlot>> _slots;
  bool _isBuildingFromWarehouse = false;
  host::Event<const app::TARNBuildingProperties&> _added;
  host::Event<const app::TARNBuildingProperties&> _removed;
  host::Event<> _viewedSlotsChanged;
};

}  // namespace fernwake::buildings
