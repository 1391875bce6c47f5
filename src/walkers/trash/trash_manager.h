#pragma once
// The road trash of one player island: a walker's request for trash on its road becomes trash on
// the road, a piece caught by a trash can in range, or nothing (below the unlock level, with the
// feature off, or once the share of roads with trash reaches its maximum). Not saved: each road's
// module keeps whether it has trash. Main thread only.

#include <unordered_map>
#include <vector>

#include "app/records/balance_groups.h"
#include "app/records/feature_flag_properties.h"
#include "buildings/ports/trash.h"
#include "economy/state/game_state.h"
#include "island/island.h"
#include "island/ports/island_services.h"

namespace fernwake::walkers {

class TrashManager final : public island::IIslandService {
 public:
  // Everything outlives the manager; the island resets it before its tiles go.
  TrashManager(island::Island& island, const economy::GameState& gameState,
               const app::FeatureFlagProperties& featureFlags, const app::TrashManagerProperties& properties);
  ~TrashManager() override;
  TrashManager(const TrashManager&) = delete;
  TrashManager& operator=(const TrashManager&) = delete;

  // The decision on a request from a road's trash spawner.
  void OnRequestSpawnTrash(buildings::ITrashSpawner& spawner);
  // A trash can joins the list once (the island's added buildings come through here).
  void AddTrashCollector(buildings::ITrashCollectorBuilding& collector);
  void RemoveTrashCollector(buildings::ITrashCollectorBuilding& collector);
  const std::vector<buildings::ITrashCollectorBuilding*>& TrashCollectors() const { return _collectors; }

 private:
  void Listen(island::IslandRoad& road);
  void StopListening(island::IslandRoad& road);
  void OnRoadAdded(island::IslandRoad& road, foundation::IslandId) { Listen(road); }
  void OnRoadRemoved(island::IslandRoad& road, foundation::IslandId) { StopListening(road); }
  void OnBuildingAdded(island::IslandBuilding& building, foundation::IslandId);
  void OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId);
  host::Event<buildings::ITrashSpawner&>::Handler RequestHandler() { return {this, &TrashManager::OnRequestSpawnTrash}; }

  island::Island& _island;
  const economy::GameState& _gameState;
  const app::FeatureFlagProperties& _featureFlags;
  const app::TrashManagerProperties& _properties;
  std::vector<buildings::ITrashCollectorBuilding*> _collectors;
  // The roads' spawners it listens to.
  std::unordered_map<const island::IslandRoad*, buildings::ITrashSpawner*> _spawners;
  host::EventSubscription<island::IslandRoad&, foundation::IslandId> _roadAdded, _roadRemoved;
  host::EventSubscription<island::IslandBuilding&, foundation::IslandId> _buildingAdded, _buildingRemoved;
};

}  // namespace fernwake::walkers
