// The island grid at park size: a 256 × 256 grid holding the 2,000 buildings of the save
// benchmarks' park (bench/park_tree.h, given footprints of 1 × 1 to 4 × 4), 3,000 roads and 1,000
// scenery pieces. Targets in Release: building the grid under 1 ms, entering every object under
// 5 ms, one 2 × 2 move under 2 µs, IsOpenArea of 4 × 4 under 0.2 µs, GetInArea of 32 × 32 under
// 10 µs and Serialize under 10 ms. The land expansions of a 128 × 128 island (256 blocks, the
// first 40 open): building them from a saved node with the neighbour pass under 2 ms, and
// IsAreaUnlocked of a 4 × 4 area under 0.1 µs. The island over the test tile kit, on the same park
// as its save node: restored under 40 ms and serialised under 15 ms; over the real grid-tile factory
// (real roads, scenery and decorations with their modules), as a returning player's park loads
// its island: restored under 40 ms and serialised under 25 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/abtests/local_ab_test_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "buildings/grid_tile_dependencies.h"
#include "buildings/grid_tile_factory.h"
#include "buildings/modules/helicopter_manager.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "host/storage/resources.h"
#include "island/cranes/crane_manager.h"
#include "island/expansions/expansion_manager.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/ports/store.h"
#include "host/core/log.h"
#include "island/island.h"
#include "island/islands_manager.h"
#include "app/performance/performance_monitor.h"
#include "island/isometric_grid.h"
#include "park_tree.h"
#include "persistence/storage/grid_storage.h"
#include "persistence/storage/storage.h"
#include "../tests/island/support/island_tile_kit.h"
#include "../tests/island/test_grid_object.h"
#include "../tests/support/shipped_services.h"

