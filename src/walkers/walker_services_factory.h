#pragma once
// The island services of walkers and island life: what each island asks for right after its grid.
// It answers the roads grid (over the ways of the ways manifest, read once per game), the road
// agent manager over it, the road distance fields and the walker manager; the walkers' other
// services are not built yet. Built by the game before the islands manager, and outlives it.

#include <memory>

#include "island/base_island.h"
#include "island/ports/island_services.h"
#include "walkers/paths/road_agent_path_asset.h"

namespace fernwake::walkers {

class WalkerServicesFactory final : public island::IIslandServicesFactory {
 public:
  // The shipped ways manifest.
  WalkerServicesFactory();
  explicit WalkerServicesFactory(RoadPathAssetCollection pathAssets) : _pathAssets(std::move(pathAssets)) {}

  std::unique_ptr<island::IIslandService> CreateRoadsGrid(island::BaseIsland& island) override;
  // None when the island has no roads grid.
  std::unique_ptr<island::IIslandService> CreateRoadAgentManager(island::BaseIsland& island) override;
  std::unique_ptr<island::IIslandDistanceFields> CreateDistanceFieldManager(island::BaseIsland& island) override;
  std::unique_ptr<island::IIslandWalkerManager> CreateWalkerManager(persistence::StorageDictionary storage,
                                                                    island::BaseIsland& island,
                                                                    const app::WalkerPropertiesList& walkers) override;

  const RoadPathAssetCollection& PathAssets() const { return _pathAssets; }

 private:
  RoadPathAssetCollection _pathAssets;
};

}  // namespace fernwake::walkers
