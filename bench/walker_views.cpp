// Walker views over the walkers of the park of the save benchmarks (bench/park_tree.h): on a
// 256 x 256 island, a net of path roads every 12 cells with the park's 2,000 buildings beside
// them; 800 walkers of the three plans (visitors, feeders and maintenance staff as 4 : 2 : 1), each
// drawn by a walker view with the shipped looks. One frame of the host is every view's step: the
// walker's update at its state's speed, the placement with its sorting order and the choice of its
// sprite, and the animated sprites. Target in Release: one frame under 0.6 ms. A walker that
// stopped removes itself and its view fades; it is placed anew with a new view, as its spawner
// would replace it.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/math/random.h"
#include "host/scenes/template.h"
#include "host/testing/headless_host.h"
#include "park_tree.h"
#include "../tests/support/shipped_services.h"
#include "../tests/walkers/support/test_road_agent.h"
#include "../tests/walkers/support/walker_walk_world.h"
#include "views/walkers/road_agent_manager_view.h"
#include "views/walkers/road_agents_asset_collection.h"
#include "views/walkers/walker_view.h"
#include "walkers/walker.h"

namespace {

namespace foundation = fernwake::foundation;
namespace walkers = fernwake::walkers;
namespace views = fernwake::views;
using foundation::GridArea;

constexpr int kSide = 256;
constexpr int kWalkers = 800;

std::string Kind(const std::string& key, const char* group) {
  const std::string k = key + ".";
  return k + "type = walker\n" + k + "walkerType = Pedestrian\n" + k + "enabled = true\n" + k +
         "spawnTrashMinDelay = 0\n" + k + "spawnTrashMaxDelay = 0\n" + k + "spawnTrashAfterDelay = 0\n" + k +
         "taskGroup = " + group + "\n";
}

struct ViewPark {
  ViewPark() {
    host::EngineLog::SetEcho(false);
    host::Random::InitState(109);
    store.LoadFolder("Assets");
    looks.name = "RoadAgentsAssetCollection";
    looks.LoadShipped(store);
    looks.Initialize();
    park_tree::LayOnGrid<GridArea>(island, kSide);
    island.Fields().ForceImmediateUpdate();
    for (int i = 0; static_cast<int>(crowd.size()) < kWalkers; ++i) {
      const int slot = i % 7;
      const char* kindKey = slot < 4 ? "visitor" : slot < 6 ? "zooFeeder" : "zooKeeper";
      auto walker = std::make_unique<walkers::Walker>(walkerKinds.Get(kindKey), timing, island.Ways(), island.Grid(),
                                                      island, factory);
      if (!walker->TryMoveToRandomPath()) continue;
      crowd.push_back(std::move(walker));
      Show(*crowd.back());
    }
  }
  void Show(walkers::Walker& walker) {
    views::WalkerView& view = host::Instantiate(views::RoadAgentViewTemplates::WalkerViewTemplate(), &parent);
    view.Initialize(walker, views::RoadAgentsAssetCollection::Find(walker.WalkerProperties().BaseKey()), dependencies);
  }
  void Frame(double seconds) {
    clock.Advance(seconds);
    fx.Step();
    for (auto& walker : crowd) {
      if (!walker->HasStopped()) continue;
      if (walker->TryMoveToRandomPath()) {
        Show(*walker);
        ++replaced;
      }
    }
  }

  host::HeadlessHost fx{1.0f / 60.0f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  fernwake::testing::ShippedBalanceServices services{fernwake::testing::ShippedRoutines::WithoutEngine, "BENCH"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  host::AssetStore store;
  views::RoadAgentsAssetCollection looks;
  // Its own "visitor" and the shipped staff kinds' keys, so that each finds its shipped looks.
  walkers::testing::TestWalkerKinds walkerKinds{Kind("zooFeeder", "Feeder") + Kind("zooKeeper", "Maintenance")};
  walkers::RoadAgentTaskFactory factory;
  fernwake::island::IslandSetup setup = walkers::testing::WalkerWalkIsland::Setup(kSide);
  walkers::testing::WalkerWalkIsland island{setup, services.properties};
  host::GameObject& parent = host::GameObject::Create("IsometricGrid");
  views::RoadAgentViewDependencies dependencies{timing, nullptr, island, nullptr};
  std::vector<std::unique_ptr<walkers::Walker>> crowd;
  int replaced = 0;
};

ViewPark& TheViewPark() {
  static ViewPark* park = [] {
    auto* p = new ViewPark();
    // A minute of frames: every view has chosen its sprites and its walker started its plan.
    for (int i = 0; i < 3600; ++i) p->Frame(1.0 / 60.0);
    return p;
  }();
  return *park;
}

void BM_WalkerViewsFrame(benchmark::State& state) {
  ViewPark& park = TheViewPark();
  const int replacedBefore = park.replaced;
  for (auto _ : state) park.Frame(1.0 / 60.0);
  state.counters["views"] = static_cast<double>(park.parent.Children().size());
  state.counters["ns_per_view"] = benchmark::Counter(static_cast<double>(park.crowd.size()),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  state.counters["replaced"] = static_cast<double>(park.replaced - replacedBefore);
}
BENCHMARK(BM_WalkerViewsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
