// Reads arbitrary bytes through the save reader as a game root and builds from it the island's
// saved managers: a plain worker pool, the crane manager, the expansion requirements and the
// expansions of a small island (its "Island01" node's "Expansions"), the islands manager with that
// island over the test tile kit (its own node and the whole "Island01" node) and the buildings
// manager's viewed history, then writes them back. Whatever the bytes hold, building never fails,
// and a second build on the bytes written reads without an error and writes the same bytes again;
// only a grid entry the island cannot use is kept as saved and logged again on every read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "app/abtests/local_ab_test_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/device/record_reads.h"
#include "app/performance/performance_monitor.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "device_environment.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "host/storage/resources.h"
#include "island/buildings_manager.h"
#include "island/cranes/crane_manager.h"
#include "island/cranes/limited_work_manager.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "island/expansions/expansion_manager.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/islands_manager.h"
#include "island/isometric_grid.h"
#include "island/ports/store.h"
#include "persistence/savegame/save_game_serialization.h"
#include "save_round_trip.h"
#include "../tests/island/support/island_tile_kit.h"
#include "../tests/support/shipped_services.h"

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace foundation = fernwake::foundation;
namespace island = fernwake::island;

namespace {

struct Services : fernwake::testing::ShippedGameServices {
  Services() : ShippedGameServices(fernwake::testing::ShippedRoutines::OnEngine, "FUZZ") {}
  // Three by two blocks of grass, the first one open from the start.
  island::IslandSetup setup{[] {
    island::IslandSetup::Fields f;
    f.Size = {24, 16};
    f.Tiles.assign(24 * 16, foundation::SurfaceType::Grass);
    for (int u = 0; u < 3; ++u)
      for (int v = 0; v < 2; ++v) f.Expansions.push_back({{u, v}, u == 0 && v == 0, u == 2, 8, v == 1});
    return f;
  }()};
  island::IsometricGrid grid{setup, false};
  island::testing::KitFactory factory;
  app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
};

// No copies anywhere: the history is what the save gives.
struct NoCopies final : island::IIslandBuildingCounts, island::IBuildingWarehouseCounts {
  int32_t GetTotalBuildingCount(std::string_view) const override { return 0; }
  int32_t GetObtainedBuildingCount(std::string_view, foundation::BuildingObtainSource) const override { return 0; }
  int32_t GetBuildingCount(std::string_view) const override { return 0; }
};

std::vector<uint8_t> BuildAndWrite(const SaveValue::MapPtr& root) {
  static Services services;
  StorageDictionary game(root);
  {
    island::LimitedWorkManager pool(app::records::Child(game, "HelicopterManager", "Fuzz"), services.timing, 1);
    pool.OccupiedWorkerCount();
    pool.Serialize();
  }
  {
    island::CraneManager cranes(app::records::Child(game, "CraneManager", "Fuzz"), services.timing, services.popups,
                                services.steps, services.abTests, services.properties, services.store);
    cranes.AvailableWorkerCount();
    cranes.GetCraneStoreProduct();
    cranes.Serialize();
  }
  {
    island::ExpansionRequirementManager expansions(app::records::Child(game, "ExpansionCostManager", "Fuzz"),
                                                   services.properties.ExpansionRequirementProperties());
    expansions.GetExpansionProperties();
    island::CraneManager cranes(app::records::Child(game, "CraneManager", "Fuzz"), services.timing, services.popups,
                                services.steps, services.abTests, services.properties, services.store);
    StorageDictionary islandNode = app::records::Child(game, "Island01", "Fuzz");
    island::ExpansionManager blocks(app::records::Child(islandNode, "Expansions", "Fuzz"), services.properties,
                                    services.setup, services.grid, expansions, nullptr, services.stats, services.steps,
                                    services.popups, services.timing, services.gameState, cranes, services.runner,
                                    nullptr, nullptr, nullptr);
    blocks.IsAreaUnlocked({foundation::GridIndex(9, 9), foundation::GridSize(4, 4)});
    blocks.GetLockedExpansionCount();
    for (island::ExpansionBlock* block : blocks.AllExpansionBlocks()) block->CashPrice();
    blocks.Serialize();
    cranes.Serialize();
    expansions.Serialize();
  }
  {
    // The island "Island01" over the same setup as the expansions above, so both read one node alike.
    island::ExpansionRequirementManager requirements(StorageDictionary{},
                                                     services.properties.ExpansionRequirementProperties());
    island::CraneManager cranes(StorageDictionary{}, services.timing, services.popups, services.steps,
                                services.abTests, services.properties, services.store);
    // The manager registers a listener it never takes back: the monitor goes with it.
    app::PerformanceMonitor monitor{services.monitorProperties};
    island::IslandServices islandServices{services.properties, services.factory, services.gameState, services.stats,
                                          cranes, requirements, services.steps, services.popups, services.timing,
                                          services.runner, nullptr, nullptr, nullptr, {}, [] { return 0.5f; }};
    islandServices.makeBuildingBuilder = [](island::Island& i) {
      return std::make_unique<island::testing::KitBuilder>(i);
    };
    island::IslandsManager islands(app::records::Child(game, island::IslandsManager::StorageKey, "Fuzz"), game,
                                   {&services.setup}, islandServices, monitor);
    islands.GetTotalBuildingCount();
    islands.GetTotalLockedExpansionCount();
    islands.HasUnlockedAllExpansions();
    islands.CurrentIslandFacilities();
    islands.Serialize();
  }
  {
    NoCopies none;
    island::BuildingsManager buildings(app::records::Child(game, island::BuildingsManager::StorageKey, "Fuzz"),
                                       services.gameState, none, none, services.properties);
    buildings.GetNewBuildingCount(foundation::BuildingType::AllBuildings);
    buildings.Serialize();
  }
  return SaveGameSerialization::ToBytes(*root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  // A kept entry is read again on every load, and whatever stopped it is logged again: the grid's
  // refusal of it, then the island keeping it. Any other refusal is followed by an island error
  // that is not let through.
  return fernwake::fuzzing::CheckSaveRoundTrip(data, size, BuildAndWrite, [](std::string_view error) {
    return (error.starts_with("Island ") && error.find("' is kept as saved: ") != std::string_view::npos) ||
           error.starts_with("[Island01] GridObject");
  });
}
