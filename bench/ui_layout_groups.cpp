// One layout rebuild of a 501-node tree of the game's own layout groups: a culture row of 20
// reversed columns, each stacking 4 flow grids of 5 cells, all dirty as after a resize of the root.

#include <benchmark/benchmark.h>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/layout_queue.h"
#include "host/ui/rect_transform.h"
#include "ui/layout/flow_grid_layout_group.h"
#include "ui/layout/vrn_layout_group.h"

namespace {

using fernwake::ui::layout::CultureHorizontalLayoutGroup;
using fernwake::ui::layout::FlowGridLayoutGroup;
using fernwake::ui::layout::ReverseVerticalLayoutGroup;

// The tree is built and laid out once before the timed loop, so an iteration measures a repeated
// layout and not object creation or the first pass.
void BM_RebuildLayoutGroupTree(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  host::HeadlessHost fx;
  host::GameObject& canvas = host::GameObject::Create("Canvas");
  canvas.Add<host::Canvas>();
  host::GameObject& root = host::GameObject::Create("Root", &canvas);
  auto& rootGroup = root.Add<CultureHorizontalLayoutGroup>();
  rootGroup.SetSpacing(4);
  rootGroup.SetChildForceExpandWidth(true);
  host::RectTransform::Ensure(root).SetSizeDelta({4000, 1000});
  // Starts at one for the root; the canvas is not counted. The loops add 20 * (1 + 4 * (1 + 5)) =
  // 500, which gives 501.
  int nodes = 1;
  for (int col = 0; col < 20; ++col) {
    host::GameObject& column = host::GameObject::Create("Column", &root);
    auto& stack = column.Add<ReverseVerticalLayoutGroup>();
    stack.SetChildAlignment(host::TextAnchor::MiddleCenter);
    stack.SetSpacing(2);
    ++nodes;
    for (int row = 0; row < 4; ++row) {
      host::GameObject& r = host::GameObject::Create("Grid", &column);
      auto& grid = r.Add<FlowGridLayoutGroup>();
      grid.SetCellSize({30, 40});
      grid.SetConstraintCount(2);
      grid.SetPadding({2, 2, 2, 2});
      ++nodes;
      for (int i = 0; i < 5; ++i) {
        // A cell gets a rect transform but no layout component and no size of its own; the only
        // cell size given is the grid's 30 by 40.
        host::RectTransform::Ensure(host::GameObject::Create("Cell", &r));
        ++nodes;
      }
    }
  }
  host::LayoutQueue::ForceRebuildLayoutImmediate(rootGroup.rectTransform());
  float width = 4000;
  for (auto _ : state) {
    // The tree was last laid out at 4000, so the first timed pass uses 3900 and the next 4000
    // again. Both values are exact as floats, so the comparison is reliable and no pass repeats
    // the width before it.
    width = width == 4000 ? 3900 : 4000;
    rootGroup.rectTransform().SetSizeDelta({width, 1000});
    host::LayoutQueue::ForceRebuildLayoutImmediate(rootGroup.rectTransform());
  }
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_RebuildLayoutGroupTree)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
