// Build mode's free-space search at park size: FindOpenIndex for a 4 × 4 building from the centre
// of a 256 × 256 island whose every block is open, with one object in every 4 × 4 square. Two worst
// cases: no 4 × 4 area is free anywhere (the strict and the locked-land pass both fail on every
// cell before the third pass takes the occupied hint), and the one free area lies in the far
// corner (the strict pass walks every ring). Target in Release: each under 1 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/builder/building_builder.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "foundation/grid/grid_coordinates.h"
#include "island/cranes/crane_manager.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/island.h"
#include "../tests/island/support/island_tile_kit.h"
#include "../tests/island/test_grid_object.h"
#include "../tests/support/shipped_services.h"

namespace {

namespace fw = fernwake;
using fw::foundation::GridArea;
using fw::foundation::GridIndex;
using fw::foundation::GridSize;
using fw::foundation::SurfaceType;
using fw::island::IslandSetup;
using fw::island::testing::TestGridObject;

constexpr int kSide = 256;

const IslandSetup& OpenSetup() {
  static const IslandSetup setup = [] {
    IslandSetup::Fields f;
    f.Size = {kSide, kSide};
    f.Tiles.assign(kSide * kSide, SurfaceType::Grass);
    for (int u = 0; u < kSide / 8; ++u)
      for (int v = 0; v < kSide / 8; ++v) f.Expansions.push_back({{u, v}, true, false, 0, false});
    return IslandSetup(f);
  }();
  return setup;
}

struct Ground : fw::testing::ShippedGameServices {
  // With `freeCorner`, the square at the far corner stays empty.
  explicit Ground(bool freeCorner) : ShippedGameServices(fw::testing::ShippedRoutines::OnEngine, "BENCH") {
    fw::island::IslandServices services{properties, factory, gameState, stats,   cranes,  requirements, steps,
                                        popups,     timing,  runner,    nullptr, nullptr, nullptr,      {},
                                        [] { return 0.5f; }};
    services.makeBuildingBuilder = [this](fw::island::Island& i) {
      return std::make_unique<fw::buildings::BuildingBuilder>(i, warehouse);
    };
    island = std::make_unique<fw::island::Island>(fw::persistence::StorageDictionary{}, OpenSetup(),
                                                  std::move(services), true);
    for (int u = 0; u < kSide; u += 4) {
      for (int v = 0; v < kSide; v += 4) {
        if (freeCorner && u == kSide - 4 && v == kSide - 4) continue;
        blockers.push_back(std::make_unique<TestGridObject>("b" + std::to_string(blockers.size()),
                                                            GridArea(GridIndex(u, v), GridSize(1, 1))));
        island->Grid().AddGridObject(*blockers.back());
      }
    }
  }
  ~Ground() { island.reset(); }

  fw::island::CraneManager cranes{fw::persistence::StorageDictionary{}, timing, popups, steps, abTests, properties,
                                  store};
  fw::island::ExpansionRequirementManager requirements{fw::persistence::StorageDictionary{},
                                                       properties.ExpansionRequirementProperties()};
  fw::island::testing::KitFactory factory;
  fw::buildings::BuildingWarehouseManager warehouse{fw::persistence::StorageDictionary{},
                                                    properties.BuildingPropertiesList(), factory};
  std::vector<std::unique_ptr<TestGridObject>> blockers;
  std::unique_ptr<fw::island::Island> island;
};

void Search(benchmark::State& state, Ground& ground, GridIndex expected) {
  auto* builder = dynamic_cast<fw::buildings::BuildingBuilder*>(ground.island->BuildingBuilder());
  if (!builder) {
    state.SkipWithError("the island has no building builder");
    return;
  }
  const GridIndex hint(kSide / 2, kSide / 2);
  GridIndex found;
  for (auto _ : state) {
    found = builder->FindOpenIndex(hint, GridSize(4, 4), SurfaceType::Grass);
    benchmark::DoNotOptimize(found);
  }
  if (found.u != expected.u || found.v != expected.v) state.SkipWithError("the search found another cell");
}

void BM_FindOpenIndex4x4NoFreeArea(benchmark::State& state) {
  static Ground ground(false);
  Search(state, ground, GridIndex(kSide / 2, kSide / 2));
}
BENCHMARK(BM_FindOpenIndex4x4NoFreeArea)->Unit(benchmark::kMillisecond);

void BM_FindOpenIndex4x4FreeAreaInTheFarCorner(benchmark::State& state) {
  static Ground ground(true);
  Search(state, ground, GridIndex(kSide - 4, kSide - 4));
}
BENCHMARK(BM_FindOpenIndex4x4FreeAreaInTheFarCorner)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
