/*
 * Sets up a QuestFactory over the shipped balance without a test framework's fixture. The base
 * struct supplies the properties, game state, statistics and other services; the constructor then
 * builds an islands manager over one island layout and hands it to the factory. The members keep
 * what these two refer to alive as long as the world exists.
 */
#pragma once
// The quest factory over the shipped balance and a new game's statistics, on a small open island
// with the engine's routines, for headless runs and fuzz targets of the quest managers.

#include <memory>
#include <vector>

#include "../island/support/island_tile_kit.h"
#include "../support/shipped_services.h"
#include "app/ads/ads_manager.h"
#include "app/performance/performance_monitor.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/island_setup.h"
#include "island/islands_manager.h"
#include "persistence/storage/storage_dictionary.h"
#include "quests/quest_factory.h"

namespace fernwake::quests::testing {

// A 16 by 8 grid of grass, 128 tiles, with a single expansion that is unlocked from the start and
// has no scenery or chest to clear.
inline island::IslandSetup SmallOpenSetup() {
  island::IslandSetup::Fields f;
  f.Size = {16, 8};
  f.Tiles.assign(16 * 8, foundation::SurfaceType::Grass);
  island::IslandSetupExpansion e;
  e.Index = {0, 0};
  e.InitiallyUnlocked = true;
  e.SceneryItemCount = 0;
  e.HasExpansionChest = false;
  f.Expansions.push_back(e);
  return island::IslandSetup(f);
}

struct ShippedQuestWorld : fernwake::testing::ShippedParkServices {
  // The islands manager opens the one island `islandSetup` lays out.
  explicit ShippedQuestWorld(std::string friendCode, island::IslandSetup islandSetup = SmallOpenSetup())
      : ShippedParkServices(fernwake::testing::ShippedRoutines::OnEngine, std::move(friendCode)),
        setup(std::move(islandSetup)) {
    island::IslandServices services{properties, kit, gameState, stats, cranes, requirements, steps, popups,
                                    timing, runner, nullptr, nullptr, nullptr, {}, {}};
    services.makeBuildingBuilder = [](island::Island& i) { return std::make_unique<island::testing::KitBuilder>(i); };
    // A constant instead of a random draw keeps the islands' choices the same from run to run.
    services.random = [] { return 0.5f; };
    // The manager is given the address of the `setup` member, not of the constructor's argument,
    // which is gone once construction ends.
    islands = std::make_unique<island::IslandsManager>(gameRoot.GetStorageDict(island::IslandsManager::StorageKey),
                                                       gameRoot, std::vector<const island::IslandSetup*>{&setup},
                                                       services, monitor);
    factory = std::make_unique<QuestFactory>(gameState, stats, steps, videoAds, *islands, runner, popups,
                                             properties.BuildingPropertiesList(), warehouse, tutorials, nullptr);
  }

  island::testing::KitFactory kit;
  island::ExpansionRequirementManager requirements{persistence::StorageDictionary{},
                                                   properties.ExpansionRequirementProperties()};
  // Takes `kit`, so `kit` has to stay declared above it: members are initialised in the order of
  // declaration.
  buildings::BuildingWarehouseManager warehouse{persistence::StorageDictionary{}, properties.BuildingPropertiesList(),
                                                kit};
  island::IslandSetup setup;
  persistence::StorageDictionary gameRoot;
  app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  app::PerformanceMonitor monitor{monitorProperties};
  app::AbsentVideoAdsManager videoAds;
  // Declared after the storage, monitor and ads manager they use, so they are destroyed before
  // them, the factory ahead of the islands.
  std::unique_ptr<island::IslandsManager> islands;
  std::unique_ptr<QuestFactory> factory;
};

}  // namespace fernwake::quests::testing
