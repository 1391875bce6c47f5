/*
 * Keeps a warehouse request on slots of one base key: each placement removes the held slot and
 * takes up the next, until none is found.
 */
#include "buildings/builder/building_builder_request.h"

#include "buildings/warehouse/building_warehouse_manager.h"
#include "foundation/text/enum_extensions.h"

namespace fernwake::buildings {

bool ShopBuildingBuilderRequest::CanBuildMore() const {
  return foundation::EnumExtensions::IsDecoration(_buildingProperties.BuildingType());
}

WarehouseBuildingBuilderRequest::WarehouseBuildingBuilderRequest(BuildingWarehouseManager& warehouse,
                                                                 BuildingWarehouseSlot& slot, int32_t durationSeconds)
    : _warehouse(warehouse),
      _buildingProperties(*slot.BuildingProperties()),
      _durationSeconds(durationSeconds) {
  Hold(&slot);
}

// Null clears the building and the flag as well; CanBuildMore is then false and ObtainSource gives
// Unknown.
void WarehouseBuildingBuilderRequest::Hold(BuildingWarehouseSlot* slot) {
  _slot = slot;
  _building = slot ? slot->Building() : nullptr;
  // Read now: placing takes the stored building out of the slot before the bookkeeping runs.
  _storesBuilding = _building != nullptr;
}

foundation::BuildingObtainSource WarehouseBuildingBuilderRequest::ObtainSource() const {
  return _slot ? _slot->ObtainSource() : foundation::BuildingObtainSource::Unknown;
}

// The duration plays no part: a slot without a stored building is not instant even at 0 seconds.
bool WarehouseBuildingBuilderRequest::IsInstantBuild() const { return _slot != nullptr && _storesBuilding; }

void WarehouseBuildingBuilderRequest::OnBuildingBuilt(TARNBuilding& building) {
  // Must come before Hold, which overwrites the flag for the next slot.
  if (IsInstantBuild()) building.PlacedFromWarehouse();
  if (_slot) _warehouse.RemoveSlot(*_slot);
  // Searched after the removal, so that the slot just used is not picked again.
  Hold(_warehouse.FindBuilding(_buildingProperties.BaseKey()));
}

}  // namespace fernwake::buildings
