// The overlay canvas at park size: 2,000 overlay holders, one per park building, each over a
// building drawn by a sprite renderer; 100 buildings move every frame. One frame re-places the
// moved holders on their buildings and sorts all holders by height (the sort leaves the holders in
// the reverse of the sorted order, reached in one pass that moves only what is out of place).
// Target in Release: one frame under 0.5 ms. Also reported: the grid view's conversions and
// sorting order for 6,000 objects.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/render/sprite_renderer.h"
#include "host/testing/headless_host.h"
#include "host/ui/rect_transform.h"
#include "views/island/isometric_grid_view.h"
#include "views/island/overlays/overlay_manager.h"

namespace {

namespace views = fernwake::views;
using fernwake::foundation::GridIndex;
using fernwake::foundation::GridPoint;
using fernwake::foundation::GridSize;

constexpr int kBuildings = 2000;
constexpr int kMoving = 100;

void BM_OverlayFrame(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  host::HeadlessHost fx;
  host::GameObject& canvas = host::GameObject::Create("OverlayCanvas");
  host::RectTransform::Ensure(canvas);
  auto& sorter = canvas.Add<views::OverlayLinkSorter>();
  auto& manager = canvas.Add<views::OverlayManager>(views::OverlayManagerParts{nullptr, &sorter});
  const host::Template<views::Overlay> overlay("Timer", []() -> views::Overlay& {
    host::GameObject& o = host::GameObject::Create("Timer");
    host::RectTransform::Ensure(o).SetSizeDelta({160, 40});
    return o.Add<views::Overlay>();
  });
  auto sprite = host::Sprite::Create(nullptr, {0, 0, 200, 150}, {0.5f, 0.5f}, 1);
  std::vector<host::GameObject*> buildings;
  for (int i = 0; i < kBuildings; ++i) {
    host::GameObject& b = host::GameObject::Create("Building" + std::to_string(i));
    b.Add<host::SpriteRendererComponent>().sprite = sprite;
    // Spread over a 45 × 45 block of cells of a 256 × 256 island.
    b.transform().SetPosition(views::IsometricGridView::GridIndexToLocalPosition({(i % 45) * 5, (i / 45) * 5}));
    manager.CreateOverlay(b, overlay);
    buildings.push_back(&b);
  }
  fx.Step(2);
  int frame = 0;
  for (auto _ : state) {
    // A hundred buildings walk a cell along u and back: some pass others in height.
    for (int k = 0; k < kMoving; ++k) {
      host::GameObject& b = *buildings[static_cast<size_t>((frame * kMoving + k * 19) % kBuildings)];
      host::Vector3 p = b.transform().position();
      p.x += (frame % 2 == 0) ? 50.0f : -50.0f;
      p.y += (frame % 2 == 0) ? -25.0f : 25.0f;
      b.transform().SetPosition(p);
    }
    fx.Step();
    ++frame;
  }
  state.counters["holders"] = static_cast<double>(sorter.LinkCount());
}
BENCHMARK(BM_OverlayFrame)->Unit(benchmark::kMicrosecond);

void BM_GridConversions6000(benchmark::State& state) {
  std::vector<GridIndex> cells;
  for (int i = 0; i < 6000; ++i) cells.emplace_back(i % 256, (i * 7) % 256);
  for (auto _ : state) {
    int sum = 0;
    for (const GridIndex& cell : cells) {
      const host::Vector3 local = views::IsometricGridView::GridIndexToLocalPosition(cell);
      const GridIndex back = views::IsometricGridView::LocalPositionToGridIndex(local + host::Vector3(0, 1, 0));
      const GridPoint point = views::IsometricGridView::LocalPositionToGridPoint(local);
      sum += back.u + views::GridObjectBaseView::GetSortingOrder(point, GridSize(2, 2));
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_GridConversions6000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
