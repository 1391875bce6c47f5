#pragma once
// Asks for a road to every building of the current island that still lacks one: one class for the
// four road tutorials that close the building sequences. Building is the first park building (in
// the island's order) whose road module has no road while a neighbour cell of its surface is open;
// after every road laid the search runs again, and the run finishes when none is left (also at
// once at Begin). It has no steps.
//
// A building that leaves the island (demolished, or taken into the warehouse) is never held: when
// the held one goes the search runs again, and the run stops when none is left, so that nothing
// asks for the view of a building that is gone. An island change searches the new island.

#include "foundation/grid/grid_coordinates.h"
#include "host/core/event_subscription.h"
#include "tutorials/tutorial.h"

namespace fernwake::buildings {
class TARNBuilding;
}  // namespace fernwake::buildings

namespace fernwake::island {
class IslandBuilding;
class IslandRoad;
}  // namespace fernwake::island

namespace fernwake::tutorials {

class BuildRoadTutorial final : public Tutorial {
 public:
  using Tutorial::Tutorial;

  bool CanQuit() const override;
  void Begin() override;

  buildings::TARNBuilding* Building() const { return _building; }
  // The first building of the current island that needs a road and can get one; false (none)
  // without one or without a current island.
  bool TryFindBuildingWithMissingRoad(buildings::TARNBuilding*& building) const;

 protected:
  void Deinitialize() override;
  void OnIslandChanged(island::Island* island) override;

 private:
  void OnRoadAdded(island::IslandRoad& road, foundation::IslandId islandId);
  void OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId islandId);

  buildings::TARNBuilding* _building = nullptr;
  host::EventSubscription<island::IslandRoad&, foundation::IslandId> _roadAdded;
  host::EventSubscription<island::IslandBuilding&, foundation::IslandId> _buildingRemoved;
};

}  // namespace fernwake::tutorials
