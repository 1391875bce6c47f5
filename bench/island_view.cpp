// The islands view over a park-scale island: a 128 × 128 island with every block open holding
// 2,000 buildings (2 × 2), 3,000 roads and 1,000 small (1 × 1) decorations of the test tile kit (an
// open block keeps no scenery), each shown by
// the kit's stand-in view. Targets in Release: loading the island view (the template instantiated,
// 6,000 object views made and bound, the three frames until IslandLoadingFinishedEvent) under
// 100 ms of processing; one rendered 1080 × 1920 frame of it on the software rasteriser, reported
// with its draw calls and texture changes and split into the draw list's build, its submission and
// the read-back; the draw list alone under 3 ms in under 100 draw calls (bench_render's
// BM_GameSceneFrameRendered is the game scene's frame without an island, for comparison).

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/abtests/local_ab_test_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/performance/performance_monitor.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "host/core/log.h"
#include "host/loop/screen.h"
#include "host/render/draw_list.h"
#include "host/render/frame_renderer.h"
#include "host/storage/resources.h"
#include "host/testing/headless_host.h"
#include "island/cranes/crane_manager.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/islands_manager.h"
#include "island/ports/store.h"
#include "persistence/storage/grid_storage.h"
#include "views/island/island_view_template.h"
#include "views/island/islands_manager_view.h"
#include "../tests/views/island/island_kit_views.h"

namespace {

namespace fw = fernwake;
using fw::foundation::GridIndex;
using fw::island::IsometricGrid;

constexpr int kSide = 128;
constexpr int kBuildings = 2000;
constexpr int kRoads = 3000;
constexpr int kSmall = 1000;

std::string Balance() {
  std::string text = *host::Resources::LoadText(fw::app::PropertiesFileParser::PropertiesFileName);
  text += "\nbenchDeco.type = decoration\nbenchDeco.blocksX = 2\nbenchDeco.blocksY = 2\n"
          "benchDeco.surface = AnyTypeOfLand\nbenchDeco.constructionDurationSeconds = 0\n"
          "benchDeco.demolishDurationSeconds = 0\nbenchDeco.stringReference = benchDeco\n"
          "benchDeco.buildingRarity = Common\nbenchDeco.availability = Shop\n";
  text += "benchBush.type = decoration\nbenchBush.blocksX = 1\nbenchBush.blocksY = 1\n"
          "benchBush.surface = AnyTypeOfLand\nbenchBush.constructionDurationSeconds = 0\n"
          "benchBush.demolishDurationSeconds = 0\nbenchBush.stringReference = benchBush\n"
          "benchBush.buildingRarity = Common\nbenchBush.availability = Shop\n";
  return text;
}

// Island01's size and bounds, all grass, every block open (so no sign, chest or scenery is added).
fw::island::IslandSetup ParkSetup() {
  fw::island::IslandSetup::Fields f;
  f.Size = {kSide, kSide};
  f.Tiles.assign(kSide * kSide, fw::foundation::SurfaceType::Grass);
  for (int u = 0; u < kSide / 8; ++u)
    for (int v = 0; v < kSide / 8; ++v) f.Expansions.push_back({{u, v}, true, false, 0, false});
  f.IslandBounds = host::Bounds{{0, -3250, 0}, {12800, 6400, 0}};
  return fw::island::IslandSetup(f);
}

// Rows of road every fifth row; 2 × 2 buildings in the strips between; small ones on cells left over.
fw::persistence::StorageDictionary ParkIslandNode() {
  std::vector<bool> taken(kSide * kSide, false);
  fw::persistence::StorageDictionary grid;
  int serial = 0;
  auto put = [&](const char* key, GridIndex index) {
    fw::persistence::StorageDictionary tile;
    tile.Set("UniqueIdentifier", std::string(key) + "-" + std::to_string(++serial));
    tile.Set("Mirrored", false);
    fw::persistence::StorageDictionary entry;
    entry.Set(IsometricGrid::GridTileIndexKey, fw::persistence::SerializeGridIndex(index));
    entry.Set(IsometricGrid::MirroredKey, false);
    entry.Set(IsometricGrid::BaseKeyKey, std::string(key));
    entry.Set(IsometricGrid::GridTileKey, tile);
    grid.Set(index.ToString(), entry);
  };
  int roads = 0, buildings = 0, small = 0;
  for (int v = 0; v < kSide; v += 5)
    for (int u = 0; u < kSide && roads < kRoads; ++u, ++roads) {
      taken[v * kSide + u] = true;
      put("path", {u, v});
    }
  for (int v = 1; v + 1 < kSide; v += 2) {
    if (v % 5 == 0 || (v + 1) % 5 == 0) continue;
    for (int u = 0; u + 1 < kSide && buildings < kBuildings; u += 2) {
      if (taken[v * kSide + u] || taken[v * kSide + u + 1] || taken[(v + 1) * kSide + u] || taken[(v + 1) * kSide + u + 1])
        continue;
      for (int dv = 0; dv < 2; ++dv)
        for (int du = 0; du < 2; ++du) taken[(v + dv) * kSide + u + du] = true;
      put("benchDeco", {u + 1, v + 1});
      ++buildings;
    }
  }
  for (int i = 0; i < kSide * kSide && small < kSmall; ++i) {
    if (taken[i]) continue;
    taken[i] = true;
    put("benchBush", {i % kSide, i / kSide});
    ++small;
  }
  fw::persistence::StorageDictionary node;
  node.Set(fw::island::Island::IsometricGridKey, grid);
  return node;
}

struct IslandViewWorld {
  IslandViewWorld() {
    host::EngineLog::SetEcho(false);
    gameRoot.Set(fw::island::Island::GetIslandStorageKey(fw::foundation::IslandId::Island01), ParkIslandNode());
    fw::island::IslandServices services{properties, factory, gameState, stats,   cranes,  requirements, steps,
                                        popups,     timing,  runner,    nullptr, nullptr, nullptr,      {},
                                        [] { return 0.5f; }};
    manager = std::make_unique<fw::island::IslandsManager>(
        gameRoot.GetStorageDict(fw::island::IslandsManager::StorageKey), gameRoot,
        std::vector<const fw::island::IslandSetup*>{&setup}, services, monitor);
    uiCamera = &host::GameObject::Create("UICamera").Add<host::Camera>();
    uiCamera->depth = 1;
    uiCamera->cullingMask = host::LayerMask::GetMask({"UI"});
    view = &host::GameObject::Create("IslandsManagerView").Add<fw::views::IslandsManagerView>();
    view->_islandViewTemplate = &fw::views::IslandViewTemplate();
  }
  ~IslandViewWorld() {
    host::DestroyNow(view->gameObject());
    manager.reset();
  }
  // The three frames of the load.
  void FinishLoading() {
    for (int i = 0; i < 10 && view->IsLoading(); ++i) fx.Step();
  }
  size_t ObjectViews() const {
    auto* shown = dynamic_cast<fw::views::IslandView*>(view->CurrentBaseIslandView());
    return shown != nullptr && shown->IslandGridView() != nullptr ? shown->IslandGridView()->GridObjectViews().size() : 0;
  }