namespace {

using fernwake::foundation::GridArea;
using fernwake::foundation::GridIndex;
using fernwake::foundation::GridSize;
using fernwake::foundation::SurfaceType;
using fernwake::island::IsometricGrid;
using fernwake::island::IslandSetup;
using fernwake::island::testing::TestGridObject;
using namespace park_tree;

constexpr int kSide = 256;
// Counts asked for, not promised: ParkObjects gives up on an object that finds no free place, so
// the grid may hold fewer. The "objects" counter of BM_EnterEveryObject shows the real total.
constexpr int kRoads = 3000;
constexpr int kScenery = 1000;
// Kept free of the park: the moving building, and an open 4 × 4 area.
const GridArea kMoverArea(101, 101, 2, 2);
// Its index also sets where BM_Move2x2 turns round: the mover's u runs from 101, its own start, up
// to 104, the u given here. Changing either area changes the path, and the whole path has to stay
// inside the reserved room.
const GridArea kMoverRoom(104, 102, 8, 4);
const GridArea kOpenArea(150, 150, 4, 4);

// Lists no expansions. Setup uses the fields as they are, while OpenSetup takes the same ground
// and adds its blocks, so a change to the tiles here reaches both.
IslandSetup::Fields SetupFields() {
  {
    // Tiles are stored row by row: cell (u, v) is at u + v * kSide, so (3, 2) is element 515.
    IslandSetup::Fields f;
    f.Size = {kSide, kSide};
    f.Tiles.assign(kSide * kSide, SurfaceType::Grass);
    // A ring of water along the coast and some sand, so that surfaces are checked for real.
    for (int v = 0; v < kSide; ++v) {
      for (int u = 0; u < kSide; ++u) {
        // The coast is tested first, so water wins over sand where both apply: cell (0, 0) lies in
        // a sand patch but is water. Inland the ground goes by patches of 32 × 32: cell (70, 100)
        // is in patch (2, 3), whose sum 5 makes it sand, and (40, 10) is in patch (1, 0), which
        // stays grass.
        if (u < 2 || v < 2 || u >= kSide - 2 || v >= kSide - 2) f.Tiles[u + v * kSide] = SurfaceType::Water;
        else if ((u / 32 + v / 32) % 5 == 0) f.Tiles[u + v * kSide] = SurfaceType::Sand;
      }
    }
    return f;
  }
}

// Built on first use and kept until the process ends, so grids, islands and the islands manager
// can refer to it without owning it.
const IslandSetup& Setup() {
  static const IslandSetup setup(SetupFields());
  return setup;
}

// The park's objects with areas that fit together, found once on a scratch grid.
struct Objects {
  // Held by pointer so that an object keeps its address while the vector grows: the grids are
  // given references to the objects, not to the slots of this vector.
  std::vector<std::unique_ptr<TestGridObject>> all;
  // Points into all, which owns it. It is the one object whose area a benchmark changes.
  TestGridObject* mover = nullptr;
};

// The objects are made once and shared by the benchmarks that follow, so each benchmark has to
// leave them as it found them: taken out of its grid, and the mover back at its start.
const Objects& ParkObjects() {
  static const Objects objects = [] {
    host::EngineLog::SetEcho(false);
    Objects o;
    IsometricGrid scratch(Setup(), false);
    Numbers numbers;
    // Two stand-alone placeholders go onto the scratch grid before anything else, so that no
    // random placement can land on the mover's room or the open area. They are not put in the
    // result, which leaves both places free in the real grids.
    TestGridObject reserved("reserved", kMoverRoom);
    TestGridObject reservedOpen("reservedOpen", kOpenArea);
    scratch.AddGridObject(reserved);
    scratch.AddGridObject(reservedOpen);
    // Draws random positions until the whole footprint is open land, then enters the object at
    // once so that later draws see it as taken. Water, the grid's edge or an earlier object costs
    // one attempt; after 1,000 of them the object is dropped without a message. The strings are
    // moved from just on success, right before the return, so a retry still has them.
    auto place = [&](std::string id, std::string key, GridSize size) {
      for (int attempt = 0; attempt < 1000; ++attempt) {
        // The high bits: the low ones of the generator repeat every 256 draws.
        const auto u = static_cast<int32_t>((numbers.Next() >> 16) % kSide);
        const auto v = static_cast<int32_t>((numbers.Next() >> 16) % kSide);
        const GridArea area(GridIndex(u, v), size);
        if (!scratch.IsOpenArea(area, SurfaceType::AnyTypeOfLand, nullptr)) continue;
        auto object = std::make_unique<TestGridObject>(std::move(id), area, SurfaceType::AnyTypeOfLand, std::move(key));
        scratch.AddGridObject(*object);
        o.all.push_back(std::move(object));
        return;
      }
    };
    const Park& park = ThePark();
    for (const Island& island : park.islands) {
      for (const Building& b : island.buildings) {
        // Each side comes out between 1 and 4: a draw of 7 after the shift gives 1 + 7 % 4 = 4.
        // IslandBalance defines a decoration for each of these 16 sizes, so widening the range
        // here needs new records there.
        place(b.id, b.prefab,
              GridSize(static_cast<int32_t>(1 + (numbers.Next() >> 16) % 4), static_cast<int32_t>(1 + (numbers.Next() >> 16) % 4)));
      }
    }
    // Roads and scenery come after the buildings: the larger footprints are placed while the
    // ground is still fairly empty, and the small ones fit into the gaps.
    for (int i = 0; i < kRoads; ++i) place("road-" + std::to_string(i), "path", GridSize::One);
    for (int i = 0; i < kScenery; ++i) {
      // About one piece in four is 2 × 2 and the rest are single cells. ParkIslandNode relies on
      // there being no other scenery size when it picks a record by width.
      place("scenery-" + std::to_string(i), "grassTuft", (numbers.Next() >> 16) % 4 == 0 ? GridSize(2, 2) : GridSize::One);
    }
    // The objects outlive the scratch grid, so they are taken out of it before it is destroyed at
    // the end of this lambda.
    for (auto& object : o.all) scratch.RemoveGridObject(*object);
    // Added after the placing and not entered in the scratch grid, since its place was held by the
    // reserved room. The raw pointer is taken before the move leaves the local one empty.
    auto mover = std::make_unique<TestGridObject>("mover", kMoverArea, SurfaceType::AnyTypeOfLand, "carousel");
    o.mover = mover.get();
    o.all.push_back(std::move(mover));
    return o;
  }();
  return objects;
}

// The grid refers to the shared park objects and does not own them. Whoever calls this has to
// remove each object again before letting the grid go, as the benchmarks below do after their
// loops.
std::unique_ptr<IsometricGrid> FullGrid() {
  auto grid = std::make_unique<IsometricGrid>(Setup(), false);
  for (const auto& object : ParkObjects().all) grid->AddGridObject(*object);
  return grid;
}

void BM_BuildGrid(benchmark::State& state) {
  for (auto _ : state) {
    // Destroyed at the end of each pass, inside the timing, so the figure covers tearing the empty
    // grid down as well as building it.
    IsometricGrid grid(Setup(), false);
    benchmark::DoNotOptimize(&grid);
  }
}
BENCHMARK(BM_BuildGrid)->Unit(benchmark::kMillisecond);

void BM_EnterEveryObject(benchmark::State& state) {
  const Objects& objects = ParkObjects();
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass needs an empty grid, because an object can be entered just once. Creating it, and
    // later emptying and freeing it, happens with the clock stopped, which leaves the
    // AddGridObject calls as the measured work.
    auto grid = std::make_unique<IsometricGrid>(Setup(), false);
    state.ResumeTiming();
    for (const auto& object : objects.all) grid->AddGridObject(*object);
    state.PauseTiming();
    for (const auto& object : objects.all) grid->RemoveGridObject(*object);
    grid.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects.all.size());
}
BENCHMARK(BM_EnterEveryObject)->Unit(benchmark::kMillisecond);

