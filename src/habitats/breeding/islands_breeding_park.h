#pragma once
// The park as breeding reads it, over the islands manager and the building warehouse: the current
// island's breeding center and habitats, any habitat by its identifier on any island or in a
// warehouse slot, and a notice when the current island's buildings change.
//
// The habitat and center buildings know nothing of breeding, so each is seen through a small view
// of its own that follows the building's lifetime: a breeding slot that outlives a habitat finds
// the view's lifetime expired and never reads it. Views are dropped only once their building is
// gone, at the next query. No building view exists for the breeding center in this build, so the center
// reports none and no pins are asked for. Main thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "buildings/breeding_center_building.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "habitats/breeding/breeding_park.h"
#include "habitats/habitat_building.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "island/islands_manager.h"

namespace fernwake::habitats {

class IslandsBreedingPark final : public IBreedingPark {
 public:
  // Both must outlive the park.
  IslandsBreedingPark(island::IslandsManager& islands, buildings::BuildingWarehouseManager& warehouse);
  ~IslandsBreedingPark() override;
  IslandsBreedingPark(const IslandsBreedingPark&) = delete;
  IslandsBreedingPark& operator=(const IslandsBreedingPark&) = delete;

  IBreedingCenter* FindBreedingCenter() override;
  std::vector<IBreedingHabitat*> CurrentIslandHabitats() override;
  IBreedingHabitat* FindHabitat(std::string_view uniqueIdentifier) override;
  host::Event<>& BuildingsChangedEvent() override { return _buildingsChanged; }

 private:
  class HabitatView;
  class CenterView;

  IBreedingHabitat& ViewOf(HabitatBuilding& habitat);
  void DropExpiredViews();
  void OnBuildingsChanged() { _buildingsChanged.Raise(); }

  island::IslandsManager& _islands;
  buildings::BuildingWarehouseManager& _warehouse;
  std::vector<std::unique_ptr<HabitatView>> _habitatViews;
  std::vector<std::unique_ptr<CenterView>> _centerViews;
  host::Event<> _buildingsChanged;
  host::EventSubscription<island::IslandBuilding&, foundation::IslandId> _added;
  host::EventSubscription<island::IslandBuilding&, foundation::IslandId> _removed;
  host::EventSubscription<island::Island*> _islandChanged;
};

}  // namespace fernwake::habitats