  host::HeadlessHost fx{1.0f / 30};
  fw::foundation::RoutineRunner runner{"GameRoutineRunner"};
  fw::foundation::Timing timing{fw::foundation::TimingRecord{}, nullptr};
  fw::app::Properties properties{fw::app::PropertiesFileParser::ParsePropertyFileFormat(Balance()), "Resources"};
  fw::app::GameEventSequenceManager steps{fw::persistence::StorageDictionary{}, timing,
                                          fw::app::GameEventSequenceProperties{10, 3}, runner, "BENCH"};
  fw::app::DialogIntermediary intermediary;
  fw::app::PopupManager popups{intermediary};
  fw::app::LocalAbTestManager abTests{fw::persistence::StorageDictionary{}};
  fw::island::UninitializedIAPStore store;
  fw::economy::GameStats stats{fw::persistence::StorageDictionary{}, fw::economy::CurrencyAnalyticsSettings{},
                               fw::economy::CardRecords::From(properties)};
  fw::economy::GameState gameState{fw::persistence::StorageDictionary{}, properties.MultiplierProperties(), popups,
                                   runner, properties.GameStateProperties(), steps, stats,
                                   fw::economy::BalanceCurrencies{}};
  fw::island::CraneManager cranes{fw::persistence::StorageDictionary{}, timing, popups, steps, abTests, properties,
                                  store};
  fw::island::ExpansionRequirementManager requirements{fw::persistence::StorageDictionary{},
                                                       properties.ExpansionRequirementProperties()};
  fw::app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  fw::app::PerformanceMonitor monitor{monitorProperties};
  fw::island::testing::KitFactory factory;
  fw::island::IslandSetup setup = ParkSetup();
  fw::persistence::StorageDictionary gameRoot;
  std::unique_ptr<fw::island::IslandsManager> manager;
  fw::views::testing::KitObjectViews objectViews;
  host::Camera* uiCamera = nullptr;
  fw::views::IslandsManagerView* view = nullptr;
};

void BM_IslandViewLoad(benchmark::State& state) {
  IslandViewWorld world;
  world.manager->CloseCurrentIsland();
  world.view->Initialize(*world.manager, world.timing, nullptr, nullptr, world.popups, world.uiCamera, nullptr,
                         world.gameState, &world.objectViews);
  size_t views = 0;
  for (auto _ : state) {
    world.manager->OpenIsland(fw::foundation::IslandId::Island01);
    world.FinishLoading();
    state.PauseTiming();
    views = world.ObjectViews();
    world.manager->CloseCurrentIsland();
    world.FinishLoading();
    world.fx.Step();  // the old view's deferred destroy
    state.ResumeTiming();
  }
  state.counters["object_views"] = static_cast<double>(views);
  if (views != kBuildings + kRoads + kSmall) state.SkipWithError("not every object got a view");
}
BENCHMARK(BM_IslandViewLoad)->Unit(benchmark::kMillisecond);

// CPU seconds of this thread: the rasteriser's own threads are not counted, the waits for them are
// not either.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A frame of the loaded park, its parts timed apart (milliseconds of this thread's CPU a frame):
// the host's frame (step_ms), building the draw list (build_ms), issuing its draw calls (submit_ms)
// and waiting for the frame and copying it out (read_back_ms).
void BM_IslandViewFrameRendered(benchmark::State& state) {
  if (!host::FrameRenderer::Get().Available()) {
    state.SkipWithError(("no OpenGL ES context: " + host::FrameRenderer::Get().failure()).c_str());
    return;
  }
  IslandViewWorld world;
  world.view->Initialize(*world.manager, world.timing, nullptr, nullptr, world.popups, world.uiCamera, nullptr,
                         world.gameState, &world.objectViews);
  world.FinishLoading();
  world.fx.Step(60);  // past the camera's opening move
  host::DrawListBuilder builder;
  host::DrawList list;
  host::RenderedFrame frame;
  host::FrameRenderer& renderer = host::FrameRenderer::Get();
  double step = 0, build = 0, submit = 0, readBack = 0;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    world.fx.Step();
    const double t1 = ThreadSeconds();
    builder.BuildFrame(list);
    const double t2 = ThreadSeconds();
    const bool submitted = renderer.Submit(list, host::Screen::width(), host::Screen::height());
    const double t3 = ThreadSeconds();
    if (!submitted || !renderer.ReadBack(frame)) {
      state.SkipWithError("the frame was not drawn");
      break;
    }
    const double t4 = ThreadSeconds();
    step += t1 - t0;
    build += t2 - t1;
    submit += t3 - t2;
    readBack += t4 - t3;
  }
  const auto perFrame = [&](double seconds) {
    return benchmark::Counter(seconds * 1e3, benchmark::Counter::kAvgIterations);
  };
  state.counters["step_ms"] = perFrame(step);
  state.counters["build_ms"] = perFrame(build);
  state.counters["submit_ms"] = perFrame(submit);
  state.counters["read_back_ms"] = perFrame(readBack);
  const host::FrameStats& stats = renderer.lastStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["texture_changes"] = stats.textureChanges;
  state.counters["items"] = stats.items;
  state.counters["object_views"] = static_cast<double>(world.ObjectViews());
  state.counters["width"] = frame.width;
  state.counters["height"] = frame.height;
}
BENCHMARK(BM_IslandViewFrameRendered)->Unit(benchmark::kMillisecond);

// Building the draw list of the loaded park alone (no GL needed): the CPU's share of a frame that
// a phone's renderer would have too.
void BM_IslandViewDrawListBuilt(benchmark::State& state) {
  IslandViewWorld world;
  world.view->Initialize(*world.manager, world.timing, nullptr, nullptr, world.popups, world.uiCamera, nullptr,
                         world.gameState, &world.objectViews);
  world.FinishLoading();
  world.fx.Step(60);
  host::DrawListBuilder builder;
  host::DrawList list;
  for (auto _ : state) {
    builder.BuildFrame(list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["batches"] = static_cast<double>(list.batches.size());
  state.counters["texture_changes"] = list.textureChanges;
  state.counters["items"] = list.items;
  state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
BENCHMARK(BM_IslandViewDrawListBuilt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
