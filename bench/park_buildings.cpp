// Park buildings made from the shipped records on their saved nodes (as a loading park makes
// them), then written back, and a park's habitats released: 2,000 buildings of one kind at a time,
// and a park's 2,000 buildings shared evenly among the kinds (each run reports its "buildings").
// Targets (Release), for the park's 2,000: building under 25 ms, writing under 12 ms; releasing in
// time linear in the number of habitats.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/abtests/local_ab_test_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/breeding_center_building.h"
#include "buildings/employee_lounge_building.h"
#include "buildings/grid_tile_dependencies.h"
#include "buildings/modules/helicopter_manager.h"
#include "buildings/facility_building.h"
#include "buildings/movie_theater_building.h"
#include "buildings/trash_can_building.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "habitats/habitat_building.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "island/cranes/crane_manager.h"
#include "island/ports/store.h"
#include "persistence/savegame/save_game_serialization.h"
#include "../tests/support/shipped_services.h"

namespace {

namespace app = fernwake::app;
namespace buildings = fernwake::buildings;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;
namespace island = fernwake::island;
using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::StorageDictionary;

constexpr int kParkBuildings = 2000;

struct Ground : fernwake::testing::ShippedParkServices {
  Ground() : ShippedParkServices(fernwake::testing::ShippedRoutines::WithoutEngine, "BENCH") {}