void BM_Move2x2(benchmark::State& state) {
  auto grid = FullGrid();
  TestGridObject& mover = *ParkObjects().mover;
  // The mover goes back and forth one cell at a time: u 101, 102, 103, 104, then 103, 102, 101 and
  // up again. Since the direction is chosen from the current area before each move, the loop can
  // stop at any point without leaving the path.
  int32_t step = 1;
  for (auto _ : state) {
    const GridArea area = mover.Area();
    if (area.Index.u >= kMoverRoom.Index.u) step = -1;
    if (area.Index.u <= kMoverArea.Index.u) step = 1;
    // The move is asked of the object, not of the grid, so the time includes whatever the grid
    // does when one of its objects changes its area.
    mover.MoveTo(GridArea(GridIndex(area.Index.u + step, area.Index.v), area.Size));
  }
  for (const auto& object : ParkObjects().all) grid->RemoveGridObject(*object);
  // The loop may end anywhere on the path, and the mover is shared, so its start is restored for
  // the next run. This is done after the removal, when the object is no longer in this grid.
  mover.SetAreaSilently(kMoverArea);
}
BENCHMARK(BM_Move2x2)->Unit(benchmark::kMicrosecond);

void BM_IsOpenArea4x4(benchmark::State& state) {
  auto grid = FullGrid();
  // The area was reserved while the park was placed and lies wholly on grass, so the answer is
  // yes. That is the case in which no blocked cell can end the check early.
  for (auto _ : state) benchmark::DoNotOptimize(grid->IsOpenArea(kOpenArea, SurfaceType::AnyTypeOfLand, nullptr));
  for (const auto& object : ParkObjects().all) grid->RemoveGridObject(*object);
}
BENCHMARK(BM_IsOpenArea4x4)->Unit(benchmark::kNanosecond);

