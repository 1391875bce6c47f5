// The road distance fields on the park of the save benchmarks (bench/park_tree.h): on a 256 x 256
// island, 3,000 road cells laid as a connected net of paths with an asphalt road and a canal
// through it, and the park's 2,000 buildings (footprints of 1 x 1 to 4 x 4, as far as they fit)
// in its 12 kinds. Target in Release: every field of every walker type computed from scratch at
// 100 M valued cells per second of job time or more, or all of them under 5 ms; both job modes are
// reported. Walking a path (Position) and looking up the ways at a tile edge allocate nothing (the
// "allocations" counter stays 0).

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "counting_allocator.h"
#include "host/core/log.h"
#include "host/jobs/jobs.h"
#include "park_tree.h"
#include "walkers/fields/distance_field_manager.h"
#include "walkers/paths/agent_position.h"
#include "walkers/paths/roads_grid.h"

namespace {

using fernwake::foundation::Direction;
using fernwake::foundation::GridArea;
using fernwake::foundation::GridIndex;
using fernwake::foundation::GridSize;
using fernwake::foundation::RoadType;
using fernwake::foundation::WalkerType;
using fernwake::walkers::DistanceFieldManager;

constexpr int kSide = 256;
constexpr int kRoads = 3000;

struct Kind final : fernwake::app::GridTileProperties {
  explicit Kind(const fernwake::app::IPropertyDictionary& node) : GridTileProperties(node) {}
};

struct Park {
  std::vector<std::shared_ptr<Kind>> kinds;
  std::vector<std::pair<GridIndex, RoadType>> roads;
  struct Building {
    size_t kind;
    GridArea area;
  };
  std::vector<Building> buildings;
};

const Park& ThePark() {
  static const Park park = [] {
    host::EngineLog::SetEcho(false);
    Park p;
    std::string text;
    for (const char* kind : park_tree::kKinds)
      text += std::string(kind) + ".type = kind\n" + kind + ".blocksX = 1\n" + kind + ".blocksY = 1\n" + kind +
              ".surface = Grass\n";
    static auto root = fernwake::app::PropertiesFileParser::ParsePropertyFileFormat(text);
    auto made = root->GetPropertyDictionariesWithType(
        "kind", [](const fernwake::app::IPropertyDictionary& n) { return std::make_shared<Kind>(n); });
    p.kinds.assign(made.begin(), made.end());
    std::map<std::string, size_t> kindOf;
    for (size_t i = 0; i < p.kinds.size(); ++i) kindOf[p.kinds[i]->BaseKey()] = i;

    // A net of path lines every 12 cells, one of its rows asphalt and one column a canal.
    std::set<std::pair<int, int>> taken;
    for (int line = 6; line < kSide && static_cast<int>(p.roads.size()) < kRoads; line += 12)
      for (int along = 6; along < kSide - 6 && static_cast<int>(p.roads.size()) < kRoads; ++along)
        for (const auto& [u, v] : {std::pair{along, line}, std::pair{line, along}}) {
          if (static_cast<int>(p.roads.size()) >= kRoads || !taken.insert({u, v}).second) continue;
          const RoadType type = v == 42 && u != 42 ? RoadType::Asphalt : u == 90 && v != 90 ? RoadType::Canal : RoadType::Path;
          p.roads.push_back({GridIndex(u, v), type});
        }
    park_tree::Numbers numbers;
    for (const park_tree::Island& island : park_tree::ThePark().islands)
      for (const park_tree::Building& b : island.buildings) {
        const int su = static_cast<int>(1 + (numbers.Next() >> 16) % 4), sv = static_cast<int>(1 + (numbers.Next() >> 16) % 4);
        for (int attempt = 0; attempt < 50; ++attempt) {
          const int u = static_cast<int>((numbers.Next() >> 16) % kSide), v = static_cast<int>((numbers.Next() >> 16) % kSide);
          const GridArea area(u, v, su, sv);
          if (area.TopU() < 0 || area.TopV() < 0) continue;
          bool free = true;
          for (const GridIndex c : area.Indices()) free = free && !taken.count({c.u, c.v});
          if (!free) continue;
          for (const GridIndex c : area.Indices()) taken.insert({c.u, c.v});
          p.buildings.push_back({kindOf[b.prefab], area});
          break;
        }
      }
    return p;
  }();
  return park;
}

void AllFieldsFromScratch(benchmark::State& state, host::JobMode mode) {
  host::Jobs::SetMode(mode);
  const Park& park = ThePark();
  DistanceFieldManager fields(GridSize(kSide, kSide));
  for (const auto& [cell, type] : park.roads) fields.AddRoad(type, cell);
  for (const Park::Building& b : park.buildings) fields.AddTrackedBuilding(&b, *park.kinds[b.kind], b.area);
  double jobSeconds = 0;
  int64_t valued = 0;
  for (auto _ : state) {
    // Every walker type changes: every field of every walker type is recomputed.
    for (const GridIndex cell : {GridIndex(6, 6), GridIndex(42, 42), GridIndex(90, 90)}) {
      for (const auto& [c, type] : park.roads)
        if (c == cell) fields.RemoveRoad(type, c), fields.AddRoad(type, c);
    }
    fields.AddRoad(RoadType::Asphalt, {0, 0});
    fields.RemoveRoad(RoadType::Asphalt, {0, 0});
    fields.AddRoad(RoadType::Canal, {0, 0});
    fields.RemoveRoad(RoadType::Canal, {0, 0});
    fields.ForceImmediateUpdate();
    jobSeconds += fields.LastJobMilliseconds() / 1000;
    valued = fields.LastValuedCells();
  }
  state.counters["jobs"] = fields.LastJobCount();
  state.counters["valued_cells"] = static_cast<double>(valued);
  state.counters["cells_per_second_of_job_time"] =
      jobSeconds > 0 ? static_cast<double>(valued) * static_cast<double>(state.iterations()) / jobSeconds : 0;
  state.counters["threads"] = host::Jobs::WorkerCount();
  host::Jobs::SetMode(host::JobMode::InlineOnComplete);
}

void BM_AllFieldsFromScratchInline(benchmark::State& state) { AllFieldsFromScratch(state, host::JobMode::InlineOnComplete); }
void BM_AllFieldsFromScratchPool(benchmark::State& state) { AllFieldsFromScratch(state, host::JobMode::ThreadPool); }
BENCHMARK(BM_AllFieldsFromScratchInline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AllFieldsFromScratchPool)->Unit(benchmark::kMillisecond)->UseRealTime();

// An agent walking its path and, at each tile edge, looking up the ways out of the next cell.
void BM_WalkAndTileEdgeLookup(benchmark::State& state) {
  using namespace fernwake::walkers;
  static const RoadPathAssetCollection ways = RoadPathAssetCollection::LoadShipped();
  RoadsGrid grid(&ways);
  const RoadType path = RoadType::Path;
  for (int u = 0; u < 64; ++u)
    grid.AddPaths({u, 0}, path, fernwake::island::RoadTile(RoadType::None, RoadType::None, path, path), false);
  const RoadAgentPath* current = grid.GetPathsFromDirectionAtIndex({0, 0}, WalkerType::Pedestrian, Direction::NW).back();
  AgentPosition position(current, 0);
  const size_t before = bench::g_allocations.load();
  size_t steps = 0;
  for (auto _ : state) {
    float d = position.Distance() + 0.05f;
    if (d >= position.Path()->TotalDistance()) {
      const GridIndex next = position.Path()->ExitIndex();
      const auto& out = grid.GetPathsFromDirectionAtIndex(next.u < 64 ? next : GridIndex(0, 0), WalkerType::Pedestrian,
                                                          Direction::NW);
      position.UpdatePath(out.empty() ? current : out.back());
      d = 0;
    }
    position.UpdatePositionAndAngle(d);
    benchmark::DoNotOptimize(position.Position());
    ++steps;
  }
  state.counters["allocations"] = static_cast<double>(bench::g_allocations.load() - before);
}
BENCHMARK(BM_WalkAndTileEdgeLookup);

}  // namespace

BENCHMARK_MAIN();
