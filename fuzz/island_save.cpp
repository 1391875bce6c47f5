// Reads arbitrary bytes as an island's save node and builds an island on the shipped balance (a
// 32 × 16 island of four blocks, the left two open), saves it, builds a second island from that
// save and saves again; once over the test tile kit and once over the real grid-tile factory.
// Nothing may crash; every grid entry of the input either stands on the island or is written back
// unchanged; and the second save equals the first but for scenery.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/abtests/local_ab_test_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/grid_tile_dependencies.h"
#include "buildings/grid_tile_factory.h"
#include "buildings/modules/helicopter_manager.h"
#include "device_environment.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "habitats/habitat_building_maker.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "island/cranes/crane_manager.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/island.h"
#include "island/ports/store.h"
#include "persistence/savegame/save_game_serialization.h"
#include "persistence/storage/storage.h"
#include "../tests/island/support/island_tile_kit.h"
#include "../tests/support/shipped_services.h"

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;
namespace island = fernwake::island;

namespace {

island::IslandSetup FuzzSetup() {
  island::IslandSetup::Fields f;
  f.Size = {32, 16};
  f.Tiles.assign(32 * 16, foundation::SurfaceType::Grass);
  for (int i = 0; i < 32; ++i) f.Tiles[static_cast<size_t>(i)] = foundation::SurfaceType::Water;
  for (int u = 0; u < 4; ++u) {
    for (int v = 0; v < 2; ++v) {
      island::IslandSetupExpansion e;
      e.Index = {u, v};
      e.InitiallyUnlocked = u < 2;
      e.SceneryItemCount = 0;
      e.HasExpansionChest = false;
      f.Expansions.push_back(e);
    }
  }
  return island::IslandSetup(f);
}

struct Services : fernwake::testing::ShippedBalanceServices {
  Services() : ShippedBalanceServices(fernwake::testing::ShippedRoutines::OnEngine, "FUZZ") {}
  app::LocalAbTestManager abTests{StorageDictionary{}};
  island::UninitializedIAPStore store;
  app::TutorialIntermediary tutorials{StorageDictionary{}};
  island::IslandSetup setup = FuzzSetup();
};

struct Ground {
  Ground(Services& s, bool realFactory)
      : stats(StorageDictionary{}, economy::CurrencyAnalyticsSettings{}, economy::CardRecords::From(s.properties)),
        gameState(StorageDictionary{}, s.properties.MultiplierProperties(), s.popups, s.runner,
                  s.properties.GameStateProperties(), s.steps, stats, economy::BalanceCurrencies{}),
        cranes(StorageDictionary{}, s.timing, s.popups, s.steps, s.abTests, s.properties, s.store),
        requirements(StorageDictionary{}, s.properties.ExpansionRequirementProperties()),
        helicopters(StorageDictionary{}, s.timing),
        dependencies{.PopupManager = s.popups,
                     .RoutineRunner = s.runner,
                     .GameState = gameState,
                     .GameStats = stats,
                     .Timing = s.timing,
                     .CraneManager = cranes,
                     .HelicopterManager = helicopters,
                     .GameEventSequenceManager = s.steps,
                     .GoldCostBucketsProperties = s.properties.GoldCostBucketsProperties(),
                     .AllAnimalProperties = &s.properties.AllAnimalProperties(),
                     .AllHabitatObjectProperties = &s.properties.AllHabitatObjectProperties(),
                     .AllCardProperties = &s.properties.AllCardProperties(),
                     .TrashManagerProperties = &s.properties.TrashManagerProperties(),
                     .TutorialIntermediary = &s.tutorials,
                     .FeatureFlagProperties = &s.properties.FeatureFlagProperties(),
                     .AllEventsProperties = &s.properties.AllEventsProperties()},
        real(dependencies, &habitats),
        useReal(realFactory) {}

  std::unique_ptr<island::Island> Build(Services& s, StorageDictionary node) {
    island::IGridTileFactory& factory = useReal ? static_cast<island::IGridTileFactory&>(real) : kit;
    island::IslandServices services{s.properties, factory, gameState, stats, cranes, requirements,
                                    s.steps,      s.popups, s.timing,  s.runner, nullptr, nullptr, nullptr, {}, {}};
    services.makeBuildingBuilder = [](island::Island& i) { return std::make_unique<island::testing::KitBuilder>(i); };
    services.random = [] { return 0.5f; };
    return std::make_unique<island::Island>(std::move(node), s.setup, std::move(services), true);
  }