void BM_GetInArea32x32(benchmark::State& state) {
  auto grid = FullGrid();
  size_t found = 0;
  for (auto _ : state) {
    auto objects = grid->GetInArea(GridArea(143, 143, 32, 32));
    // Kept for the counter, so that the time can be read against the number of objects found. The
    // query gives the same count on each pass, as nothing moves in the meantime.
    found = objects.size();
    benchmark::DoNotOptimize(objects.data());
  }
  state.counters["objects"] = static_cast<double>(found);
  for (const auto& object : ParkObjects().all) grid->RemoveGridObject(*object);
}
BENCHMARK(BM_GetInArea32x32)->Unit(benchmark::kMicrosecond);

void BM_Serialize(benchmark::State& state) {
  auto grid = FullGrid();
  for (auto _ : state) {
    auto saved = grid->Serialize();
    benchmark::DoNotOptimize(&saved);
  }
  for (const auto& object : ParkObjects().all) grid->RemoveGridObject(*object);
}
BENCHMARK(BM_Serialize)->Unit(benchmark::kMillisecond);

// ---- land expansions

namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace island = fernwake::island;
using fernwake::persistence::StorageDictionary;

constexpr int kExpansionSide = 128;
// 128 / 8 = 16 blocks a side, which gives 256 blocks.
constexpr int kBlockSide = kExpansionSide / 8;

// The services an expansion manager needs, kept apart from the managers so that one set can serve
// many of them. The order of the members matters: the grid is built from the setup above it.
struct ExpansionServices : fernwake::testing::ShippedGameServices {
  ExpansionServices() : ShippedGameServices(fernwake::testing::ShippedRoutines::OnEngine, "BENCH") {}
  island::CraneManager cranes{StorageDictionary{}, timing, popups, steps, abTests, properties, store};
  island::ExpansionRequirementManager requirements{StorageDictionary{}, properties.ExpansionRequirementProperties()};
  IslandSetup setup{[] {
    IslandSetup::Fields f;
    f.Size = {kExpansionSide, kExpansionSide};
    f.Tiles.assign(kExpansionSide * kExpansionSide, SurfaceType::Grass);
    // The block coordinates, not cells: 5 × 8 = 40 blocks start open, covering cells u 0 to 39 and
    // v 0 to 63.
    for (int u = 0; u < kBlockSide; ++u)
      for (int v = 0; v < kBlockSide; ++v) f.Expansions.push_back({{u, v}, u < 5 && v < 8, false, 8, false});
    return f;
  }()};
  IsometricGrid grid{setup, false};

  // Each call makes a new manager from the given node over the same grid and services. The manager
  // refers to the members of this struct, so it has to be gone before the struct is.
  std::unique_ptr<island::ExpansionManager> Manager(StorageDictionary node) {
    return std::make_unique<island::ExpansionManager>(std::move(node), properties, setup, grid, requirements, nullptr,
                                                      stats, steps, popups, timing, gameState, cranes, runner, nullptr,
                                                      nullptr, nullptr);
  }
};

ExpansionServices& Expansions() {
  static ExpansionServices services;
  return services;
}

// A save of the island after its first pass: 40 blocks open, their neighbours buyable.
StorageDictionary SavedExpansions() {
  auto manager = Expansions().Manager(StorageDictionary{});
  // The pass over the blocks has to come before the save, or the node would lack the buyable
  // neighbours that a returning island has.
  manager->UpdateExpansionBlocks();
  return manager->Serialize();
}

void BM_BuildExpansionsFromSave(benchmark::State& state) {
  host::LogCapture quiet;
  const StorageDictionary saved = SavedExpansions();
  for (auto _ : state) {
    auto manager = Expansions().Manager(saved);
    // Timed together with the construction, because a load needs both before its blocks are up to
    // date. The manager's destruction at the end of the pass is counted too.
    manager->UpdateExpansionBlocks();
    benchmark::DoNotOptimize(manager.get());
  }
  state.counters["blocks"] = kBlockSide * kBlockSide;
}
BENCHMARK(BM_BuildExpansionsFromSave)->Unit(benchmark::kMillisecond);

