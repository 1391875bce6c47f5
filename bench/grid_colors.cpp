// The island's grid colouring and camera at park size. ResetAllColors on a 256 × 256 grid of
// 8 × 8 blocks (the first 40 open, their neighbours buyable), as when build mode starts, with the
// frame's upload of both textures: under 3 ms, one upload per texture. One camera-view frame during
// a two-finger pinch (the pinch event and the view's per-frame step): under 20 µs.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/abtests/local_ab_test_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/render/camera.h"
#include "host/storage/resources.h"
#include "host/testing/headless_host.h"
#include "island/cranes/crane_manager.h"
#include "island/expansions/expansion_manager.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/input/island_input.h"
#include "island/isometric_grid.h"
#include "island/ports/store.h"
#include "views/island/camera_operator_view.h"
#include "views/island/grid_overlay.h"
#include "views/island/isometric_grid_view.h"
#include "../tests/support/shipped_services.h"

namespace {

namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace island = fernwake::island;
namespace views = fernwake::views;
using fernwake::foundation::SurfaceType;
using fernwake::persistence::StorageDictionary;

// Has to be a multiple of 8, because the block count comes from it by integer division: 256 / 8 =
// 32 blocks a side, 1,024 in all. A side of 250 would give 31 blocks and leave the last two rows
// and columns of cells in no block.
constexpr int kSide = 256;
constexpr int kBlocks = kSide / 8;

// No objects: the grid view needs no object views.
class ColorsIsland final : public island::IBaseIsland {
 public:
  explicit ColorsIsland(island::IsometricGrid& grid) : _grid(grid) {}
  island::IsometricGrid& Grid() override { return _grid; }
  std::vector<island::IGridObject*> Buildings() const override { return {}; }
  std::vector<island::IGridObject*> Roads() const override { return {}; }

 private:
  // Borrowed, not owned. ColorsWorld declares its grid ahead of the island model, so the grid
  // exists when this reference is bound and outlives it.
  island::IsometricGrid& _grid;
};

// One object plays both roles the grid view asks for, which is why the same instance is passed
// twice to its Initialize. The null views go with an island that lists no buildings and no roads.
class NoViews final : public views::IGridObjectViewFactory, public views::IGridObjectViewDependencies {
 public:
  bool IsRoad(const island::IGridObject&) const override { return false; }
  bool IsGridTile(const island::IGridObject&) const override { return false; }
  views::GridObjectView* InstantiateRoadView(host::GameObject&) override { return nullptr; }
  views::GridObjectView* InstantiateBuildingView(const island::IGridObject&, host::GameObject&) override { return nullptr; }
  views::IsometricGridView* GridView() const override { return nullptr; }
};

class BenchPreview final : public views::IBuildingPreview {
 public:
  fernwake::foundation::SurfaceType SurfaceType() const override { return fernwake::foundation::SurfaceType::AnyPlayerBuildable; }
};

// Adds nothing to the interface: the benchmark needs just the inherited start and stop events,
// which it raises by hand in place of a real builder.
class BenchBuilder final : public views::IBuildingBuilder {};

// The host comes first: the routine runner lives on it.
struct ColorsHost {
  host::HeadlessHost fx;
};

// Bases are built before members and from left to right. The host therefore sits in a base of its
// own, listed first: as a member it would come to life after the services whose runner needs it.
struct ColorsWorld : ColorsHost, fernwake::testing::ShippedGameServices {
  ColorsWorld() : ShippedGameServices(fernwake::testing::ShippedRoutines::OnEngine, "BENCH") {
    host::EngineLog::SetEcho(false);
    // Run before the colour manager is given the expansions, so that the blocks next to the open
    // ones are already buyable when it starts.
    manager->UpdateExpansionBlocks();
    gridView.Initialize(islandModel, nullptr, noViews, noViews, nullptr);
    overlay.Initialize({kSide, kSide}, {0, 0}, views::IsometricGridView::ElementSize, false);
    // Takes the grid view and the overlay, so both are initialised first. The step that follows
    // keeps the first frame's work out of the measured passes.
    colors.Initialize(gridView, &builder, manager.get(), overlay);
    fx.Step();
  }