  economy::GameStats stats;
  economy::GameState gameState;
  island::CraneManager cranes;
  island::ExpansionRequirementManager requirements;
  fernwake::buildings::HelicopterManager helicopters;
  fernwake::buildings::GridTileDependencies dependencies;
  island::testing::KitFactory kit;
  fernwake::habitats::HabitatBuildingMaker habitats;
  fernwake::buildings::GridTileFactory real;
  bool useReal;
};

bool IsScenery(const SaveValue& entryValue, const app::BuildingPropertiesList& records) {
  const SaveValue::MapPtr* entry = entryValue.MapHandle();
  if (!entry || !*entry) return false;
  auto prefab = (*entry)->find(island::IsometricGrid::BaseKeyKey);
  if (prefab == (*entry)->end()) return false;
  const auto name = prefab.value().If<std::string>();
  return name && dynamic_cast<const app::SceneryProperties*>(records.GetGridTileProperties(name.view()));
}

// The save without its scenery entries. Every build clears scenery on open land, so a kept piece
// that stood behind another on the same open cell is placed and cleared one save later.
std::vector<uint8_t> WithoutScenery(const std::vector<uint8_t>& save, const app::BuildingPropertiesList& records) {
  const SaveValue::MapPtr root = SaveGameSerialization::FromBytes(save);
  if (auto it = root->find(island::Island::IsometricGridKey); it != root->end()) {
    if (const SaveValue::MapPtr* grid = it.value().MapHandle(); grid && *grid) {
      std::vector<std::string> scenery;
      for (const auto& [key, value] : **grid)
        if (IsScenery(value, records)) scenery.push_back(key);
      for (const std::string& key : scenery) (*grid)->erase(key);
    }
  }
  return SaveGameSerialization::ToBytes(*root);
}

std::string Text(const SaveValue& value) {
  const SaveValue::MapPtr* map = value.MapHandle();
  return map && *map ? fernwake::persistence::Storage::DictToString(**map) : std::string("<value>");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  static Services services;
  SaveValue::MapPtr root;
  try {
    root = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const fernwake::persistence::SaveFormatError&) {
    return 0;
  }
  host::LogCapture logs;
  // What the input's grid held, before the island may touch it.
  std::vector<std::pair<std::string, std::string>> input;
  // Scenery on open land is cleared by design: such an entry may leave.
  size_t scenery = 0;
  const SaveValue::MapPtr* gridMap = nullptr;
  if (auto it = root->find(island::Island::IsometricGridKey); it != root->end()) gridMap = it.value().MapHandle();
  if (gridMap && *gridMap) {
    for (const auto& [key, value] : **gridMap) {
      input.emplace_back(key, Text(value));
      if (IsScenery(value, services.properties.BuildingPropertiesList())) ++scenery;
    }
  }

  for (bool realFactory : {false, true}) {
    // Each pass reads its own copy: a load writes into the nodes it reads.
    const SaveValue::MapPtr node = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
    Ground ground(services, realFactory);
    auto first = ground.Build(services, StorageDictionary(node));
    // Restored roads may stand on the grid's edge: their shape reads cells off the grid.
    for (int32_t i = 0; i < first->RoadCount(); ++i) first->CalculateRoadTile(first->GetRoad(i)->Area(), true);
    if (gridMap && *gridMap) {
      // Every entry stands on the island or is kept as it was.
      const auto& kept = first->KeptEntries();
      size_t keptCount = 0;
      for (const auto& [key, text] : input) {
        auto it = kept.find(key);
        if (it == kept.end()) continue;
        ++keptCount;
        if (Text(it->second) != text) std::abort();
      }
      if (keptCount != kept.size()) std::abort();
      const size_t standing = static_cast<size_t>(first->BuildingCount() + first->RoadCount());
      // The signs the island adds on buyable blocks stand there too.
      const size_t signs = first->FindBuildingsOfType<island::IslandExpansionSign>().size();
      if (standing + keptCount + scenery < input.size() || standing - signs + keptCount > input.size()) std::abort();
    }
    const std::vector<uint8_t> written = SaveGameSerialization::ToBytes(*first->Serialize().InternalDictionary());

    const SaveValue::MapPtr again = SaveGameSerialization::FromBytes(written);
    Ground secondGround(services, realFactory);
    auto second = secondGround.Build(services, StorageDictionary(again));
    const std::vector<uint8_t> rewritten = SaveGameSerialization::ToBytes(*second->Serialize().InternalDictionary());
    const auto& records = services.properties.BuildingPropertiesList();
    if (WithoutScenery(rewritten, records) != WithoutScenery(written, records)) std::abort();
  }
  return 0;
}