void BM_IsAreaUnlocked4x4(benchmark::State& state) {
  host::LogCapture quiet;
  auto manager = Expansions().Manager(SavedExpansions());
  manager->UpdateExpansionBlocks();
  // Across four open blocks.
  const GridArea area(GridIndex(17, 17), GridSize(4, 4));
  // All the blocks under the area are open, so the answer is yes and no locked block can cut the
  // check short.
  for (auto _ : state) benchmark::DoNotOptimize(manager->IsAreaUnlocked(area));
}
BENCHMARK(BM_IsAreaUnlocked4x4)->Unit(benchmark::kNanosecond);

// ---- the island model over the tile kit

namespace fw = fernwake;

// The shipped balance with one decoration per footprint of the park's buildings and two scenery
// pieces, all on any land.
std::string IslandBalance() {
  std::string text = *host::Resources::LoadText(fw::app::PropertiesFileParser::PropertiesFileName);
  // Ends the last line of the shipped text in case it has no line break of its own; otherwise the
  // first added key would be glued to it.
  text += "\n";
  for (int w = 1; w <= 4; ++w) {
    for (int h = 1; h <= 4; ++h) {
      // The name carries the footprint, for example benchDeco2x3 for blocksX = 2 and blocksY = 3.
      // ParkIslandNode builds the same names from the objects' sizes, so the two patterns have to
      // change together.
      const std::string k = "benchDeco" + std::to_string(w) + "x" + std::to_string(h);
      text += k + ".type = decoration\n" + k + ".blocksX = " + std::to_string(w) + "\n" + k +
              ".blocksY = " + std::to_string(h) + "\n" + k + ".surface = AnyTypeOfLand\n" + k +
              ".constructionDurationSeconds = 0\n" + k + ".demolishDurationSeconds = 0\n" + k +
              ".stringReference = " + k + "\n" + k + ".buildingRarity = Common\n" + k + ".availability = Shop\n";
    }
  }
  // The two sizes match the scenery that ParkObjects places: the tuft for single cells, the rock
  // for 2 × 2.
  text += "benchTuft.type = scenery\nbenchTuft.blocksX = 1\nbenchTuft.blocksY = 1\nbenchTuft.surface = AnyTypeOfLand\n";
  text += "benchRock.type = scenery\nbenchRock.blocksX = 2\nbenchRock.blocksY = 2\nbenchRock.surface = AnyTypeOfLand\n";
  return text;
}

// The services of an island, built in the order they are declared: the runner, timing and
// properties come first because later members take them. The reverse order of destruction lets
// those later members go first.
struct IslandGround {
  fw::foundation::RoutineRunner runner{"GameRoutineRunner"};
  fw::foundation::Timing timing{fw::foundation::TimingRecord{}, nullptr};
  fw::app::Properties properties{fw::app::PropertiesFileParser::ParsePropertyFileFormat(IslandBalance()), "Resources"};
  fw::app::GameEventSequenceManager steps{fw::persistence::StorageDictionary{}, timing,
                                          fw::app::GameEventSequenceProperties{10, 3}, runner, "BENCH"};
  fw::app::DialogIntermediary intermediary;
  fw::app::PopupManager popups{intermediary};
  fw::app::LocalAbTestManager abTests{fw::persistence::StorageDictionary{}};
  fernwake::island::UninitializedIAPStore store;
  fw::economy::GameStats stats{fw::persistence::StorageDictionary{}, fw::economy::CurrencyAnalyticsSettings{},
                               fw::economy::CardRecords::From(properties)};
  fw::economy::GameState gameState{fw::persistence::StorageDictionary{}, properties.MultiplierProperties(), popups,
                                   runner, properties.GameStateProperties(), steps, stats,
                                   fw::economy::BalanceCurrencies{}};
  fernwake::island::CraneManager cranes{fw::persistence::StorageDictionary{}, timing, popups, steps, abTests, properties,
                                        store};
  fernwake::island::ExpansionRequirementManager requirements{fw::persistence::StorageDictionary{},
                                                             properties.ExpansionRequirementProperties()};
  fernwake::island::testing::KitFactory factory;

