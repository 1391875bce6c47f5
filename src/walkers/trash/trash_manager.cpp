/*
 * Decides what becomes of each trash request raised by a road's spawner. The constructor takes in
 * the roads and trash cans already on the island, and four island events keep both collections
 * current afterwards. A request has to pass the level and feature gate, then the share of trashed
 * roads, before the cans' coverage settles the outcome. That share is counted afresh from the
 * roads each time, so there is no tally to keep in step.
 */
#include "walkers/trash/trash_manager.h"

#include <algorithm>

#include "buildings/road.h"
#include "host/core/fast_cast.h"
#include "host/math/random.h"

namespace fernwake::walkers {

namespace {
// Null both for a road that is not a buildings::Road and for one without a trash module; callers
// treat the two alike.
buildings::ITrashSpawner* SpawnerOf(island::IslandRoad& road) {
  // Asked of every road of a restored park: a remembered cast.
  auto* withTrash = host::FastCast<buildings::Road>(&road);
  return withTrash != nullptr ? withTrash->TrashSpawnerModule() : nullptr;
}
}  // namespace

TrashManager::TrashManager(island::Island& island, const economy::GameState& gameState,
                           const app::FeatureFlagProperties& featureFlags,
                           const app::TrashManagerProperties& properties)
    : _island(island), _gameState(gameState), _featureFlags(featureFlags), _properties(properties) {
  for (int32_t i = 0; i < island.RoadCount(); ++i)
    if (island::IslandRoad* road = island.GetRoad(i)) Listen(*road);
  _collectors = island.FindBuildingsOfType<buildings::ITrashCollectorBuilding>();
  _roadAdded = {island.RoadAddedEvent, {this, &TrashManager::OnRoadAdded}};
  _roadRemoved = {island.RoadRemovedEvent, {this, &TrashManager::OnRoadRemoved}};
  _buildingAdded = {island.BuildingAddedEvent, {this, &TrashManager::OnBuildingAdded}};
  _buildingRemoved = {island.BuildingRemovedEvent, {this, &TrashManager::OnBuildingRemoved}};
}

TrashManager::~TrashManager() {
  // The map holds plain pointers, so the roads' spawners must still exist here. A handler left
  // behind would call into a destroyed manager.
  for (const auto& [road, spawner] : _spawners) spawner->RequestSpawnTrashEvent().Unsubscribe(RequestHandler());
}

void TrashManager::Listen(island::IslandRoad& road) {
  buildings::ITrashSpawner* spawner = SpawnerOf(road);
  // A road announced twice is subscribed once; a second subscription could run the decision twice
  // for one request.
  if (spawner == nullptr || _spawners.contains(&road)) return;
  _spawners.emplace(&road, spawner);
  spawner->RequestSpawnTrashEvent().Subscribe(RequestHandler());
}

void TrashManager::StopListening(island::IslandRoad& road) {
  const auto it = _spawners.find(&road);
  if (it == _spawners.end()) return;
  // Uses the remembered spawner instead of asking the road again, so the handler leaves the same
  // object it joined.
  it->second->RequestSpawnTrashEvent().Unsubscribe(RequestHandler());
  _spawners.erase(it);
}

void TrashManager::AddTrashCollector(buildings::ITrashCollectorBuilding& collector) {
  if (std::find(_collectors.begin(), _collectors.end(), &collector) == _collectors.end())
    _collectors.push_back(&collector);
}

void TrashManager::RemoveTrashCollector(buildings::ITrashCollectorBuilding& collector) {
  _collectors.erase(std::remove(_collectors.begin(), _collectors.end(), &collector), _collectors.end());
}

void TrashManager::OnBuildingAdded(island::IslandBuilding& building, foundation::IslandId) {
  if (auto* collector = dynamic_cast<buildings::ITrashCollectorBuilding*>(&building)) AddTrashCollector(*collector);
}

void TrashManager::OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId) {
  if (auto* collector = dynamic_cast<buildings::ITrashCollectorBuilding*>(&building)) RemoveTrashCollector(*collector);
}

void TrashManager::OnRequestSpawnTrash(buildings::ITrashSpawner& spawner) {
  if (_gameState.Level() < _properties.UnlockLevel() || !_featureFlags.TrashEnabled()) return;
  const int32_t roads = _island.RoadCount();
  // An island without roads has no road to put trash on.
  if (roads <= 0) return;
  int32_t trashed = 0;
  for (int32_t i = 0; i < roads; ++i)
    if (island::IslandRoad* road = _island.GetRoad(i))
      if (buildings::ITrashSpawner* roadSpawner = SpawnerOf(*road); roadSpawner != nullptr && roadSpawner->HasTrash())
        ++trashed;
  // Roads without a spawner count in the total too. With 3 of 12 roads trashed the share is 0.25,
  // and a maximum of 0.25 already refuses the request.
  const float saturation = static_cast<float>(trashed) / static_cast<float>(roads);
  if (saturation >= _properties.MaxRoadTrashedPercentage()) return;
  const foundation::GridArea area = spawner.Area();
  std::vector<buildings::ITrashCollector*> able;
  bool covering = false;
  for (buildings::ITrashCollectorBuilding* building : _collectors) {
    buildings::ITrashCollector& collector = building->TrashCollector();
    if (collector.CanCollectTrash(area)) able.push_back(&collector);
    covering = covering || collector.IsInCollectorArea(area);
  }
  // Trash lands on the road only if no can covers the area and none can collect. If the area is
  // covered but no can is able to collect, the request ends without trash and without a
  // collection.
  if (able.empty() && !covering) {
    spawner.SpawnTrash();
    return;
  }
  if (able.empty()) return;
  const int drawn = host::Random::Range(0, static_cast<int>(able.size()));
  // The clamp keeps the index inside the list even if the draw returns its upper bound: with 3
  // cans, a 3 becomes 2.
  able[static_cast<size_t>(std::clamp(drawn, 0, static_cast<int>(able.size()) - 1))]->CollectTrash();
}

}  // namespace fernwake::walkers
