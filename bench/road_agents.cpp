// Road agents walking the park of the save benchmarks (bench/park_tree.h): on a 256 x 256 island, a
// net of path roads every 12 cells with the park's 2,000 buildings beside them in the five kinds
// the plans visit (habitats, facilities, food storages, lounges, entrances) and their distance
// fields; 800 agents of the three plans, visitors, feeders and maintenance staff as 4 : 2 : 1.
// Target in Release: one frame of 1/60 s for all of them under 0.15 ms (about 190 ns an agent), with
// no allocation once every agent has run through its plan's first pass (the "allocations" counter
// stays 0). A step after a 600 s pause is reported too.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "counting_allocator.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/math/random.h"
#include "park_tree.h"
#include "../tests/support/shipped_services.h"
#include "../tests/support/tutorial_managers.h"
#include "../tests/walkers/support/road_walk_world.h"
#include "../tests/walkers/support/test_road_agent.h"
#include "../tests/walkers/support/walker_walk_world.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "walkers/balloons/walker_balloon_spawner.h"
#include "walkers/manager/road_agent_manager.h"
#include "walkers/manager/walker_manager.h"
#include "walkers/situations/walker_situations.h"
#include "walkers/spawning/walker_spawner_manager.h"
#include "walkers/walker.h"
#include "walkers/walker_query.h"

