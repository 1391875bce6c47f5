/*
 * Carries one warehouse entry in one of two forms: a resolved slot with its fields, or a kept
 * value that Serialize copies out untouched. The constructor used decides the form, and it does
 * not change afterwards.
 */
#include "buildings/warehouse/building_warehouse_slot.h"

#include <utility>

#include "buildings/tarn_building.h"
#include "persistence/storage/storage.h"

namespace fernwake::buildings {

BuildingWarehouseSlot::BuildingWarehouseSlot(persistence::StorageDictionary storage,
                                             const app::TARNBuildingProperties* buildingProperties,
                                             std::unique_ptr<TARNBuilding> building,
                                             foundation::WarehouseSource source,
                                             foundation::BuildingObtainSource obtainSource, bool hasBeenViewed)
    : _storage(std::move(storage)),
      _buildingProperties(buildingProperties),
      _building(std::move(building)),
      _source(source),
      _obtainSource(obtainSource),
      _hasBeenViewed(hasBeenViewed) {}

BuildingWarehouseSlot::BuildingWarehouseSlot(persistence::SaveValue kept) : _kept(std::move(kept)) {}

BuildingWarehouseSlot::~BuildingWarehouseSlot() = default;

std::unique_ptr<TARNBuilding> BuildingWarehouseSlot::TakeBuilding() { return std::move(_building); }

void BuildingWarehouseSlot::ReturnBuilding(std::unique_ptr<TARNBuilding> building) {
  // A null building is ignored, so an empty hand-back cannot erase a building the slot already
  // holds.
  if (building) _building = std::move(building);
}

void BuildingWarehouseSlot::SetViewed() {
  // Kept slots are left alone as well and raise no event.
  if (_hasBeenViewed || _kept) return;
  // Set before the event, so listeners that ask the warehouse for new buildings already get the
  // new state.
  _hasBeenViewed = true;
  HasBeenViewedEvent.Raise();
}

persistence::SaveValue BuildingWarehouseSlot::Serialize() const {
  if (_kept) return persistence::Storage::CloneObject(*_kept);
  persistence::StorageDictionary storage = _storage;
  if (_buildingProperties) {
    storage.Set(BuildingBaseKeyKey, _buildingProperties->BaseKey());
  } else {
    storage.Remove(BuildingBaseKeyKey);
  }
  if (_building) {
    storage.Set(BuildingKey, _building->Serialize());
  } else {
    // The node read from the save may still hold the building; without this, one taken out since
    // then would come back on the next load.
    storage.Remove(BuildingKey);
  }
  storage.Set(SourceKey, static_cast<int32_t>(_source));
  storage.Set(ObtainSourceKey, static_cast<int32_t>(_obtainSource));
  storage.Set(HasBeenViewedKey, _hasBeenViewed);
  return persistence::SaveValue(storage.InternalDictionary());
}

}  // namespace fernwake::buildings
