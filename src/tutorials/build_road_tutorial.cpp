/*
 * Holds one building that lacks a road and searches again when a road is added, the held building
 * is removed or the island changes. Begin and an added road finish the run when the search finds
 * nothing, while a removal stops it instead. The search writes its result straight into the held
 * pointer, so a failed search also clears it.
 */
#include "tutorials/build_road_tutorial.h"

#include "buildings/modules/road_building_module.h"
#include "buildings/tarn_building.h"
#include "island/island.h"
#include "tutorials/tutorial_manager.h"

namespace fernwake::tutorials {

bool BuildRoadTutorial::CanQuit() const { return Manager().SkipInitialTutorialEnabled(); }

bool BuildRoadTutorial::TryFindBuildingWithMissingRoad(buildings::TARNBuilding*& building) const {
  building = nullptr;
  island::Island* current = CurrentIsland();
  if (current == nullptr) return false;
  for (int32_t i = 0; i < current->BuildingCount(); ++i) {
    auto* candidate = dynamic_cast<buildings::TARNBuilding*>(current->GetBuilding(i));
    if (candidate == nullptr) continue;
    const buildings::RoadBuildingModule* road = candidate->RoadModule();
    if (road == nullptr || road->HasRoad()) continue;
    // A building without an open neighbour cell of its surface is passed over: holding it would
    // ask for a road that cannot be laid.
    if (!current->HasOpenNeighbours(*candidate, candidate->SurfaceType())) continue;
    building = candidate;
    return true;
  }
  return false;
}

void BuildRoadTutorial::Begin() {
  Tutorial::Begin();
  // The base's Begin can already have ended the run, and then it must not be finished here as
  // well.
  if (!IsRunning()) return;
  if (!TryFindBuildingWithMissingRoad(_building)) Finish();
}

void BuildRoadTutorial::OnIslandChanged(island::Island* island) {
  // Both subscriptions belong to the island left, so they go before the base handles the change;
  // new ones are made only when there is a current island.
  _roadAdded.Reset();
  _buildingRemoved.Reset();
  Tutorial::OnIslandChanged(island);
  if (island::Island* current = CurrentIsland()) {
    _roadAdded = host::EventSubscription<island::IslandRoad&, foundation::IslandId>(
        current->RoadAddedEvent, {this, &BuildRoadTutorial::OnRoadAdded});
    _buildingRemoved = host::EventSubscription<island::IslandBuilding&, foundation::IslandId>(
        current->BuildingRemovedEvent, {this, &BuildRoadTutorial::OnBuildingRemoved});
  }
  // The building held belongs to the island left, which may go.
  TryFindBuildingWithMissingRoad(_building);
}

void BuildRoadTutorial::OnRoadAdded(island::IslandRoad&, foundation::IslandId) {
  if (!TryFindBuildingWithMissingRoad(_building)) Finish();
}

void BuildRoadTutorial::OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId) {
  if (_building == nullptr || static_cast<island::IslandBuilding*>(_building) != &building) return;
  // The island has already let go of it, so the search cannot pick it again.
  if (!TryFindBuildingWithMissingRoad(_building)) Stop();
}

void BuildRoadTutorial::Deinitialize() {
  _roadAdded.Reset();
  _buildingRemoved.Reset();
  _building = nullptr;
  Tutorial::Deinitialize();
}

}  // namespace fernwake::tutorials
