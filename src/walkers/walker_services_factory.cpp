#include "walkers/walker_services_factory.h"

#include "walkers/fields/distance_field_manager.h"
#include "walkers/manager/road_agent_manager.h"
#include "walkers/manager/walker_manager.h"
#include "walkers/paths/roads_grid.h"
#include "walkers/situations/walker_situations.h"
#include "walkers/spawning/walker_spawner_manager.h"
#include "walkers/trash/trash_manager.h"

namespace fernwake::walkers {

WalkerServicesFactory::WalkerServicesFactory() : _pathAssets(RoadPathAssetCollection::LoadShipped()) {}

std::unique_ptr<island::IIslandService> WalkerServicesFactory::CreateRoadsGrid(island::BaseIsland&) {
  return std::make_unique<RoadsGrid>(&_pathAssets);
}

std::unique_ptr<island::IIslandService> WalkerServicesFactory::CreateRoadAgentManager(island::BaseIsland& island) {
  const auto* roads = dynamic_cast<const RoadsGrid*>(island.RoadsGrid());
  if (roads == nullptr) return nullptr;
  return std::make_unique<RoadAgentManager>(island, *roads);
}

std::unique_ptr<island::IIslandWalkerManager> WalkerServicesFactory::CreateWalkerManager(
    persistence::StorageDictionary storage, island::BaseIsland& island, const app::WalkerPropertiesList& walkers) {
  return std::make_unique<WalkerManager>(std::move(storage), island, walkers);
}

std::unique_ptr<island::IIslandDistanceFields> WalkerServicesFactory::CreateDistanceFieldManager(
    island::BaseIsland& island) {
  return std::make_unique<DistanceFieldManager>(island.Grid());
}

std::unique_ptr<island::IIslandWalkerSpawners> WalkerServicesFactory::CreateWalkerSpawnerManager(
    island::BaseIsland& island) {
  auto* walkerManager = dynamic_cast<WalkerManager*>(island.WalkerManager());
  auto* agentManager = dynamic_cast<RoadAgentManager*>(island.RoadAgentManager());
  if (!_game || walkerManager == nullptr || agentManager == nullptr ||
      dynamic_cast<const DistanceFieldManager*>(island.DistanceFieldManager()) == nullptr)
    return nullptr;
  return std::make_unique<WalkerSpawnerManager>(_game->timing, *walkerManager, *agentManager, island,
                                                _game->tutorialIntermediary);
}

std::unique_ptr<island::IIslandWalkerSituations> WalkerServicesFactory::CreateWalkerSituationDirector(
    island::BaseIsland& island) {
  const auto* spawners = dynamic_cast<const WalkerSpawnerManager*>(island.WalkerSpawnerManager());
  if (!_game || spawners == nullptr) return nullptr;
  return std::make_unique<WalkerSituationDirector>(_game->runner, island, *spawners);
}

std::unique_ptr<island::IIslandService> WalkerServicesFactory::CreateTrashManager(island::Island& island) {
  if (!_game || _game->gameState == nullptr || _game->featureFlags == nullptr ||
      _game->trashManagerProperties == nullptr)
    return nullptr;
  return std::make_unique<TrashManager>(island, *_game->gameState, *_game->featureFlags,
                                        *_game->trashManagerProperties);
}

}  // namespace fernwake::walkers
