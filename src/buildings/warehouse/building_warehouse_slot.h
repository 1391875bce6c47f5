#pragma once
// One stored building of the warehouse: a building taken off an island (kept whole, with its state
// and modules) or a reward that was never built (no building). Each slot writes "BuildingBaseKey",
// "Building", "Source", "ObtainSource" and "HasBeenViewed" into its own node.
//
// A slot read from the save that cannot be resolved (no balance record for its key, or a building
// node the factory cannot rebuild) keeps the node exactly as it was read and writes it back
// unchanged, so a renamed key or a broken building does not cost the player the building. The
// warehouse hides such a slot from its lists and counts.

#include <memory>
#include <optional>

#include "app/records/building_properties.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "persistence/savegame/save_value.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::buildings {

class TARNBuilding;

class BuildingWarehouseSlot final {
 public:
  static constexpr const char* BuildingBaseKeyKey = "BuildingBaseKey";
  static constexpr const char* BuildingKey = "Building";
  static constexpr const char* SourceKey = "Source";
  static constexpr const char* ObtainSourceKey = "ObtainSource";
  static constexpr const char* HasBeenViewedKey = "HasBeenViewed";

  // A slot with a building (the slot owns it) or a reward slot (none); the record outlives it.
  BuildingWarehouseSlot(persistence::StorageDictionary storage, const app::TARNBuildingProperties* buildingProperties,
                        std::unique_ptr<TARNBuilding> building, foundation::WarehouseSource source,
                        foundation::BuildingObtainSource obtainSource, bool hasBeenViewed);
  // A slot kept as it was saved.
  explicit BuildingWarehouseSlot(persistence::SaveValue kept);
  ~BuildingWarehouseSlot();
  BuildingWarehouseSlot(const BuildingWarehouseSlot&) = delete;
  BuildingWarehouseSlot& operator=(const BuildingWarehouseSlot&) = delete;

  // None for a slot kept as saved, and for a saved slot that named no record.
  const app::TARNBuildingProperties* BuildingProperties() const { return _buildingProperties; }
  TARNBuilding* Building() const { return _building.get(); }
  foundation::WarehouseSource Source() const { return _source; }
  foundation::BuildingObtainSource ObtainSource() const { return _obtainSource; }
  bool HasBeenViewed() const { return _hasBeenViewed; }
  bool IsReward() const { return !_building; }
  // Read from the save but not understood: written back as read, shown nowhere.
  bool IsKeptAsSaved() const { return _kept.has_value(); }

  // Hands the stored building to whoever places it; the slot is a reward slot afterwards.
  std::unique_ptr<TARNBuilding> TakeBuilding();
  // Takes it back when the placement did not happen.
  void ReturnBuilding(std::unique_ptr<TARNBuilding> building);

  // Marks the slot seen; nothing for a seen slot.
  void SetViewed();

  // The slot's node, or the kept value as it was read.
  persistence::SaveValue Serialize() const;

  host::Event<> HasBeenViewedEvent;

 private:
  persistence::StorageDictionary _storage;
  const app::TARNBuildingProperties* _buildingProperties = nullptr;
  std::unique_ptr<TARNBuilding> _building;
  foundation::WarehouseSource _source = foundation::WarehouseSource::Unknown;
  foundation::BuildingObtainSource _obtainSource = foundation::BuildingObtainSource::Unknown;
  bool _hasBeenViewed = false;
  std::optional<persistence::SaveValue> _kept;
};

}  // namespace fernwake::buildings