  std::unique_ptr<fernwake::island::Island> Build(fw::persistence::StorageDictionary node,
                                                  const IslandSetup& setup = Setup()) {
    // The services are passed on from this struct's members, so an island must not outlive its
    // ground. The function at the end returns 0.5 on each call, which keeps anything drawn from it
    // the same between runs.
    fernwake::island::IslandServices services{properties, factory, gameState, stats,   cranes,  requirements, steps,
                                              popups,     timing,  runner,    nullptr, nullptr, nullptr,      {},
                                              [] { return 0.5f; }};
    return std::make_unique<fernwake::island::Island>(std::move(node), setup, std::move(services), true);
  }
};

// Shared by several benchmarks and by RealFactoryGround, so what an island leaves behind in these
// services stays for the next run.
IslandGround& Ground() {
  static IslandGround ground;
  return ground;
}

// The park's grid as the island saves it: each object under the kit record of its kind and size.
fw::persistence::StorageDictionary ParkIslandNode() {
  fw::persistence::StorageDictionary grid;
  for (const auto& object : ParkObjects().all) {
    const GridArea area = object->Area();
    std::string key;
    // Roads keep their key and scenery is told apart by width. Everything else becomes a
    // decoration of its own footprint, whatever its original key: the mover, a 2 × 2 "carousel",
    // is saved as benchDeco2x2.
    if (object->BaseKey() == "path") key = "path";
    else if (object->BaseKey() == "grassTuft") key = area.Size.u == 2 ? "benchRock" : "benchTuft";
    else key = "benchDeco" + std::to_string(area.Size.u) + "x" + std::to_string(area.Size.v);
    fw::persistence::StorageDictionary tile;
    tile.Set("UniqueIdentifier", object->UniqueIdentifier());
    tile.Set("Mirrored", false);
    fw::persistence::StorageDictionary entry;
    // The entry describes the place on the grid, and the nested tile holds the object's own state.
    // Both carry a mirrored flag, and the key names must be the ones the grid itself reads.
    entry.Set(IsometricGrid::GridTileIndexKey, fw::persistence::SerializeGridIndex(area.Index));
    entry.Set(IsometricGrid::MirroredKey, false);
    entry.Set(IsometricGrid::BaseKeyKey, key);
    entry.Set(IsometricGrid::GridTileKey, tile);
    // Keyed by the index as text. The objects do not overlap, so no two share an index and no
    // entry replaces another.
    grid.Set(area.Index.ToString(), entry);
  }
  fw::persistence::StorageDictionary node;
  node.Set(fernwake::island::Island::IsometricGridKey, grid);
  return node;
}

void BM_IslandRestore(benchmark::State& state) {
  IslandGround& ground = Ground();
  const fw::persistence::StorageDictionary node = ParkIslandNode();
  size_t tiles = 0;
  for (auto _ : state) {
    auto island = ground.Build(node);
    tiles = static_cast<size_t>(island->BuildingCount() + island->RoadCount());
    // The teardown is left out of the figure: the clock stops before the island is destroyed and
    // starts again for the next build.
    state.PauseTiming();
    island.reset();
    state.ResumeTiming();
  }
  state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_IslandRestore)->Unit(benchmark::kMillisecond);

void BM_IslandSerialize(benchmark::State& state) {
  // Restored once, ahead of the loop, so that the loop measures saving alone. Each result is
  // released within its own pass, and that release is part of the time.
  auto island = Ground().Build(ParkIslandNode());
  for (auto _ : state) {
    auto saved = island->Serialize();
    benchmark::DoNotOptimize(&saved);
  }
}
BENCHMARK(BM_IslandSerialize)->Unit(benchmark::kMillisecond);