  template <class Record>
  const Record& Get(const char* key) const {
    return dynamic_cast<const Record&>(*properties.BuildingPropertiesList().GetBuildingProperties(key));
  }
};

using Make = std::function<std::unique_ptr<buildings::TARNBuilding>(StorageDictionary)>;

std::vector<Make> Kinds(Ground& g) {
  const auto& center = g.Get<app::BreedingCenterBuildingProperties>("breedingCenter");
  const auto& cinema = g.Get<app::MovieTheaterBuildingProperties>("cinema");
  const auto& lounge = g.Get<app::EmployeeLoungeBuildingProperties>("staffLounge");
  const auto& habitat = g.Get<app::HabitatBuildingProperties>("triceratopsHabitat");
  const auto& stand = g.Get<app::FacilityBuildingProperties>("burgerStand");
  const auto& bin = g.Get<app::TrashCanBuildingProperties>("trashBin");
  const auto source = foundation::BuildingObtainSource::ShopPurchase;
  return {
      [&g, &center, source](StorageDictionary node) -> std::unique_ptr<buildings::TARNBuilding> {
        return std::make_unique<buildings::BreedingCenterBuilding>(std::move(node), center, g.dependencies,
                                                                   foundation::GridIndex{4, 4}, source);
      },
      [&g, &cinema, source](StorageDictionary node) -> std::unique_ptr<buildings::TARNBuilding> {
        return std::make_unique<buildings::MovieTheaterBuilding>(std::move(node), cinema, g.dependencies,
                                                                 foundation::GridIndex{4, 4}, source);
      },
      [&g, &lounge, source](StorageDictionary node) -> std::unique_ptr<buildings::TARNBuilding> {
        return std::make_unique<buildings::EmployeeLoungeBuilding>(std::move(node), lounge, g.dependencies,
                                                                   foundation::GridIndex{4, 4}, source);
      },
      [&g, &habitat, source](StorageDictionary node) -> std::unique_ptr<buildings::TARNBuilding> {
        return fernwake::habitats::HabitatBuilding::Create(std::move(node), habitat, g.dependencies,
                                                           foundation::GridIndex{4, 4}, source);
      },
      [&g, &stand, source](StorageDictionary node) -> std::unique_ptr<buildings::TARNBuilding> {
        return std::make_unique<buildings::FacilityBuilding>(std::move(node), stand, g.dependencies,
                                                             foundation::GridIndex{4, 4}, source);
      },
      [&g, &bin, source](StorageDictionary node) -> std::unique_ptr<buildings::TARNBuilding> {
        return std::make_unique<buildings::TrashCanBuilding>(std::move(node), bin, g.dependencies,
                                                             foundation::GridIndex{4, 4}, source);
      },
  };
}

// Saved nodes as a park in play writes them: one building of each kind written once, copied; the
// park's 2,000 shared among the kinds, the first kinds taking what does not divide evenly.
std::vector<std::vector<StorageDictionary>> SavedNodes(Ground& g, const std::vector<Make>& kinds) {
  std::vector<std::vector<StorageDictionary>> nodes;
  const auto count = static_cast<int>(kinds.size());
  for (int k = 0; k < count; ++k) {
    auto building = kinds[static_cast<size_t>(k)](StorageDictionary{});
    building->InitializeState();
    const StorageDictionary saved = building->Serialize();
    std::vector<StorageDictionary> copies;
    const auto bytes = SaveGameSerialization::ToBytes(*saved.InternalDictionary());
    const int share = kParkBuildings / count + (k < kParkBuildings % count ? 1 : 0);
    for (int i = 0; i < share; ++i) copies.push_back(StorageDictionary(SaveGameSerialization::FromBytes(bytes)));
    nodes.push_back(std::move(copies));
  }
  (void)g;
  return nodes;
}

double Buildings(const std::vector<std::vector<StorageDictionary>>& nodes) {
  size_t n = 0;
  for (const auto& kind : nodes) n += kind.size();
  return static_cast<double>(n);
}

// The argument picks one kind (in the order of Kinds) or, past the last, all of them.
std::vector<Make> Picked(Ground& g, int64_t pick) {
  auto kinds = Kinds(g);
  if (pick < static_cast<int64_t>(kinds.size())) return {kinds[static_cast<size_t>(pick)]};
  return kinds;
}

void BM_BuildParkBuildings(benchmark::State& state) {
  ::host::EngineLog::SetEcho(false);
  static Ground g;
  const auto kinds = Picked(g, state.range(0));
  double count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto nodes = SavedNodes(g, kinds);
    count = Buildings(nodes);
    std::vector<std::unique_ptr<buildings::TARNBuilding>> built;
    built.reserve(static_cast<size_t>(count));
    state.ResumeTiming();
    for (size_t k = 0; k < kinds.size(); ++k) {
      for (StorageDictionary& node : nodes[k]) {
        built.push_back(kinds[k](node));
        built.back()->InitializeState();
      }
    }
    // Tearing down the buildings and freeing the saved nodes is not building: keep both out.
    state.PauseTiming();
    built.clear();
    nodes.clear();
    state.ResumeTiming();
  }
  state.counters["buildings"] = count;
}
// 0 breeding center, 1 movie theater, 2 lounge, 3 habitat, 4 facility, 5 trash can (2,000 each),
// 6 the park: 2,000 of all six kinds together.
BENCHMARK(BM_BuildParkBuildings)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void BM_SerializeParkBuildings(benchmark::State& state) {
  ::host::EngineLog::SetEcho(false);
  static Ground g;
  const auto kinds = Picked(g, state.range(0));
  auto nodes = SavedNodes(g, kinds);
  std::vector<std::unique_ptr<buildings::TARNBuilding>> built;
  for (size_t k = 0; k < kinds.size(); ++k) {
    for (StorageDictionary& node : nodes[k]) {
      built.push_back(kinds[k](node));
      built.back()->InitializeState();
    }
  }
  for (auto _ : state) {
    for (const auto& building : built) benchmark::DoNotOptimize(building->Serialize());
  }
  state.counters["buildings"] = Buildings(nodes);
}
BENCHMARK(BM_SerializeParkBuildings)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// Releasing a park's habitats: each one leaves the events it follows (the balance, the animals, the
// modules) as it goes. Target: linear in their number, so the time per habitat (the "per_building"
// counter) stays flat from 500 to 4,000.
void BM_ReleaseParkHabitats(benchmark::State& state) {
  ::host::EngineLog::SetEcho(false);
  static Ground g;
  const Make habitat = Kinds(g)[3];
  const auto count = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<buildings::TARNBuilding>> built;
    {
      auto saved = habitat(StorageDictionary{});
      saved->InitializeState();
      const auto bytes = SaveGameSerialization::ToBytes(*saved->Serialize().InternalDictionary());
      built.reserve(count);
      for (size_t i = 0; i < count; ++i) {
        built.push_back(habitat(StorageDictionary(SaveGameSerialization::FromBytes(bytes))));
        built.back()->InitializeState();
      }
    }
    state.ResumeTiming();
    // In the order they were built, as a park tears down its list.
    built.clear();
  }
  state.counters["buildings"] = static_cast<double>(count);
  state.counters["per_building"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReleaseParkHabitats)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
