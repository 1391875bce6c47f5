#include "walkers/walker_services_factory.h"

#include "walkers/fields/distance_field_manager.h"
#include "walkers/paths/roads_grid.h"

namespace fernwake::walkers {

WalkerServicesFactory::WalkerServicesFactory() : _pathAssets(RoadPathAssetCollection::LoadShipped()) {}

std::unique_ptr<island::IIslandService> WalkerServicesFactory::CreateRoadsGrid(island::BaseIsland&) {
  return std::make_unique<RoadsGrid>(&_pathAssets);
}

std::unique_ptr<island::IIslandDistanceFields> WalkerServicesFactory::CreateDistanceFieldManager(
    island::BaseIsland& island) {
  return std::make_unique<DistanceFieldManager>(island.Grid());
}

}  // namespace fernwake::walkers