// The same park restored over the real grid-tile factory: its roads, scenery pieces and
// decorations (with their modules) are the real tiles; compare with the tile-kit figures above.
struct RealFactoryGround {
  // Borrows the shared ground rather than making a second one, so the two restore benchmarks
  // differ in their tile factory and not in their services. It stands first because the members
  // below are built from it.
  IslandGround& ground = Ground();
  fw::buildings::HelicopterManager helicopters{fw::persistence::StorageDictionary{}, ground.timing};
  // Filled by member name, which C++ accepts just in the order the struct declares them. The trash
  // properties are passed as a pointer into the ground's properties, which therefore have to stay
  // alive.
  fw::buildings::GridTileDependencies dependencies{
      .PopupManager = ground.popups,
      .RoutineRunner = ground.runner,
      .GameState = ground.gameState,
      .GameStats = ground.stats,
      .Timing = ground.timing,
      .CraneManager = ground.cranes,
      .HelicopterManager = helicopters,
      .GameEventSequenceManager = ground.steps,
      .GoldCostBucketsProperties = ground.properties.GoldCostBucketsProperties(),
      .TrashManagerProperties = &ground.properties.TrashManagerProperties()};
  fw::buildings::GridTileFactory factory{dependencies};

  // Mirrors IslandGround::Build apart from the factory. Keep the two service lists in step, or the
  // restore times can no longer be compared.
  std::unique_ptr<fernwake::island::Island> Build(fw::persistence::StorageDictionary node) {
    fernwake::island::IslandServices services{ground.properties, factory, ground.gameState, ground.stats,
                                              ground.cranes,     ground.requirements, ground.steps, ground.popups,
                                              ground.timing,     ground.runner, nullptr, nullptr, nullptr, {},
                                              [] { return 0.5f; }};
    return std::make_unique<fernwake::island::Island>(std::move(node), Setup(), std::move(services), true);
  }
};

// Building this calls Ground() first, so the shared ground is finished earlier and, as statics are
// destroyed in reverse, is still there when this one goes.
RealFactoryGround& RealGround() {
  static RealFactoryGround ground;
  return ground;
}

void BM_IslandRestoreRealFactory(benchmark::State& state) {
  RealFactoryGround& ground = RealGround();
  const fw::persistence::StorageDictionary node = ParkIslandNode();
  size_t tiles = 0;
  for (auto _ : state) {
    // A load writes its modules' nodes into what it reads: each round reads a fresh copy.
    state.PauseTiming();
    // The saved map is wrapped as a save value, cloned as a whole tree, and the clone's map handle
    // becomes the new dictionary. The node itself stays as it was built, so each pass starts from
    // the same input.
    fw::persistence::StorageDictionary copy(
        *fw::persistence::Storage::CloneObject(fw::persistence::SaveValue(node.InternalDictionary())).MapHandle());
    state.ResumeTiming();
    auto island = ground.Build(std::move(copy));
    tiles = static_cast<size_t>(island->BuildingCount() + island->RoadCount());
    state.PauseTiming();
    island.reset();
    state.ResumeTiming();
  }
  state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_IslandRestoreRealFactory)->Unit(benchmark::kMillisecond);

void BM_IslandSerializeRealFactory(benchmark::State& state) {
  auto island = RealGround().Build(ParkIslandNode());
  for (auto _ : state) {
    auto saved = island->Serialize();
    benchmark::DoNotOptimize(&saved);
  }
}
BENCHMARK(BM_IslandSerializeRealFactory)->Unit(benchmark::kMillisecond);

// The park's island with every 8 × 8 block open, so that roads may go anywhere on land.
const IslandSetup& OpenSetup() {
  static const IslandSetup setup = [] {
    // Starts from the common ground, so the coast stays water, then lists 32 × 32 = 1,024 blocks.
    IslandSetup::Fields f = SetupFields();
    for (int u = 0; u < kSide / 8; ++u)
      for (int v = 0; v < kSide / 8; ++v) f.Expansions.push_back({{u, v}, true, false, 0, false});
    return IslandSetup(f);
  }();
  return setup;
}

