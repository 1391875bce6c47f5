#pragma once
// The building warehouse as a park building stores itself there, and as the HUD and the currency
// flights follow it. BuildingWarehouseManager (src/buildings/warehouse/) implements both; the UI's
// name for the second is ui::IBuildingWarehouseManager.

#include <memory>

#include "app/records/building_properties.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::buildings {

class TARNBuilding;

class IBuildingWarehouseStorage {
 public:
  virtual ~IBuildingWarehouseStorage() = default;
  // Adds a slot holding this building object, with its whole state, taken off its island just
  // before; the warehouse owns it from now on.
  virtual void AddBuilding(std::unique_ptr<TARNBuilding> building) = 0;
};

class IBuildingWarehouseManager {
 public:
  virtual ~IBuildingWarehouseManager() = default;
  // Raised with the building's record each time a building is stored in the warehouse.
  virtual host::Event<const app::TARNBuildingProperties&>& WarehouseBuildingAddedEvent() = 0;
  // Raised with the building's record when a building leaves the warehouse.
  virtual host::Event<const app::TARNBuildingProperties&>& WarehouseBuildingRemovedEvent() = 0;
  // Raised when stored buildings are marked as seen.
  virtual host::Event<>& ViewedSlotsChangedEvent() = 0;
  // A stored building has not been looked at yet.
  virtual bool HasNewBuildings() const = 0;
  // Set while a building taken from the warehouse is being placed.
  virtual bool IsBuildingFromWarehouse() const = 0;
  // Expires with the object: views that follow its events may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::buildings