  island::CraneManager cranes{StorageDictionary{}, timing, popups, steps, abTests, properties, store};
  island::ExpansionRequirementManager requirements{StorageDictionary{}, properties.ExpansionRequirementProperties()};
  // Members are built in the order they stand here: the setup, the grid over it, then the manager
  // that takes both. Moving one above something it uses would hand it an object that is not built
  // yet.
  island::IslandSetup setup{[] {
    island::IslandSetup::Fields f;
    f.Size = {kSide, kSide};
    f.Tiles.assign(kSide * kSide, SurfaceType::Grass);
    // Opens 5 × 8 = 40 blocks: {4, 7} is open, while {5, 7} and {4, 8} are not.
    for (int u = 0; u < kBlocks; ++u)
      for (int v = 0; v < kBlocks; ++v) f.Expansions.push_back({{u, v}, u < 5 && v < 8, false, 8, false});
    return f;
  }()};
  island::IsometricGrid grid{setup, false};
  std::unique_ptr<island::ExpansionManager> manager = std::make_unique<island::ExpansionManager>(
      StorageDictionary{}, properties, setup, grid, requirements, nullptr, stats, steps, popups, timing, gameState,
      cranes, runner, nullptr, nullptr, nullptr);
  ColorsIsland islandModel{grid};
  NoViews noViews;
  BenchBuilder builder;
  BenchPreview preview;
  views::IslandIsometricGridView& gridView = host::GameObject::Create("Grid").Add<views::IslandIsometricGridView>();
  views::GridOverlay& overlay = host::GameObject::Create("GridOverlay").Add<views::GridOverlay>();
  views::GridColorManager& colors = host::GameObject::Create("GridColorManager").Add<views::GridColorManager>();
};

void BM_ResetAllColorsAsBuildModeStarts(benchmark::State& state) {
  host::LogCapture quiet;
  ColorsWorld world;
  // Uploads made while the world was set up are subtracted at the end, so the counter covers the
  // measured passes alone.
  const int before = world.overlay.CellColorsTexture()->uploadCount();
  bool building = false;
  for (auto _ : state) {
    // Alternately starting and stopping, so every pass repaints every cell.
    building = !building;
    if (building) {
      world.builder.StartBuildingEvent.Raise(world.preview, false);
    } else {
      world.builder.StopBuildingEvent.Raise(world.preview);
    }
    world.fx.Step();
  }
  // An average over the passes: 600 further uploads in 600 passes give 1, and a value of 2 would
  // mean that the texture went up twice a pass.
  state.counters["uploads_per_texture_per_pass"] = benchmark::Counter(
      static_cast<double>(world.overlay.CellColorsTexture()->uploadCount() - before) / static_cast<double>(state.iterations()));
  state.counters["cells"] = kSide * kSide;
}
BENCHMARK(BM_ResetAllColorsAsBuildModeStarts)->Unit(benchmark::kMillisecond);

void BM_CameraFrameDuringTwoFingerPinch(benchmark::State& state) {
  host::LogCapture quiet;
  host::HeadlessHost fx;
  fernwake::foundation::Timing timing{fernwake::foundation::TimingRecord{}, nullptr};
  host::GameObject& cameraObject = host::GameObject::Create("IslandCamera");
  cameraObject.transform().SetPosition({0, 0, -10});
  auto& camera = cameraObject.Add<host::Camera>();
  camera.orthographicSize = 500;
  auto& input = host::GameObject::Create("IslandInput").Add<island::IslandInput>();
  input.Initialize(nullptr);
  auto& view = host::GameObject::Create("IslandCameraOperatorView").Add<views::IslandCameraOperatorView>();
  view.SetCameraToOperate(&camera);
  view.SetSmoothing(true);
  view.Initialize(timing, nullptr, nullptr, &input, host::Bounds({0, 0, 0}, {20000, 20000, 0}), nullptr, nullptr,
                  nullptr);
  view.StopAllAnimations();
  island::PinchEventData pinch;
  pinch.SetPointers(2);
  // Begun once, ahead of the loop, so that each measured frame continues a pinch already in
  // progress.
  input.OnBeginPinch(pinch);
  // Mirrored about 1 at the top of each pass: 1.01 becomes 0.99, then 1.01 again, so the first
  // measured frame uses 0.99.
  float scale = 1.01f;
  for (auto _ : state) {
    // Spreading and closing in turn, so the zoom stays inside its limits.
    scale = 2.0f - scale;
    pinch.SetCenter({500, 900});
    pinch.SetDelta({3, -2});
    pinch.SetScaleDelta(scale);
    // The event goes in before the step, so that the view's per-frame work has this frame's pinch
    // to act on; the timing covers both.
    input.OnPinch(pinch);
    fx.Step();
  }
  benchmark::DoNotOptimize(camera.orthographicSize);
}
BENCHMARK(BM_CameraFrameDuringTwoFingerPinch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