namespace {

namespace foundation = fernwake::foundation;
namespace walkers = fernwake::walkers;
using foundation::GridArea;
using foundation::GridIndex;

constexpr int kSide = 256;
constexpr int kAgents = 800;

struct Park {
  Park() {
    host::EngineLog::SetEcho(false);
    host::Random::InitState(105);
    for (int line = 6; line < kSide; line += 12)
      for (int along = 6; along < kSide - 6; ++along) {
        world.AddRoad({along, line});
        world.AddRoad({line, along});
      }
    // The park's buildings in the blocks between the roads, each against a road where it fits.
    park_tree::Numbers numbers;
    size_t kind = 0;
    for (const park_tree::Island& island : park_tree::ThePark().islands)
      for (size_t b = 0; b < island.buildings.size(); ++b) {
        const int su = static_cast<int>(1 + (numbers.Next() >> 16) % 4), sv = static_cast<int>(1 + (numbers.Next() >> 16) % 4);
        for (int tries = 0; tries < 8; ++tries) {
          const int u = static_cast<int>((numbers.Next() >> 8) % kSide), v = static_cast<int>((numbers.Next() >> 8) % kSide);
          if (world.AddBuilding(kind, GridArea(u, v, su, sv))) break;
        }
        ++kind;
      }
    world.Fields().ForceImmediateUpdate();
    // Visitors, feeders and maintenance staff as 4 : 2 : 1.
    for (int i = 0; static_cast<int>(agents.size()) < kAgents; ++i) {
      const int slot = i % 7;
      const char* kindKey = slot < 4 ? "visitor" : slot < 6 ? "feeder" : "keeper";
      auto agent = std::make_unique<walkers::testing::TestRoadAgent>(walkerKinds.Get(kindKey), timing, world.Roads(),
                                                                     world.Grid(), world.Fields(), factory);
      if (!agent->TryMoveToRandomPath()) continue;
      // A stopped agent is placed anew, as its spawner would replace it.
      agent->onStopped = [](walkers::testing::TestRoadAgent& stopped) { stopped.TryMoveToRandomPath(); };
      agents.push_back(std::move(agent));
    }
  }
  void Frame(double seconds) {
    clock.Advance(seconds);
    for (auto& agent : agents) agent->Update(1);
  }

  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  fernwake::testing::ShippedBalanceServices services{fernwake::testing::ShippedRoutines::WithoutEngine, "BENCH"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  walkers::testing::TestWalkerKinds walkerKinds;
  walkers::RoadAgentTaskFactory factory;
  walkers::testing::RoadWalkWorld world{services.properties, kSide};
  std::vector<std::unique_ptr<walkers::testing::TestRoadAgent>> agents;
};

Park& ThePark() {
  static Park* park = [] {
    auto* p = new Park();
    // The first pass of every plan: 15 minutes of game time in frames of a second, so that every
    // task has started once and the reused lists have grown.
    for (int i = 0; i < 900; ++i) p->Frame(1.0);
    return p;
  }();
  return *park;
}

void BM_AgentsFrame(benchmark::State& state) {
  Park& park = ThePark();
  const size_t before = bench::g_allocations.load();
  for (auto _ : state) park.Frame(1.0 / 60.0);
  // Read before the counters below are inserted: their map nodes are allocations of their own.
  const size_t allocations = bench::g_allocations.load() - before;
  state.counters["agents"] = static_cast<double>(park.agents.size());
  state.counters["ns_per_agent"] = benchmark::Counter(static_cast<double>(park.agents.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
  state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_AgentsFrame)->Unit(benchmark::kMicrosecond);

void BM_AgentsStepAfterLongPause(benchmark::State& state) {
  Park& park = ThePark();
  for (auto _ : state) park.Frame(600.0);
  state.counters["agents"] = static_cast<double>(park.agents.size());
}
BENCHMARK(BM_AgentsStepAfterLongPause)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- Walkers: the road agents of the park as walkers on an island of the same roads and
// buildings, each with its trash timer on the Game clock (the visitors ask for trash every 60 to
// 119 game seconds, the staff every 120 to 239), and a query of the walkers in the 50 x 50 cells
// around a camera point that carry no balloon, as the balloon spawner asks it.
// Targets in Release: one frame of 1/60 s for 800 walkers under 0.2 ms; matching the area query
// against 800 walkers under 20 µs.

namespace {

struct WalkerPark {
  WalkerPark() {
    host::EngineLog::SetEcho(false);
    host::Random::InitState(106);
    park_tree::LayOnGrid<GridArea>(island, kSide);
    island.Fields().ForceImmediateUpdate();
    for (int i = 0; static_cast<int>(crowd.size()) < kAgents; ++i) {
      const int slot = i % 7;
      const char* kindKey = slot < 4 ? "guest" : slot < 6 ? "helper" : "sweeper";
      auto walker = std::make_unique<walkers::Walker>(walkerKinds.Get(kindKey), timing, island.Ways(), island.Grid(),
                                                      island, factory);
      if (!walker->TryMoveToRandomPath()) continue;
      crowd.push_back(std::move(walker));
    }
    query.SetHasActiveBalloonFilter(false).SetAreaFilter(GridArea(128 + 24, 128 + 24, 50, 50));
  }
  // A walker that stopped removes itself; its spawner would replace it: here it is placed anew.
  void Frame(double seconds) {
    clock.Advance(seconds);
    for (auto& walker : crowd) {
      walker->Update(1);
      if (walker->HasStopped()) walker->TryMoveToRandomPath();
    }
  }
  size_t Matching() const {
    size_t matching = 0;
    for (const auto& walker : crowd) matching += query.DoesMatchWalker(*walker) ? 1 : 0;
    return matching;
  }

  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  fernwake::testing::ShippedBalanceServices services{fernwake::testing::ShippedRoutines::WithoutEngine, "BENCH"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  walkers::testing::TestWalkerKinds walkerKinds{
      "guest.type = walker\nguest.walkerType = Pedestrian\nguest.enabled = true\nguest.spawnTrashMinDelay = 60\n"
      "guest.spawnTrashMaxDelay = 120\nguest.spawnTrashAfterDelay = 30\nguest.taskGroup = Visitor\n"
      "helper.type = walker\nhelper.walkerType = Pedestrian\nhelper.enabled = true\nhelper.spawnTrashMinDelay = 120\n"
      "helper.spawnTrashMaxDelay = 240\nhelper.spawnTrashAfterDelay = 0\nhelper.taskGroup = Feeder\n"
      "sweeper.type = walker\nsweeper.walkerType = Pedestrian\nsweeper.enabled = true\nsweeper.spawnTrashMinDelay = 120\n"
      "sweeper.spawnTrashMaxDelay = 240\nsweeper.spawnTrashAfterDelay = 0\nsweeper.taskGroup = Maintenance\n"};
  walkers::RoadAgentTaskFactory factory;
  fernwake::island::IslandSetup setup = walkers::testing::WalkerWalkIsland::Setup(kSide);
  walkers::testing::WalkerWalkIsland island{setup, services.properties};
  std::vector<std::unique_ptr<walkers::Walker>> crowd;
  walkers::WalkerQuery query;
};

WalkerPark& TheWalkerPark() {
  static WalkerPark* park = [] {
    auto* p = new WalkerPark();
    // The first pass of every plan, and every first trash attempt, as for the agents.
    for (int i = 0; i < 900; ++i) p->Frame(1.0);
    return p;
  }();
  return *park;
}

void BM_WalkersFrame(benchmark::State& state) {
  WalkerPark& park = TheWalkerPark();
  for (auto _ : state) park.Frame(1.0 / 60.0);
  state.counters["walkers"] = static_cast<double>(park.crowd.size());
  state.counters["ns_per_walker"] = benchmark::Counter(static_cast<double>(park.crowd.size()),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_WalkersFrame)->Unit(benchmark::kMicrosecond);

void BM_WalkerAreaQuery(benchmark::State& state) {
  WalkerPark& park = TheWalkerPark();
  size_t matching = 0;
  for (auto _ : state) {
    matching = park.Matching();
    benchmark::DoNotOptimize(matching);
  }
  state.counters["walkers"] = static_cast<double>(park.crowd.size());
  state.counters["matching"] = static_cast<double>(matching);
}
BENCHMARK(BM_WalkerAreaQuery)->Unit(benchmark::kMicrosecond);

// One passing-chat activation over the 800 walkers: pairing the first two of every cell and starting
// at most one chat. Target in Release: under 0.1 ms.
void BM_PassingChatActivation(benchmark::State& state) {
  WalkerPark& park = TheWalkerPark();
  static walkers::RoadAgentManager agents(park.island, park.island.Ways());
  static walkers::WalkerManager walkerManager(fernwake::persistence::StorageDictionary{}, park.island,
                                              park.services.properties.WalkerPropertiesList());
  static fernwake::app::TutorialIntermediary tutorials{fernwake::persistence::StorageDictionary{}};
  static walkers::WalkerSpawnerManager spawners(park.timing, walkerManager, agents, park.island, tutorials);
  walkers::PassingChatSituation chat(park.island, spawners, park.services.runner, 30, 120, 1, walkers::WalkerQuery());
  std::vector<walkers::Walker*> crowd;
  for (const auto& walker : park.crowd) crowd.push_back(walker.get());
  for (auto _ : state) chat.ActivateSituation(crowd);
  chat.Release();
  state.counters["walkers"] = static_cast<double>(crowd.size());
}
BENCHMARK(BM_PassingChatActivation)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- Spawning: the populations of an island with the same net of roads, its visitors' tutorial
// finished, filled from none to their limits by one spawn pass (visitors 0.2, feeders 0.1 and
// maintenance staff 0.05 of the road cells) over the shipped walker kinds. On 128 x 128 cells the
// limits come to about the park's 800 walkers; the whole 256 x 256 net (about 3,400) is reported too.
// Target in Release: the pass for the park's 800 under 2 ms.

namespace {

struct SpawnPark {
  explicit SpawnPark(int side) : setup(walkers::testing::WalkerWalkIsland::Setup(side)), island{setup, services.properties} {
    host::EngineLog::SetEcho(false);
    host::Random::InitState(107);
    for (int line = 6; line < side; line += 12)
      for (int along = 6; along < side - 6; ++along) {
        island.AddRoad({along, line});
        island.AddRoad({line, along});
      }
    island.Fields().ForceImmediateUpdate();
    tutorials.SetTutorialManager(&finished);
  }
  ~SpawnPark() { tutorials.SetTutorialManager(nullptr); }

  // A fresh island population, empty: the spawners go before the agent manager that lists their
  // walkers.
  struct Population {
    explicit Population(SpawnPark& park)
        : agents(park.island, park.island.Ways()),
          walkerManager(fernwake::persistence::StorageDictionary{}, park.island,
                        park.services.properties.WalkerPropertiesList()),
          spawners(park.timing, walkerManager, agents, park.island, park.tutorials) {}
    walkers::RoadAgentManager agents;
    walkers::WalkerManager walkerManager;
    walkers::WalkerSpawnerManager spawners;
  };

  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  fernwake::testing::ShippedBalanceServices services{fernwake::testing::ShippedRoutines::WithoutEngine, "BENCH"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  fernwake::island::IslandSetup setup;
  walkers::testing::WalkerWalkIsland island;
  fernwake::testing::FinishedTutorials finished;
  fernwake::app::TutorialIntermediary tutorials{fernwake::persistence::StorageDictionary{}};
};

void BM_SpawnPassFillsThePark(benchmark::State& state) {
  static SpawnPark* parks[2] = {new SpawnPark(128), new SpawnPark(kSide)};
  SpawnPark* park = parks[state.range(0) == 128 ? 0 : 1];
  size_t spawned = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto population = std::make_unique<SpawnPark::Population>(*park);
    state.ResumeTiming();
    population->spawners.SpawnRoadAgents(false);
    state.PauseTiming();
    spawned = population->agents.RoadAgents().size();
    population.reset();
    state.ResumeTiming();
  }
  state.counters["walkers"] = static_cast<double>(spawned);
  state.counters["road_cells"] =
      static_cast<double>(park->island.Ways().GetSpawnableIndices(foundation::WalkerType::Pedestrian).size());
}
BENCHMARK(BM_SpawnPassFillsThePark)->Arg(128)->Arg(kSide)->Unit(benchmark::kMicrosecond);

// ---- Balloons: one try of the island's balloon spawner over 800 walkers of the three populations
// (4 : 2 : 1) with the camera over the island's middle: the 50 x 50 area query, the pick, and the
// spawners asked under the maximum (once three balloons are out, every try stops there).
// Target in Release: one try under 20 µs.

class MiddleCamera final : public fernwake::island::CameraOperatorView {
 public:
  void ScrollTo(host::GameObject&, float, float) override {}
  void ScrollTo(std::optional<host::Vector2>, host::Vector2, float) override {}
  void ZoomTo(std::optional<float>, float, float) override {}
  void ScrollAndZoom(host::GameObject&, float, float, float) override {}
  std::optional<foundation::GridPoint> TryGetCameraGridPoint() const override {
    return foundation::GridPoint(kSide / 2.0f, kSide / 2.0f);
  }
};

void BM_BalloonSpawnTry(benchmark::State& state) {
  static SpawnPark* park = new SpawnPark(kSide);
  static SpawnPark::Population* population = [] {
    auto* p = new SpawnPark::Population(*park);
    const foundation::AgentTaskGroupType groups[] = {foundation::AgentTaskGroupType::Visitor,
                                                     foundation::AgentTaskGroupType::Feeder,
                                                     foundation::AgentTaskGroupType::Maintenance};
    for (int i = 0; static_cast<int>(p->agents.RoadAgents().size()) < kAgents && i < 4 * kAgents; ++i) {
      const int slot = i % 7;
      const size_t group = slot < 4 ? 0 : slot < 6 ? 1 : 2;
      const auto records = p->walkerManager.GetAvailableWalkers(foundation::WalkerType::Pedestrian, groups[group]);
      if (!records.empty()) p->spawners.Spawners()[group]->TrySpawnWalker(*records.front());
    }
    return p;
  }();
  static MiddleCamera camera;
  park->island.CameraOperator().RegisterCameraView(&camera);
  static fernwake::economy::GameStats stats{fernwake::persistence::StorageDictionary{},
                                            fernwake::economy::CurrencyAnalyticsSettings{},
                                            fernwake::economy::CardRecords::From(park->services.properties)};
  static fernwake::economy::GameState gameState{fernwake::persistence::StorageDictionary{},
                                                park->services.properties.MultiplierProperties(),
                                                park->services.popups,
                                                park->services.runner,
                                                park->services.properties.GameStateProperties(),
                                                park->services.steps,
                                                stats,
                                                fernwake::economy::BalanceCurrencies{}};
  static walkers::WalkerBalloonServices services{gameState, stats, park->services.popups, park->services.runner,
                                                 park->services.steps};
  walkers::WalkerBalloonSpawner spawner(fernwake::persistence::StorageDictionary{},
                                        park->services.properties.WalkerBalloonSpawnerProperties(),
                                        population->spawners, services, park->island, nullptr);
  size_t given = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(spawner.TrySpawnBalloon());
    given = spawner.ActiveBalloons().size();
  }
  spawner.Release();
  park->island.CameraOperator().RegisterCameraView(nullptr);
  state.counters["walkers"] = static_cast<double>(population->agents.RoadAgents().size());
  state.counters["balloons"] = static_cast<double>(given);
}
BENCHMARK(BM_BalloonSpawnTry)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
