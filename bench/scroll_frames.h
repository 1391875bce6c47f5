#pragma once
// One benchmark loop for a recycler list's scrolling frame: each frame the list scrolls between two
// neighbouring rows, so one row leaves and one enters, and the canvas updates. Reports the
// allocations per frame and the views the list pools. Include after counting_allocator.h.

#include <benchmark/benchmark.h>

#include "host/testing/headless_host.h"
#include "host/ui/canvas_update.h"

namespace bench {

// With a host, each frame is a whole host frame after the scroll (its canvas update lays the list
// out), as in the game; without one, the canvas update alone.
template <typename List>
void RunScrollFrames(benchmark::State& state, List& list, int firstRow, host::HeadlessHost* host = nullptr) {
  const int columns = list.Columns();
  int row = firstRow;
  auto frame = [&] {
    row = row == firstRow ? firstRow + 1 : firstRow;
    list.ScrollToElement(row * columns);
    if (host != nullptr) {
      host->Step();
    } else {
      host::CanvasUpdateRegistry::PerformUpdate();
    }
  };
  // Both positions a few times over, so the pool holds every view the frames need and each pooled
  // view (taken oldest first) has shown both rows once, its buffers grown to their size.
  for (int i = 0; i < 32; ++i) frame();
  long frames = 0, made = 0;
  for (auto _ : state) {
    const size_t before = g_allocations.load(std::memory_order_relaxed);
    frame();
    made += static_cast<long>(g_allocations.load(std::memory_order_relaxed) - before);
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(made) / static_cast<double>(frames) : 0;
  state.counters["pooled"] = static_cast<double>(list.PooledViewCount());
}

}  // namespace bench
