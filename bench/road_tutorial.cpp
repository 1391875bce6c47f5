// The road tutorial's pick at park size: TryFindBuildingWithMissingRoad over an island of 2,000
// park buildings (the shipped park bench, 1 × 1) packed row by row on a 48 × 48 island whose other
// cells are taken, none with a road. Every building but the last is walled in, so the search tests
// the neighbours of all 2,000 before it finds the last one, which has one free cell. It runs on
// every road laid while the tutorial runs. Target in Release: under 1 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/device/user.h"
#include "app/performance/performance_monitor.h"
#include "app/profile/about_you_data.h"
#include "buildings/grid_tile_factory.h"
#include "buildings/tarn_building.h"
#include "foundation/grid/grid_coordinates.h"
#include "habitats/breeding/breeding_manager.h"
#include "host/core/log.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/island.h"
#include "island/islands_manager.h"
#include "tutorials/build_road_tutorial.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "tutorials/ports/event_director.h"
#include "tutorials/ports/interstitial_ads_manager.h"
#include "tutorials/tutorial_manager.h"
#include "../tests/island/support/island_tile_kit.h"
#include "../tests/island/test_grid_object.h"
#include "../tests/support/shipped_services.h"

namespace {

namespace fw = fernwake;
using fw::foundation::GridArea;
using fw::foundation::GridIndex;
using fw::foundation::GridSize;
using fw::foundation::SurfaceType;
using fw::foundation::TutorialType;
using fw::island::IslandSetup;
using fw::island::testing::TestGridObject;
using fw::persistence::StorageDictionary;

// 48 × 48 gives 2,304 cells: 2,000 for buildings, 303 for blockers and one left free. Keep it a
// multiple of 8, because OpenSetup divides it by 8 and would drop a remainder.
constexpr int kSide = 48;
constexpr int kBuildings = 2000;

// Built on the first call and kept for the life of the program, because the islands manager is
// given its address. It is finished before the benchmark's static Ground is, so it is also
// destroyed after it.
const IslandSetup& OpenSetup() {
  static const IslandSetup setup = [] {
    IslandSetup::Fields f;
    f.Size = {kSide, kSide};
    f.Tiles.assign(kSide * kSide, SurfaceType::Grass);
    // 48 / 8 = 6, so this adds 36 expansions, from (0, 0) to (5, 5), all with the same flags.
    for (int u = 0; u < kSide / 8; ++u)
      for (int v = 0; v < kSide / 8; ++v) f.Expansions.push_back({{u, v}, true, false, 0, false});
    return IslandSetup(f);
  }();
  return setup;
}

class NoAds final : public fw::tutorials::IInterstitialAdsManager {
 public:
  void PushDisableInterstitialsRequest(const void*) override {}
  void PopDisableInterstitialsRequest(const void*) override {}
};
class NoEvents final : public fw::tutorials::IEventDirector {
 public:
  bool HasActiveEvent(fw::foundation::EventType) const override { return false; }
  // Null whatever the type or predicate, in agreement with HasActiveEvent, which is false for
  // every type.
  fw::foundation::EventBase* GetActiveEvent(fw::foundation::EventType, const Predicate&) const override {
    return nullptr;
  }
  // The interface hands out references, so both events must be real members that live as long as
  // this object. Nothing in this benchmark raises them.
  host::Event<fw::foundation::EventBase&>& EventAddedEvent() override { return added; }
  host::Event<fw::foundation::EventBase&>& EventRemovedEvent() override { return removed; }
  host::Event<fw::foundation::EventBase&> added, removed;
};
class NoDialogs final : public fw::tutorials::IDialogSettingsSource {
 public:
  std::shared_ptr<const fw::tutorials::DialogSettings> FindDialogSettings(std::string_view) const override {
    return nullptr;
  }
};
// The habitat sequence's building tutorial, completed in the save.
class Done final : public fw::tutorials::Tutorial {
 public:
  using Tutorial::Tutorial;
  bool CanQuit() const override { return true; }
};

// The base class is built first, then the members in the order they are declared, then the
// constructor body runs. Some members are built from earlier ones (monitor from monitorProperties,
// dialogs from aboutYou and dialogSettings), so moving a declaration can pass on an object that
// does not exist yet.
struct Ground : fw::testing::ShippedParkServices {
  Ground() : ShippedParkServices(fw::testing::ShippedRoutines::WithoutEngine, "BENCH") {
    fw::island::IslandServices services{properties, kit,     gameState, stats,   cranes,  requirements, steps,
                                        popups,     timing,  runner,    nullptr, nullptr, nullptr,      {},
                                        [] { return 0.5f; }};
    // Must be set before the islands manager is made below, since that is where services is handed
    // over.
    services.makeBuildingBuilder = [](fw::island::Island& i) {
      return std::make_unique<fw::island::testing::KitBuilder>(i);
    };
    islands = std::make_unique<fw::island::IslandsManager>(root.GetStorageDict(fw::island::IslandsManager::StorageKey),
                                                           root, std::vector<const IslandSetup*>{&OpenSetup()},
                                                           services, monitor);
    fw::island::Island& island = *islands->CurrentIsland();
    const auto* bench = properties.BuildingPropertiesList().GetBuildingProperties("parkBench");
    // Walks the island row by row: the remainder is the column and the quotient the row. The last
    // building, i = 1999, lands on (31, 41), because 41 × 48 + 31 = 1999.
    for (int i = 0; i < kSide * kSide; ++i) {
      const GridIndex cell(i % kSide, i / kSide);
      if (i < kBuildings) {
        std::unique_ptr<fw::island::IslandBuilding> building =
            park.DeserializeBuilding(StorageDictionary{}, *bench, cell, fw::foundation::BuildingObtainSource::ShopPurchase);
        // Only successful placements count. A building that was not made or did not fit leaves
        // placed below 2,000, and the benchmark then reports an error instead of timing a smaller
        // park.
        if (building && island.PlaceBuilding(building, cell, false)) ++placed;
      } else if (cell.u != (kBuildings - 1) % kSide || cell.v != (kBuildings - 1) / kSide + 1) {
        // Every other cell taken but the one below the last building.
        blockers.push_back(std::make_unique<TestGridObject>("b" + std::to_string(i), GridArea(cell, GridSize(1, 1))));
        island.Grid().AddGridObject(*blockers.back());
      }
    }
    // The tutorial's saved state sits under its type's number written as text. It has to be in
    // managerNode before the tutorial manager is made on that node.
    StorageDictionary done;
    done.Set(fw::tutorials::Tutorial::IsCompletedKey, true);
    managerNode.Set(std::to_string(static_cast<int32_t>(TutorialType::BuildFirstHabitat)), done);
    const fw::tutorials::TutorialCatalogue catalogue{
        {TutorialType::BuildFirstHabitat,
         [](const fw::tutorials::TutorialArguments& a) -> std::unique_ptr<fw::tutorials::Tutorial> {
           return std::make_unique<Done>(a);
         }},
        {TutorialType::BuildHabitatRoad,
         [this](const fw::tutorials::TutorialArguments& a) -> std::unique_ptr<fw::tutorials::Tutorial> {
           auto made = std::make_unique<fw::tutorials::BuildRoadTutorial>(a);
           // Keeps a plain pointer while ownership goes to the caller through the returned
           // unique_ptr, so road is valid only as long as the tutorial manager keeps the tutorial.
           road = made.get();
           return made;
         }}};
    manager = std::make_unique<fw::tutorials::TutorialManager>(
        managerNode,
        fw::tutorials::TutorialManagerServices{properties.FeatureFlagProperties(), ads, *islands, popups, stats,
                                               gameState, dialogs, breeding, events},
        catalogue);
  }
  // The tutorial manager was given *islands, so it goes first. Resetting islands here as well ends
  // it while breeding, dialogs, ads and events still exist; left to the members' reverse order, it
  // would go after them.
  ~Ground() {
    manager.reset();
    islands.reset();
  }

