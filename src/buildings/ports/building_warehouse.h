#pragma once
// The building warehouse as a park building stores itself there. BuildingWarehouseManager
// implements it when the warehouse lands; until then only tests supply it.

namespace fernwake::buildings {

class TARNBuilding;

class IBuildingWarehouseStorage {
 public:
  virtual ~IBuildingWarehouseStorage() = default;
  // Adds a slot holding this building object, with its whole state, taken off its island just
  // before.
  virtual void AddWarehouseSlot(TARNBuilding& building) = 0;
};

}  // namespace fernwake::buildings
