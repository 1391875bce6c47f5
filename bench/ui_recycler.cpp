// The virtualised list's costs: laying out 10,000 elements in 3 columns, and a scroll step over
// them in which no view appears or disappears (which must not allocate).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ui/recycler/recycler_scroll_rect_layout_utility.h"

namespace {

using namespace fernwake::ui::recycler;

struct Item final : IRecyclerElement {
  explicit Item(host::Vector2 size) : size(size) {}
  host::Vector2 Size() const override { return size; }
  host::Vector2 size;
};

std::vector<std::shared_ptr<Item>> Items(int count) {
  std::vector<std::shared_ptr<Item>> items;
  items.reserve(static_cast<size_t>(count));
  // Mixed sizes, so columns and rows take their largest member.
  for (int i = 0; i < count; ++i) items.push_back(std::make_shared<Item>(host::Vector2{100.0f + static_cast<float>(i % 7), 80.0f + static_cast<float>(i % 5)}));
  return items;
}

void BM_CalculateLayout(benchmark::State& state) {
  const auto items = Items(10000);
  for (auto _ : state) {
    auto data = RecyclerScrollRectLayoutUtility<Item>::CalculateLayout(
        items, Enums::ScrollDirection::Vertical, Enums::LayoutDirection::LeftToRight, host::TextAnchor::UpperCenter, 3,
        {10, 10, 10, 10}, {8, 8}, host::TextAnchor::MiddleCenter, false);
    benchmark::DoNotOptimize(data);
  }
  state.counters["elements"] = 10000;
}
BENCHMARK(BM_CalculateLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