// 500 previews of single path cells on open land of the park, applied at once; the roads are taken
// away again outside the timing. The run has services of its own: its step log keeps every road
// built (no time passes here to close a sequence), which would otherwise grow through the shared
// services for the rest of the process and slow every benchmark run after it.
void BM_ApplyRoadPreviews500(benchmark::State& state) {
  IslandGround ground;
  auto island = ground.Build(ParkIslandNode(), OpenSetup());
  // The record gives the surface a path may lie on, which the search for cells below needs.
  // Without it the run is reported as failed and ends before the measured loop.
  const auto* path = ground.properties.BuildingPropertiesList().GetRoadProperties(fw::foundation::RoadType::Path);
  if (!path) {
    state.SkipWithError("no Path road record");
    return;
  }
  // Cells are gathered row by row from v = 0. Both loop conditions test the count, so the search
  // ends as soon as the 500th cell is found; an island with less open ground gives fewer, which
  // the counter shows.
  std::vector<GridIndex> cells;
  const auto size = island->Grid().Size();
  for (int32_t v = 0; v < size.v && cells.size() < 500; ++v)
    for (int32_t u = 0; u < size.u && cells.size() < 500; ++u)
      if (island->IsOpenArea(GridArea(GridIndex(u, v), fw::foundation::GridSize(1, 1)), path->SurfaceType(), nullptr))
        cells.emplace_back(u, v);
  fernwake::island::RoadBuilder& roads = island->GetRoadBuilder();
  for (auto _ : state) {
    // The previews are laid with the clock stopped. BeginRoad has to come first, as it sets the
    // kind of road that the PlaceRoad calls preview; ApplyRoads then turns the whole set into real
    // roads.
    state.PauseTiming();
    roads.BeginRoad(fw::foundation::RoadType::Path);
    for (const GridIndex cell : cells) roads.PlaceRoad(cell);
    state.ResumeTiming();
    roads.ApplyRoads();
    state.PauseTiming();
    // Taking the roads away leaves the same cells open for the next pass, which the list gathered
    // before the loop depends on. A cell that holds no road is passed over.
    for (const GridIndex cell : cells)
      if (auto* road = island->GetRoad(cell)) island->RemoveRoad(*road);
    state.ResumeTiming();
  }
  state.counters["cells"] = static_cast<double>(cells.size());
}
BENCHMARK(BM_ApplyRoadPreviews500)->Unit(benchmark::kMillisecond);

void BM_TotalBuildingCountByKey(benchmark::State& state) {
  IslandGround& ground = Ground();
  fw::persistence::StorageDictionary root;
  // The park has to be in the root under the island's own storage key before the manager is built,
  // because the manager is handed this root to load its islands from.
  root.Set(fernwake::island::Island::GetIslandStorageKey(Setup().IslandId()), ParkIslandNode());
  fw::app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  fw::app::PerformanceMonitor monitor{monitorProperties};
  fernwake::island::IslandServices services{ground.properties, ground.factory, ground.gameState, ground.stats,
                                            ground.cranes,     ground.requirements, ground.steps, ground.popups,
                                            ground.timing,     ground.runner,  nullptr, nullptr, nullptr, {},
                                            [] { return 0.5f; }};
  fernwake::island::IslandsManager manager(root.GetStorageDict(fernwake::island::IslandsManager::StorageKey), root,
                                           {&Setup()}, services, monitor);
  // The mover is saved under this key along with each 2 × 2 building of the park, so the count has
  // something to find.
  for (auto _ : state) benchmark::DoNotOptimize(manager.GetTotalBuildingCount("benchDeco2x2"));
}
BENCHMARK(BM_TotalBuildingCountByKey)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