  fw::island::ExpansionRequirementManager requirements{StorageDictionary{}, properties.ExpansionRequirementProperties()};
  fw::island::testing::KitFactory kit;
  // Makes the 2,000 buildings that the constructor places, while kit is the factory passed on in
  // the island services.
  fw::buildings::GridTileFactory park{dependencies};
  fw::app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  fw::app::PerformanceMonitor monitor{monitorProperties};
  StorageDictionary root;
  // The grid is given references to these objects. Holding them by pointer keeps their addresses
  // fixed while the vector grows, and declaring the vector before islands makes them outlive the
  // island.
  std::vector<std::unique_ptr<TestGridObject>> blockers;
  std::unique_ptr<fw::island::IslandsManager> islands;
  fw::app::User user{StorageDictionary{}};
  fw::app::AboutYouData aboutYou{StorageDictionary{}, steps, user};
  NoDialogs dialogSettings;
  fw::tutorials::DialogManager dialogs{popups, tutorials, aboutYou, dialogSettings};
  fw::habitats::BreedingManager breeding{StorageDictionary{}, properties.BreedingManagerProperties(), gameState, stats,
                                         nullptr, timing, properties.GoldCostBucketsProperties(),
                                         properties.AllAnimalProperties(), runner, nullptr};
  NoAds ads;
  NoEvents events;
  StorageDictionary managerNode;
  std::unique_ptr<fw::tutorials::TutorialManager> manager;
  // Stays null unless the catalogue's function for the road tutorial runs, which the benchmark
  // checks before it uses the pointer.
  fw::tutorials::BuildRoadTutorial* road = nullptr;
  int placed = 0;
};

void BM_BuildRoadTutorialPick(benchmark::State& state) {
  ::host::EngineLog::SetEcho(false);
  // Static because the library may call this function several times while it settles on an
  // iteration count; the park is then built once, outside the timed loop.
  static Ground ground;
  fw::tutorials::BuildRoadTutorial* road = ground.road;
  // Without all 2,000 buildings and a running tutorial the time would describe a different search,
  // so the run ends as an error before the loop.
  if (ground.placed != kBuildings || road == nullptr || !road->IsRunning()) {
    state.SkipWithError("the park or the running road tutorial is missing");
    return;
  }
  fw::buildings::TARNBuilding* found = nullptr;
  for (auto _ : state) {
    road->TryFindBuildingWithMissingRoad(found);
    benchmark::DoNotOptimize(found);
  }
  // The result must be the building the running tutorial already holds. The park does not change
  // between iterations, so checking the last result once, outside the timing, is enough.
  if (found == nullptr || found != road->Building()) state.SkipWithError("the pick found another building");
  state.counters["buildings"] = ground.placed;
}
BENCHMARK(BM_BuildRoadTutorialPick)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
