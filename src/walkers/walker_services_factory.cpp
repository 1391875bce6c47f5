#include "walkers/walker_services_factory.h"

#include "walkers/fields/distance_field_manager.h"
#include "walkers/manager/road_agent_manager.h"
#include "walkers/manager/walker_manager.h"
#include "walkers/paths/roads_grid.h"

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

}  // namespace fernwake::walkers
